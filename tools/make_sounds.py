#!/usr/bin/env python3
"""Synthesises the game's sound effects and music and writes their cfg files.

Each of the 149 sound events gets one short WAV file of its own (8-bit mono,
11025 Hz), made from a recipe chosen by the event's kind (blows, spells,
breaths, summons, doors, coins, states) with its pitch and length varied by
the name, so that no two events sound alike. Each of the 11 music keys gets a
loop of a few bars: a bass line, chords and a tune drawn from a seeded
generator in the key's own mode and tempo. Everything is computed from fixed
seeds: the same script writes the same bytes.

Run from the top of the tree: tools/make_sounds.py
It writes lib/xtra/sound/ and lib/xtra/music/ below the current folder.
"""
import math
import os
import re
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 11025


def names_of(table):
    """The keys of one of the game's name tables (src/frontend/sound.cpp), in
    number order: the game's list is the one home of the names."""
    source = open(os.path.join(HERE, '..', 'src', 'frontend', 'sound.cpp'), encoding='utf-8').read()
    body = source[source.index('const char %s[' % table):]
    body = body[body.index('{') + 1:body.index('};')]
    names = re.findall(r'"([^"]*)"', body)
    return names[1:]  # number 0 has no name


SOUND_NAMES = names_of('sound_names')
MUSIC_NAMES = names_of('music_names')
assert len(SOUND_NAMES) == 149 and len(MUSIC_NAMES) == 11


class Noise:
    """A linear congruential generator of our own: the same numbers everywhere."""

    def __init__(self, seed):
        self.s = seed & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0xFFFFFFFF
        return self.s >> 8

    def unit(self):
        return (self.next() & 0xFFFF) / 32768.0 - 1.0


def seed_of(name):
    return zlib.crc32(name.encode())


def envelope(i, n, attack=0.01, release=0.3):
    t = i / RATE
    total = n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / (total * release)) if release > 0 else 1.0
    return max(0.0, min(a, r))


def tone(freq_at, seconds, wave='sine', noise=0.0, seed=1, attack=0.01, release=0.3, cutoff=1.0):
    n = int(seconds * RATE)
    out, phase, rng, low = [], 0.0, Noise(seed), 0.0
    for i in range(n):
        f = freq_at(i / n)
        phase += f / RATE
        p = phase % 1.0
        if wave == 'sine':
            v = math.sin(2 * math.pi * p)
        elif wave == 'square':
            v = 0.6 if p < 0.5 else -0.6
        elif wave == 'saw':
            v = (2 * p - 1) * 0.7
        else:
            v = (4 * abs(p - 0.5) - 1) * 0.9
        if noise:
            low += (rng.unit() - low) * cutoff
            v = v * (1 - noise) + low * noise
        out.append(v * envelope(i, n, attack, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) / len(parts) for i in range(n)]


def then(*parts):
    out = []
    for p in parts:
        out += p
    return out


def sweep(f0, f1):
    return lambda x: f0 + (f1 - f0) * x


def steady(f):
    return lambda x: f


def recipe(name):
    """The samples of one sound event."""
    s = seed_of(name)
    vary = 1.0 + (s % 17) / 40.0  # each name its own pitch
    if name.startswith('breathe_'):
        cut = 0.05 + (s % 11) / 25.0
        return tone(sweep(90 * vary, 40), 0.7, 'saw', noise=0.85, seed=s, attack=0.08, release=0.6, cutoff=cut)
    if name.startswith('summon_'):
        base = 180 * vary * (0.6 if '_gr_' in name else 1.0)
        return then(tone(sweep(base, base * 2), 0.25, 'triangle', release=0.2),
                    tone(sweep(base * 1.5, base * 3), 0.25, 'triangle', release=0.6))
    if name.startswith('hit') or name in ('mon_hit', 'mon_punch', 'mon_kick', 'mon_butt', 'mon_crush',
                                          'shoot_hit', 'hitwall'):
        strength = {'hit_good': 1.1, 'hit_great': 1.25, 'hit_superb': 1.4, 'hit_hi_great': 1.55,
                    'hit_hi_superb': 1.7}.get(name, 1.0)
        return mix(tone(sweep(160 * vary, 50), 0.12 * strength, 'sine', release=0.8),
                   tone(steady(300), 0.08 * strength, 'square', noise=0.9, seed=s, cutoff=0.5, release=0.9))
    if name.startswith('mon_'):
        return tone(sweep(260 * vary, 200 / vary), 0.22, 'square' if s % 2 else 'saw', noise=0.3, seed=s,
                    cutoff=0.3)
    if name.startswith('ambient_'):
        return mix(tone(steady(55 * vary), 1.2, 'triangle', attack=0.4, release=0.5),
                   tone(steady(82 * vary), 1.2, 'sine', noise=0.5, seed=s, attack=0.4, release=0.5, cutoff=0.02))
    if name.startswith('store') or name.startswith('money') or name in ('bell', 'identify_ego',
                                                                        'identify_art', 'level'):
        notes = [523, 659, 784] if name != 'identify_bad' else [392, 370]
        return then(*[tone(steady(f * vary), 0.12, 'triangle', release=0.7) for f in notes])
    if name in ('kill', 'kill_unique', 'kill_king', 'death', 'cursed', 'identify_bad', 'drain_stat',
                'hitpoint_warn', 'hungry', 'slow', 'blind', 'confused', 'poisoned', 'afraid', 'paralyzed',
                'drugged', 'stun', 'cut'):
        length = {'death': 1.0, 'kill_king': 0.8, 'kill_unique': 0.6}.get(name, 0.3)
        return tone(sweep(440 * vary, 110 * vary), length, 'square', release=0.4)
    if name in ('opendoor', 'shutdoor', 'lockpick', 'lockpick_fail', 'disarm', 'nothing_to_open', 'dig',
                'walk', 'drop', 'destroy', 'eat', 'quaff', 'wield'):
        return tone(steady(120 * vary), 0.15, 'saw', noise=0.7, seed=s, cutoff=0.2, release=0.7)
    # Spells, states worn off or gained, devices: a rising chirp.
    return tone(sweep(330 * vary, 660 * vary), 0.25, 'triangle', noise=0.1, seed=s, cutoff=0.5)


SCALES = {
    'major': [0, 2, 4, 5, 7, 9, 11], 'minor': [0, 2, 3, 5, 7, 8, 10], 'dorian': [0, 2, 3, 5, 7, 9, 10],
    'phrygian': [0, 1, 3, 5, 7, 8, 10], 'lydian': [0, 2, 4, 6, 7, 9, 11],
}
MUSIC = {  # scale, root (MIDI), beats per minute, bars
    'town': ('major', 60, 112, 4), 'store': ('lydian', 65, 126, 4), 'building': ('dorian', 62, 100, 4),
    'dungeon': ('minor', 57, 84, 4), 'abyss': ('phrygian', 52, 72, 4), 'quest': ('dorian', 59, 96, 4),
    'zairos': ('phrygian', 55, 104, 4), 'gorzath': ('minor', 50, 92, 4), 'winner': ('major', 67, 120, 4),
    'dead': ('minor', 53, 60, 2), 'title': ('dorian', 57, 88, 4),
}


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def music(name):
    scale_name, root, bpm, bars = MUSIC[name]
    scale = SCALES[scale_name]
    rng = Noise(seed_of('music:' + name))
    beat = int(RATE * 60 / bpm)
    total = beat * 4 * bars
    out = [0.0] * total
    progression = [0, 5, 3, 4] if scale_name in ('major', 'lydian') else [0, 3, 5, 4]

    def add(start, samples, gain):
        for i, v in enumerate(samples):
            if start + i < total:
                out[start + i] += v * gain

    def degree(d, octave=0):
        return root + scale[d % 7] + 12 * (d // 7 + octave)

    for bar in range(bars):
        chord = progression[bar % 4]
        start = bar * 4 * beat
        add(start, tone(steady(midi(degree(chord, -2))), 4 * beat / RATE, 'triangle', release=0.1), 0.45)
        for k in (0, 2, 4):
            add(start, tone(steady(midi(degree(chord + k, -1))), 4 * beat / RATE, 'sine', attack=0.05,
                            release=0.2), 0.12)
        step = 0
        while step < 8:
            length = 1 if rng.next() % 3 else 2
            d = chord + (rng.next() % 5) * (1 if rng.next() % 2 else -1) + 7
            if rng.next() % 6:
                add(start + step * beat // 2, tone(steady(midi(degree(d))), length * beat / 2 / RATE,
                                                   'square', release=0.5), 0.22)
            step += length
    return out


def write_wav(path, samples):
    data = bytes(max(0, min(255, int(128 + 120 * v))) for v in samples)
    with open(path, 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', 36 + len(data)) + b'WAVE')
        f.write(b'fmt ' + struct.pack('<IHHIIHH', 16, 1, 1, RATE, RATE, 1, 8))
        f.write(b'data' + struct.pack('<I', len(data)) + data)


def write_folder(folder, cfg_name, section, what, names, make):
    """The files of each name and the cfg file that lists them."""
    os.makedirs(folder, exist_ok=True)
    cfg = ['; %s: %sの設定 (tools/make_sounds.py が書く)' % (cfg_name, what), ';',
           '; キーは名前、値はこのフォルダのファイル名を空白で区切って八つまで。',
           '; 一つの名前に二つ以上あれば、鳴らすたびにくじで選ぶ。', '', '[%s]' % section]
    for name in names:
        write_wav(os.path.join(folder, name + '.wav'), make(name))
        cfg.append('%s=%s.wav' % (name, name))
    with open(os.path.join(folder, cfg_name), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(cfg) + '\n')


def main():
    write_folder(os.path.join('lib', 'xtra', 'sound'), 'sound.cfg', 'Sound', '効果音', SOUND_NAMES, recipe)
    # Music loops: when a piece ends it starts again from the beginning.
    write_folder(os.path.join('lib', 'xtra', 'music'), 'music.cfg', 'Music', '音楽', MUSIC_NAMES, music)


if __name__ == '__main__':
    main()
