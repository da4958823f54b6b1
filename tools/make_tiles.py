#!/usr/bin/env python3
"""Draws the three tile sets of lib/xtra/graf and the map of lib/pref/graf.prf.

Every look the data files give a feature, an object kind or a monster race
(its symbol and colour) gets a tile of its own; the three sets share one
layout, so that one preference file maps them all. Features are textures
(bricks, floors, water, doors, stairs); objects and monsters are their symbol
drawn large in their colour with a dark outline, over the transparent colour
(2, 2, 2) in the masked sets. A feature lit by the file's LIT rule takes three
tiles in a row: as it is, dark, lit. Rows 36 and on hold the player by class
(row 36 + class) and race (column), which the sets of GRAF "old" use.

Run from the top of the tree: tools/make_tiles.py
It reads lib/edit/ beside this script and writes lib/xtra/graf/ and
lib/pref/graf.prf below the current folder.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
EDIT = os.path.join(HERE, '..', 'lib', 'edit')

COLUMNS = 32
PLAYER_ROW = 36
RACES, CLASSES = 9, 6
ROWS = PLAYER_ROW + CLASSES

KEY = (2, 2, 2)  # transparent in the masked sets
OUTLINE = (0, 0, 0)

LETTERS = 'dwsorgbuDWvyRGBU'
COLOURS = [(0, 0, 0), (255, 255, 255), (144, 144, 152), (255, 136, 32), (208, 32, 32), (16, 144, 64),
           (48, 80, 232), (152, 96, 32), (80, 80, 88), (200, 200, 208), (176, 64, 224), (255, 232, 48),
           (255, 112, 112), (96, 240, 96), (112, 192, 255), (216, 168, 96)]

# A 5 x 7 pixel font of our own for every symbol the data files use.
FONT = {
    'A': ['01110', '10001', '10001', '11111', '10001', '10001', '10001'],
    'B': ['11110', '10001', '10001', '11110', '10001', '10001', '11110'],
    'C': ['01110', '10001', '10000', '10000', '10000', '10001', '01110'],
    'D': ['11100', '10010', '10001', '10001', '10001', '10010', '11100'],
    'E': ['11111', '10000', '10000', '11110', '10000', '10000', '11111'],
    'F': ['11111', '10000', '10000', '11110', '10000', '10000', '10000'],
    'G': ['01110', '10001', '10000', '10111', '10001', '10001', '01111'],
    'H': ['10001', '10001', '10001', '11111', '10001', '10001', '10001'],
    'I': ['01110', '00100', '00100', '00100', '00100', '00100', '01110'],
    'J': ['00111', '00010', '00010', '00010', '00010', '10010', '01100'],
    'K': ['10001', '10010', '10100', '11000', '10100', '10010', '10001'],
    'L': ['10000', '10000', '10000', '10000', '10000', '10000', '11111'],
    'M': ['10001', '11011', '10101', '10101', '10001', '10001', '10001'],
    'N': ['10001', '10001', '11001', '10101', '10011', '10001', '10001'],
    'O': ['01110', '10001', '10001', '10001', '10001', '10001', '01110'],
    'P': ['11110', '10001', '10001', '11110', '10000', '10000', '10000'],
    'Q': ['01110', '10001', '10001', '10001', '10101', '10010', '01101'],
    'R': ['11110', '10001', '10001', '11110', '10100', '10010', '10001'],
    'S': ['01111', '10000', '10000', '01110', '00001', '00001', '11110'],
    'T': ['11111', '00100', '00100', '00100', '00100', '00100', '00100'],
    'U': ['10001', '10001', '10001', '10001', '10001', '10001', '01110'],
    'V': ['10001', '10001', '10001', '10001', '10001', '01010', '00100'],
    'W': ['10001', '10001', '10001', '10101', '10101', '10101', '01010'],
    'X': ['10001', '10001', '01010', '00100', '01010', '10001', '10001'],
    'Y': ['10001', '10001', '01010', '00100', '00100', '00100', '00100'],
    'Z': ['11111', '00001', '00010', '00100', '01000', '10000', '11111'],
    'a': ['00000', '00000', '01110', '00001', '01111', '10001', '01111'],
    'b': ['10000', '10000', '10110', '11001', '10001', '10001', '11110'],
    'c': ['00000', '00000', '01110', '10000', '10000', '10001', '01110'],
    'd': ['00001', '00001', '01101', '10011', '10001', '10001', '01111'],
    'e': ['00000', '00000', '01110', '10001', '11111', '10000', '01110'],
    'f': ['00110', '01001', '01000', '11100', '01000', '01000', '01000'],
    'g': ['00000', '01111', '10001', '10001', '01111', '00001', '01110'],
    'h': ['10000', '10000', '10110', '11001', '10001', '10001', '10001'],
    'i': ['00100', '00000', '01100', '00100', '00100', '00100', '01110'],
    'j': ['00010', '00000', '00110', '00010', '00010', '10010', '01100'],
    'k': ['10000', '10000', '10010', '10100', '11000', '10100', '10010'],
    'l': ['01100', '00100', '00100', '00100', '00100', '00100', '01110'],
    'm': ['00000', '00000', '11010', '10101', '10101', '10001', '10001'],
    'n': ['00000', '00000', '10110', '11001', '10001', '10001', '10001'],
    'o': ['00000', '00000', '01110', '10001', '10001', '10001', '01110'],
    'p': ['00000', '11110', '10001', '10001', '11110', '10000', '10000'],
    'q': ['00000', '01111', '10001', '10001', '01111', '00001', '00001'],
    'r': ['00000', '00000', '10110', '11001', '10000', '10000', '10000'],
    's': ['00000', '00000', '01111', '10000', '01110', '00001', '11110'],
    't': ['01000', '01000', '11100', '01000', '01000', '01001', '00110'],
    'u': ['00000', '00000', '10001', '10001', '10001', '10011', '01101'],
    'v': ['00000', '00000', '10001', '10001', '10001', '01010', '00100'],
    'w': ['00000', '00000', '10001', '10001', '10101', '10101', '01010'],
    'x': ['00000', '00000', '10001', '01010', '00100', '01010', '10001'],
    'y': ['00000', '10001', '10001', '10001', '01111', '00001', '01110'],
    'z': ['00000', '00000', '11111', '00010', '00100', '01000', '11111'],
    '0': ['01110', '10001', '10011', '10101', '11001', '10001', '01110'],
    '1': ['00100', '01100', '00100', '00100', '00100', '00100', '01110'],
    '2': ['01110', '10001', '00001', '00010', '00100', '01000', '11111'],
    '3': ['11111', '00010', '00100', '00010', '00001', '10001', '01110'],
    '4': ['00010', '00110', '01010', '10010', '11111', '00010', '00010'],
    '5': ['11111', '10000', '11110', '00001', '00001', '10001', '01110'],
    '6': ['00110', '01000', '10000', '11110', '10001', '10001', '01110'],
    '7': ['11111', '00001', '00010', '00100', '01000', '01000', '01000'],
    '8': ['01110', '10001', '10001', '01110', '10001', '10001', '01110'],
    '9': ['01110', '10001', '10001', '01111', '00001', '00010', '01100'],
    '!': ['00100', '00100', '00100', '00100', '00100', '00000', '00100'],
    '"': ['01010', '01010', '01010', '00000', '00000', '00000', '00000'],
    '#': ['01010', '01010', '11111', '01010', '11111', '01010', '01010'],
    '$': ['00100', '01111', '10100', '01110', '00101', '11110', '00100'],
    '%': ['11000', '11001', '00010', '00100', '01000', '10011', '00011'],
    '&': ['01100', '10010', '10100', '01000', '10101', '10010', '01101'],
    "'": ['00100', '00100', '01000', '00000', '00000', '00000', '00000'],
    '(': ['00010', '00100', '01000', '01000', '01000', '00100', '00010'],
    ')': ['01000', '00100', '00010', '00010', '00010', '00100', '01000'],
    '*': ['00000', '00100', '10101', '01110', '10101', '00100', '00000'],
    '+': ['00000', '00100', '00100', '11111', '00100', '00100', '00000'],
    ',': ['00000', '00000', '00000', '00000', '01100', '00100', '01000'],
    '-': ['00000', '00000', '00000', '11111', '00000', '00000', '00000'],
    '.': ['00000', '00000', '00000', '00000', '00000', '01100', '01100'],
    '/': ['00000', '00001', '00010', '00100', '01000', '10000', '00000'],
    ':': ['00000', '01100', '01100', '00000', '01100', '01100', '00000'],
    ';': ['00000', '01100', '01100', '00000', '01100', '00100', '01000'],
    '<': ['00010', '00100', '01000', '10000', '01000', '00100', '00010'],
    '=': ['00000', '00000', '11111', '00000', '11111', '00000', '00000'],
    '>': ['01000', '00100', '00010', '00001', '00010', '00100', '01000'],
    '?': ['01110', '10001', '00001', '00010', '00100', '00000', '00100'],
    '@': ['01110', '10001', '00001', '01101', '10101', '10101', '01110'],
    '[': ['01110', '01000', '01000', '01000', '01000', '01000', '01110'],
    '\\': ['00000', '10000', '01000', '00100', '00010', '00001', '00000'],
    ']': ['01110', '00010', '00010', '00010', '00010', '00010', '01110'],
    '^': ['00100', '01010', '10001', '00000', '00000', '00000', '00000'],
    '_': ['00000', '00000', '00000', '00000', '00000', '00000', '11111'],
    '{': ['00010', '00100', '00100', '01000', '00100', '00100', '00010'],
    '|': ['00100', '00100', '00100', '00100', '00100', '00100', '00100'],
    '}': ['01000', '00100', '00100', '00010', '00100', '00100', '01000'],
    '~': ['00000', '00000', '01000', '10101', '00010', '00000', '00000'],
}


def shade(c, f):
    return tuple(min(255, int(v * f)) for v in c)


def lit(c):
    return tuple(min(255, int(v * 0.8 + w)) for v, w in zip(c, (64, 56, 16)))


def avoid_key(c):
    return (3, 3, 3) if c == KEY else c


class Tile:
    def __init__(self, size, fill):
        self.size = size
        self.p = [[fill] * size for _ in range(size)]

    def put(self, x, y, c):
        if 0 <= x < self.size and 0 <= y < self.size:
            self.p[y][x] = avoid_key(c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1):
            for x in range(x0, x1):
                self.put(x, y, c)

    def glyph(self, ch, colour, outline):
        """The symbol drawn as large as the tile holds, centred."""
        rows = FONT.get(ch, FONT['?'])
        s = max(1, self.size // 8)
        ox = (self.size - 5 * s) // 2
        oy = (self.size - 7 * s) // 2
        on = [(x, y) for y in range(7) for x in range(5) if rows[y][x] == '1']
        if outline:
            for x, y in on:
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        self.rect(ox + x * s + dx, oy + y * s + dy, ox + x * s + s + dx, oy + y * s + s + dy, OUTLINE)
        for x, y in on:
            self.rect(ox + x * s, oy + y * s, ox + x * s + s, oy + y * s + s, colour)


def hashed(x, y, n):
    return ((x * 73856093) ^ (y * 19349663) ^ (n * 83492791)) & 0xFFFF


def feature_tile(size, ch, c, seed):
    """A texture for a terrain symbol in its colour; opaque."""
    t = Tile(size, (0, 0, 0))
    s = size
    u = max(1, s // 8)
    if ch == ' ':
        return t
    if ch == '.':
        for y in range(s):
            for x in range(s):
                if hashed(x, y, seed) % 23 == 0:
                    t.put(x, y, shade(c, 0.55))
        t.rect(s // 2 - u // 2, s // 2 - u // 2, s // 2 - u // 2 + u, s // 2 - u // 2 + u, shade(c, 0.8))
    elif ch == '#':
        mortar, brick = shade(c, 0.3), shade(c, 0.75)
        course = max(2, s // 4)
        for y in range(s):
            row = y // course
            for x in range(s):
                edge_y = y % course == course - 1
                edge_x = (x + (row % 2) * (s // 4)) % (s // 2) == 0
                t.put(x, y, mortar if edge_y or edge_x else brick)
    elif ch in '%*':
        t.rect(0, 0, s, s, shade(c, 0.35))
        for y in range(s):
            for x in range(s):
                if (x + 2 * y + seed) % max(3, s // 3) == 0:
                    t.put(x, y, shade(c, 0.8))
        if ch == '*':
            for i in range(3):
                x, y = hashed(i, 1, seed) % s, hashed(1, i, seed) % s
                t.rect(x, y, x + u, y + u, COLOURS[11])
    elif ch == '+':
        t.rect(u, 0, s - u, s, shade(c, 0.6))
        for x in range(u, s - u, max(2, s // 4)):
            t.rect(x, 0, x + 1, s, shade(c, 0.35))
        t.rect(s - 3 * u, s // 2, s - 2 * u, s // 2 + u, COLOURS[11])
    elif ch == "'":
        t.rect(0, 0, u, s, shade(c, 0.6))
        t.rect(s - u, 0, s, s, shade(c, 0.6))
        t.rect(u, 0, 2 * u, s, shade(c, 0.9))
    elif ch in '<>':
        steps = 4
        for i in range(steps):
            h = s * (i + 1) // steps if ch == '<' else s * (steps - i) // steps
            t.rect(i * s // steps, s - h, (i + 1) * s // steps, s, shade(c, 0.45 + 0.12 * i))
    elif ch == '~':
        t.rect(0, 0, s, s, shade(c, 0.45))
        for y in range(0, s, max(2, s // 4)):
            for x in range(s):
                if (x // max(1, s // 8) + y) % 4 == 0:
                    t.put(x, y, shade(c, 1.0))
    elif ch == ':':
        for i in range(5):
            x, y = hashed(i, 7, seed) % (s - u), hashed(7, i, seed) % (s - u)
            t.rect(x, y, x + 2 * u, y + u + 1, shade(c, 0.7))
    elif ch == '=':
        for y in range(0, s, max(2, s // 4)):
            t.rect(0, y, s, y + max(1, s // 8), shade(c, 0.7))
    elif ch == 'x':
        # Ground not yet searched for traps: a faint cross, so that a map of
        # it stays quiet.
        for i in range(u, s - u, max(1, s // 8)):
            t.put(i, i, shade(c, 0.6))
            t.put(s - 1 - i, i, shade(c, 0.6))
    elif ch.isdigit():
        t.rect(0, 0, s, s, shade(c, 0.3))
        t.glyph(ch, c, False)
    else:
        t.glyph(ch, c, False)
    return t


def thing_tile(size, ch, c, masked):
    t = Tile(size, KEY if masked else (0, 0, 0))
    # A black thing would vanish against its outline and the dark floor.
    t.glyph(ch, COLOURS[8] if c == COLOURS[0] else c, masked and size > 8)
    return t


def bolt_tile(size, shape, c, masked):
    t = Tile(size, KEY if masked else (0, 0, 0))
    s, u = size, max(1, size // 8)
    m = s // 2
    for i in range(s):
        if shape == 0:
            pass
        elif shape == 1:
            t.rect(m - u, i, m + u, i + 1, c)
        elif shape == 2:
            t.rect(i, m - u, i + 1, m + u, c)
        elif shape == 3:
            t.rect(i - u, s - 1 - i, i + u, s - i, c)
        else:
            t.rect(i - u, i, i + u, i + 1, c)
    if shape == 0:
        for y in range(s):
            for x in range(s):
                if (x - m) ** 2 + (y - m) ** 2 <= (s * 0.4) ** 2:
                    t.put(x, y, c if (x + y) % 3 else lit(c))
    return t


def player_tile(size, race, klass, masked):
    """The player: a figure in the class's colour with the race's mark."""
    t = Tile(size, KEY if masked else (0, 0, 0))
    body = COLOURS[[4, 6, 1, 5, 10, 11][klass]]
    mark = COLOURS[[1, 2, 15, 13, 14, 3, 12, 9, 7][race]]
    s, u = size, max(1, size // 8)
    t.rect(3 * u, 0, 5 * u, 2 * u, mark)  # head
    t.rect(2 * u, 2 * u, 6 * u, 5 * u, body)  # body
    t.rect(2 * u, 5 * u, 3 * u, s, body)  # legs
    t.rect(5 * u, 5 * u, 6 * u, s, body)
    t.rect(u, 2 * u, 2 * u, 4 * u, mark)  # arms
    t.rect(6 * u, 2 * u, 7 * u, 4 * u, mark)
    return t


def records(name, want):
    """(index, fields) of each record's line of the wanted letter."""
    out, index = [], None
    with open(os.path.join(EDIT, name), encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if line.startswith('N:'):
                index = int(line.split(':')[1])
            elif line.startswith(want + ':') and index is not None:
                out.append((index, line))
    return out


def glyph_fields(line):
    # "G:c:a[:...]" where c may itself be ':'.
    rest = line[2:]
    ch = rest[0]
    tail = rest[2:].split(':') if len(rest) > 2 else ['w']
    return ch, tail


class Sheet:
    def __init__(self):
        self.next = 0
        self.slots = {}  # look -> (row, column)
        self.tiles = {}  # (row, column) -> what to draw

    def reserved(self, row, col):
        return PLAYER_ROW <= row < PLAYER_ROW + CLASSES and col < RACES

    def take(self, look, width, draw):
        if look in self.slots:
            return self.slots[look]
        while True:
            row, col = divmod(self.next, COLUMNS)
            if col + width > COLUMNS:
                self.next += COLUMNS - col
                continue
            if any(self.reserved(row, col + i) for i in range(width)):
                self.next += 1
                continue
            break
        if row >= ROWS:
            raise SystemExit('make_tiles.py: the tile sheet is full')
        self.next += width
        for i in range(width):
            self.tiles[(row, col + i)] = draw[i]
        self.slots[look] = (row, col)
        return row, col


def tile_ref(row, col):
    return 128 + row, 128 + col


def main():
    sheet = Sheet()
    lines = ['# graf.prf: タイルで地図を描くときの表示', '#',
             '# tools/make_tiles.py が書くファイル。手で直さずにスクリプトを変えること。',
             '# 三つのタイル画像 (lib/xtra/graf) は同じ並びなので、この一つで足りる。',
             '# 色と文字の数は 128 + 行と 128 + 列。', '']

    lines.append('# 地形')
    for index, line in records('f_info.txt', 'G'):
        ch, tail = glyph_fields(line)
        colour = COLOURS[LETTERS.index(tail[0])] if tail[0] in LETTERS else COLOURS[1]
        if len(tail) >= 2 and tail[1] == 'LIT':
            look = ('F', ch, tail[0], 'LIT')
            r, c = sheet.take(look, 3, [('f', ch, colour, index), ('f', ch, shade(colour, 0.5), index),
                                        ('f', ch, lit(colour), index)])
            a, k = tile_ref(r, c)
            lines.append('F:%d:%d:%d:LIT' % (index, a, k))
        elif len(tail) >= 5:
            refs = []
            for i in range(3):
                ci = tail[0] if i == 0 else tail[2 * i]
                chi = ch if i == 0 else tail[2 * i - 1]
                col = COLOURS[LETTERS.index(ci)] if ci in LETTERS else COLOURS[1]
                r, c = sheet.take(('F', chi, ci), 1, [('f', chi, col, index)])
                refs += list(tile_ref(r, c))
            lines.append('F:%d:%d:%d:%d:%d:%d:%d' % ((index,) + tuple(refs)))
        else:
            r, c = sheet.take(('F', ch, tail[0]), 1, [('f', ch, colour, index)])
            lines.append('F:%d:%d:%d' % ((index,) + tile_ref(r, c)))

    for letter, name in (('K', 'k_info.txt'), ('R', 'r_info.txt')):
        lines += ['', '# アイテム' if letter == 'K' else '# 怪物']
        for index, line in records(name, 'G'):
            ch, tail = glyph_fields(line)
            colour = COLOURS[LETTERS.index(tail[0])] if tail[0] in LETTERS else COLOURS[1]
            r, c = sheet.take(('T', ch, tail[0]), 1, [('t', ch, colour)])
            lines.append('%s:%d:%d:%d' % ((letter, index) + tile_ref(r, c)))

    lines += ['', '# 魔法や矢が飛んでいく様子: 球、縦、横、二つの斜め (効果の色 0 から 15)']
    for shape in range(5):
        for colour in range(16):
            r, c = sheet.take(('S', shape, colour), 1, [('s', shape, COLOURS[colour] if colour else COLOURS[1])])
            lines.append('S:%d:%d:%d' % ((48 + 16 * shape + colour,) + tile_ref(r, c)))
    lines.append('')

    os.makedirs(os.path.join('lib', 'xtra', 'graf'), exist_ok=True)
    os.makedirs(os.path.join('lib', 'pref'), exist_ok=True)
    with open(os.path.join('lib', 'pref', 'graf.prf'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines))

    for name, size, masked in (('8X8.BMP', 8, False), ('16X16.BMP', 16, True), ('24X24.BMP', 24, True)):
        tiles = {}
        for (row, col), what in sheet.tiles.items():
            if what[0] == 'f':
                tiles[(row, col)] = feature_tile(size, what[1], what[2], what[3])
            elif what[0] == 't':
                tiles[(row, col)] = thing_tile(size, what[1], what[2], masked)
            else:
                tiles[(row, col)] = bolt_tile(size, what[1], what[2], masked)
        for klass in range(CLASSES):
            for race in range(RACES):
                tiles[(PLAYER_ROW + klass, race)] = player_tile(size, race, klass, masked)
        write_bmp(os.path.join('lib', 'xtra', 'graf', name), size, tiles)


def write_bmp(path, size, tiles):
    width, height = COLUMNS * size, ROWS * size
    blank = Tile(size, (0, 0, 0))
    palette, index = [], {}
    pixels = bytearray(width * height)
    for row in range(ROWS):
        for col in range(COLUMNS):
            t = tiles.get((row, col), blank)
            for y in range(size):
                base = (row * size + y) * width + col * size
                for x in range(size):
                    c = t.p[y][x]
                    if c not in index:
                        index[c] = len(palette)
                        palette.append(c)
                    pixels[base + x] = index[c]
    if len(palette) > 256:
        raise SystemExit('make_tiles.py: %s needs %d colours' % (path, len(palette)))
    palette += [(0, 0, 0)] * (256 - len(palette))
    stride = (width + 3) & ~3
    bits = bytearray()
    for y in range(height - 1, -1, -1):  # bottom row first
        bits += pixels[y * width:(y + 1) * width] + bytes(stride - width)
    colours = b''.join(bytes((b, g, r, 0)) for r, g, b in palette)
    offset = 14 + 40 + len(colours)
    with open(path, 'wb') as f:
        f.write(b'BM' + struct.pack('<IHHI', offset + len(bits), 0, 0, offset))
        f.write(struct.pack('<IiiHHIIiiII', 40, width, height, 1, 8, 0, len(bits), 2835, 2835, 256, 0))
        f.write(colours)
        f.write(bits)


if __name__ == '__main__':
    main()
