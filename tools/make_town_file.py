#!/usr/bin/env python3
"""Draws the town maps of lib/edit/t_info.txt.

The towns are laid out here as lists of buildings, streets and ornaments and
written out as full 66 x 198 map rows, so that a change of layout is a change
of a few numbers. Run from the top of the tree: tools/make_town_file.py
"""
import random

H, W = 66, 198
MID_R, MID_C = 33, 99  # the rows and columns that road bits cut as floor


class Town:
    def __init__(self, ground, seed):
        self.g = [[ground] * W for _ in range(H)]
        self.rng = random.Random(seed)
        self.keep = [[False] * W for _ in range(H)]  # nothing scattered here

    def put(self, r, c, ch, keep=True):
        if 0 <= r < H and 0 <= c < W:
            self.g[r][c] = ch
            if keep:
                self.keep[r][c] = True

    def rect(self, r, c, h, w, ch, keep=True):
        for y in range(r, r + h):
            for x in range(c, c + w):
                self.put(y, x, ch, keep)

    def frame(self, r, c, h, w, ch):
        for y in range(r, r + h):
            for x in range(c, c + w):
                if y in (r, r + h - 1) or x in (c, c + w - 1):
                    self.put(y, x, ch)

    def building(self, r, c, h, w, wall, door, side):
        """A solid block of wall with its entrance letter on one side."""
        self.rect(r, c, h, w, wall)
        if side == 'S':
            dr, dc = r + h - 1, c + w // 2
        elif side == 'N':
            dr, dc = r, c + w // 2
        elif side == 'E':
            dr, dc = r + h // 2, c + w - 1
        else:
            dr, dc = r + h // 2, c
        self.put(dr, dc, door)
        # keep the step in front of the door free
        step = {'S': (1, 0), 'N': (-1, 0), 'E': (0, 1), 'W': (0, -1)}[side]
        self.keep[dr + step[0]][dc + step[1]] = True
        # and a one-grid margin round the block
        for y in range(r - 1, r + h + 1):
            for x in range(c - 1, c + w + 1):
                if 0 <= y < H and 0 <= x < W:
                    self.keep[y][x] = True
        return dr, dc

    def street_h(self, r, c1, c2, ch, width=1):
        for y in range(r, r + width):
            for x in range(c1, c2 + 1):
                self.put(y, x, ch)

    def street_v(self, c, r1, r2, ch, width=1):
        for x in range(c, c + width):
            for y in range(r1, r2 + 1):
                self.put(y, x, ch)

    def scatter(self, ch, chance, area=None, avoid_center=0):
        r1, c1, r2, c2 = area or (1, 1, H - 2, W - 2)
        for y in range(r1, r2 + 1):
            for x in range(c1, c2 + 1):
                if self.keep[y][x] or y == MID_R or x == MID_C:
                    continue
                if avoid_center and abs(y - MID_R) * 3 + abs(x - MID_C) < avoid_center:
                    continue
                if self.rng.random() < chance:
                    self.g[y][x] = ch

    def pond(self, r, c, rh, rw, deep='W', shallow='w'):
        for y in range(r - rh - 1, r + rh + 2):
            for x in range(c - rw - 2, c + rw + 3):
                if not (0 < y < H - 1 and 0 < x < W - 1):
                    continue
                d = ((y - r) / (rh + 0.5)) ** 2 + ((x - c) / (rw + 0.5)) ** 2
                if d < 0.55:
                    self.put(y, x, deep)
                elif d < 1.0:
                    self.put(y, x, shallow)

    def rows(self):
        return ["".join(row) for row in self.g]


def check_reach(rows, start, targets, passable):
    """Every target grid (and the map edge) reached from start."""
    seen = {start}
    todo = [start]
    while todo:
        y, x = todo.pop()
        for dy in (-1, 0, 1):
            for dx in (-1, 0, 1):
                ny, nx = y + dy, x + dx
                if (ny, nx) in seen or not (0 <= ny < H and 0 <= nx < W):
                    continue
                seen.add((ny, nx))
                if rows[ny][nx] in passable or (ny, nx) in targets:
                    if rows[ny][nx] in passable:
                        todo.append((ny, nx))
    missing = [t for t in targets if t not in seen]
    edge = any((y in (1, H - 2) or x in (1, W - 2)) for (y, x) in seen)
    return missing, edge


# ---- Letters ----------------------------------------------------------------

# Letters every town shares: (letter, feature, comment).
COMMON_LETTERS = [
    ('.', 1, '床'), (',', 89, '草地'), ('_', 93, '石畳'), ('=', 12, '敷石の道'),
    ('-', 94, '砂地'), ('q', 95, '板張りの床'), ('T', 96, '木々'), ('M', 97, '険しい山'),
    ('W', 83, '深い水'), ('w', 84, '浅い水'), ('B', 15, '木の橋'), ('h', 106, '生け垣'),
    ('k', 107, '石垣'), ('r', 108, '煉瓦の壁'), ('o', 109, '木の壁'), ('p', 110, '漆喰の壁'),
    ('f', 102, '噴水'), ('e', 103, '井戸'), ('x', 105, '丸太の柵'), ('t', 115, '枯れ木'),
    ('S', 113, '彫像'), ('G', 114, '墓石'), ('c', 112, '積まれた木箱'), ('b', 111, '樽の山'),
    ('n', 126, '天幕'), ('m', 127, '帆柱'), ('R', 116, '大岩'), ('v', 121, '茨の茂み'),
    ('>', 7, '下り階段'),
    ('1', 74, 'よろず屋'), ('2', 75, '防具屋'), ('3', 76, '武器屋'), ('4', 77, '神殿'),
    ('5', 78, '錬金術の店'), ('6', 79, '魔道具の店'), ('7', 80, '闇市場'), ('8', 81, '我が家'),
    ('9', 82, '骨董屋'),
]
# The entrance letter of building n.
BUILDING_LETTERS = "CDEHIJKL"

PASSABLE = set(".,_=-qTB>123456789") | set(BUILDING_LETTERS) | set("QUVYZ")


def main_streets(t, ch='_', north=True, south=True, west=True, east=True):
    """Three-wide streets along row 33 and column 99, as far as the roads go."""
    if west:
        t.street_h(32, 1, 99, ch, 3)
    if east:
        t.street_h(32, 99, 196, ch, 3)
    if north:
        t.street_v(98, 1, 33, ch, 3)
    if south:
        t.street_v(98, 33, 64, ch, 3)


def town_rowen():
    t = Town(',', 101)
    main_streets(t, '_', west=False)
    t.street_h(32, 20, 97, '_', 3)  # the west street ends at the pond park
    d = {}
    # North side of the east-west street: shops facing south.
    d['3'] = t.building(24, 42, 7, 13, 'r', '3', 'S')
    d['1'] = t.building(24, 60, 7, 13, 'r', '1', 'S')
    d['2'] = t.building(24, 78, 7, 13, 'r', '2', 'S')
    d['4'] = t.building(22, 106, 9, 15, 'p', '4', 'S')
    d['5'] = t.building(24, 126, 7, 13, 'r', '5', 'S')
    d['6'] = t.building(24, 144, 7, 13, 'r', '6', 'S')
    # South side: shops and halls facing north.
    d['7'] = t.building(36, 30, 6, 11, 'o', '7', 'N')
    d['9'] = t.building(36, 62, 6, 11, 'o', '9', 'N')
    d['8'] = t.building(36, 80, 6, 11, 'p', '8', 'N')
    d['C'] = t.building(36, 104, 7, 15, 'o', 'C', 'N')   # inn
    d['D'] = t.building(36, 130, 7, 15, 'r', 'D', 'N')   # guild hall
    d['H'] = t.building(36, 154, 9, 21, 'p', 'H', 'N')   # lord's manor
    # Along the north-south street.
    d['I'] = t.building(8, 83, 7, 13, 'p', 'I', 'E')     # sage
    d['J'] = t.building(8, 103, 7, 13, 'r', 'J', 'W')    # smithy
    d['K'] = t.building(48, 83, 7, 13, 'p', 'K', 'E')    # healer
    d['L'] = t.building(46, 103, 9, 9, 'k', 'L', 'W')    # wizard's tower
    # The arena and its lane.
    t.street_v(125, 35, 47, '_')
    d['E'] = t.building(48, 114, 13, 23, 'k', 'E', 'N')  # arena
    # The shrine over the dungeon stairs, with its lane to the street.
    t.frame(8, 156, 7, 11, 'k')
    t.rect(9, 157, 5, 9, '_')
    t.put(14, 161, '_')
    t.put(11, 161, '>')
    t.street_v(161, 15, 31, '_')
    for y in range(7, 16):
        for x in range(155, 168):
            t.keep[y][x] = True
    # Statues at the crossroads, wells and the pond park in the west.
    for (y, x) in ((30, 96), (30, 102), (36, 96), (36, 102)):
        t.put(y, x, 'S')
    t.put(20, 70, 'e')
    t.put(46, 140, 'e')
    t.pond(33, 10, 5, 7)
    t.rect(26, 17, 15, 3, ',')
    # Quest places: the way to the bandits' camp and the drowned village.
    t.put(52, 40, 'Q')
    t.put(58, 62, 'U')
    t.put(46, 164, 'Y')  # rewards, in front of the manor
    t.put(46, 166, 'Z')
    for y, x in ((52, 40), (58, 62)):
        for yy in range(y - 1, y + 2):
            for xx in range(x - 1, x + 2):
                t.keep[yy][xx] = True
    t.scatter('T', 0.10, avoid_center=60)
    t.scatter('h', 0.004, avoid_center=60)
    return t, d, (12, 161)


def town_nesia():
    t = Town('-', 202)
    main_streets(t, '_', south=False)
    t.street_v(98, 33, 49, '_', 3)
    d = {}
    # The harbour: water from row 50, a quay of planks and two piers.
    t.rect(50, 1, 15, 196, 'W')
    t.rect(50, 1, 2, 196, 'w')
    t.street_h(48, 1, 196, 'q', 2)
    for c in (60, 140):
        t.rect(50, c, 12, 3, 'q')
        t.put(61, c + 1, 'm')
    t.rect(50, 98, 9, 3, 'B')
    d['1'] = t.building(24, 70, 7, 13, 'o', '1', 'S')
    d['5'] = t.building(24, 112, 7, 13, 'r', '5', 'S')
    d['7'] = t.building(38, 30, 6, 11, 'o', '7', 'S')
    d['9'] = t.building(24, 130, 7, 13, 'o', '9', 'S')
    d['C'] = t.building(36, 110, 7, 17, 'r', 'C', 'N')   # gambling house
    d['D'] = t.building(36, 76, 7, 15, 'o', 'D', 'N')    # sailors' tavern
    d['E'] = t.building(38, 150, 7, 13, 'p', 'E', 'S')   # harbour master
    d['H'] = t.building(10, 102, 7, 11, 'o', 'H', 'W')   # fletcher
    t.street_h(45, 20, 196, '_')  # the lane behind the tavern row
    for x in range(34, 200, 24):
        if 0 < x < 197 and t.g[47][x] in '-_':
            t.put(47, x, 'b')
    t.put(46, 60, 'c')
    t.put(46, 61, 'c')
    t.put(44, 170, 'Q')
    t.keep[44][170] = True
    t.put(46, 158, 'Z')
    t.scatter('v', 0.02, area=(1, 1, 44, 196), avoid_center=70)
    t.scatter('T', 0.04, area=(1, 1, 30, 196), avoid_center=70)
    return t, d, (30, 99)


def town_mist():
    t = Town(',', 303)
    main_streets(t, '=', north=False, south=False, west=False)
    t.street_h(32, 40, 99, '=', 3)
    d = {}
    d['4'] = t.building(22, 60, 9, 15, 'p', '4', 'S')
    d['6'] = t.building(24, 120, 7, 13, 'o', '6', 'S')
    d['C'] = t.building(36, 56, 7, 17, 'p', 'C', 'N')    # archive
    d['D'] = t.building(14, 84, 9, 9, 'o', 'D', 'S')     # witch's hut
    t.street_v(88, 23, 31, '=')
    d['E'] = t.building(36, 84, 7, 11, 'o', 'E', 'N')    # herbalist
    d['H'] = t.building(36, 112, 7, 15, 'o', 'H', 'N')   # inn
    t.pond(50, 150, 4, 10)
    t.put(20, 100, 'e')
    t.put(12, 104, 'Q')
    t.keep[12][104] = True
    t.street_v(104, 13, 31, '=')
    t.put(24, 92, 'Z')
    for y in range(44, 60):
        for x in range(60, 80):
            if (y + x) % 7 == 0:
                t.put(y, x, 'G')
    t.scatter('T', 0.32, avoid_center=45)
    t.scatter('v', 0.03, avoid_center=45)
    return t, d, (33, 150)


def town_durma():
    t = Town('.', 404)
    main_streets(t, '_', north=False, east=False)
    d = {}
    # Mountains close the town in on the north and east.
    for y in range(1, 65):
        for x in range(1, 197):
            if y < 8 + (x % 5) or x > 184 - (y % 4):
                t.put(y, x, 'M')
    d['1'] = t.building(24, 50, 7, 13, 'k', '1', 'S')
    d['2'] = t.building(24, 68, 7, 13, 'k', '2', 'S')
    d['3'] = t.building(36, 68, 7, 13, 'k', '3', 'N')
    d['C'] = t.building(36, 104, 9, 17, 'r', 'C', 'N')   # smiths' guild
    d['D'] = t.building(24, 104, 7, 15, 'o', 'D', 'S')   # tavern
    d['E'] = t.building(16, 130, 7, 13, 'k', 'E', 'S')   # mine captain
    t.street_v(136, 23, 31, '_')
    d['H'] = t.building(36, 40, 7, 13, 'p', 'H', 'N')    # record office
    # The mine mouth and spoil heaps east of the town.
    t.rect(40, 150, 10, 20, '.')
    t.put(44, 160, 'Q')
    for x in range(150, 170, 3):
        t.put(39, x, 'R')
    t.street_h(33, 100, 160, '_')
    t.street_v(160, 33, 43, '_')
    t.put(46, 112, 'Z')
    t.scatter('R', 0.03, avoid_center=50)
    t.scatter('t', 0.02, avoid_center=50)
    return t, d, (33, 20)


def town_safir():
    t = Town('-', 505)
    main_streets(t, '_', north=False, south=False, west=False)
    t.street_h(32, 50, 99, '_', 3)
    d = {}
    d['1'] = t.building(24, 80, 7, 13, 'p', '1', 'S')
    d['5'] = t.building(24, 112, 7, 13, 'p', '5', 'S')
    d['9'] = t.building(36, 112, 7, 13, 'o', '9', 'N')
    d['C'] = t.building(36, 74, 9, 19, 'p', 'C', 'N')    # caravan inn
    d['D'] = t.building(24, 60, 7, 11, 'n', 'D', 'S')    # fortune teller's tent
    d['E'] = t.building(24, 136, 7, 15, 'p', 'E', 'S')   # post master
    d['H'] = t.building(36, 136, 7, 13, 'o', 'H', 'N')   # dice house
    t.put(30, 99, '_')
    t.put(28, 97, 'e')
    # Palms round the spring, tents of the caravans.
    t.pond(50, 60, 3, 6)
    for (y, x) in ((44, 52), (46, 70), (56, 50), (55, 72)):
        t.put(y, x, 'T')
    for x in range(150, 190, 8):
        t.put(50, x, 'n')
        t.put(51, x, 'n')
    t.put(48, 176, 'Q')
    t.keep[48][176] = True
    t.put(32, 144, '_')
    t.put(22, 144, 'Z')
    t.keep[22][144] = True
    t.scatter('R', 0.01, avoid_center=50)
    t.scatter('v', 0.01, avoid_center=50)
    return t, d, (33, 180)


def town_kelva():
    t = Town('.', 606)
    main_streets(t, '_', north=False, west=False, east=False)
    d = {}
    # The fort: a stone curtain wall round the yard, the gate to the south.
    t.frame(8, 60, 40, 80, 'k')
    t.rect(9, 61, 38, 78, '_')
    t.rect(47, 97, 1, 5, '_')
    d['2'] = t.building(12, 66, 7, 13, 'k', '2', 'S')
    d['3'] = t.building(12, 84, 7, 13, 'k', '3', 'S')
    d['4'] = t.building(12, 104, 9, 15, 'p', '4', 'S')
    d['C'] = t.building(28, 64, 9, 21, 'r', 'C', 'E')    # barracks
    d['D'] = t.building(36, 104, 7, 17, 'k', 'D', 'N')   # training yard
    d['E'] = t.building(20, 124, 9, 9, 'k', 'E', 'W')    # tower
    d['H'] = t.building(10, 124, 5, 9, 'k', 'H', 'S')    # watch post
    t.street_v(98, 9, 47, '_', 3)
    t.street_h(32, 85, 138, '_', 3)
    for y in range(30, 36):
        t.keep[y][86] = True
    t.put(40, 70, 'e')
    t.put(52, 120, 'Q')
    t.keep[52][120] = True
    t.put(34, 88, 'Z')
    t.scatter('M', 0.05, area=(1, 1, 7, 196))
    t.scatter('T', 0.06, avoid_center=80)
    t.scatter('R', 0.02, avoid_center=80)
    return t, d, (50, 99)


# ---- Buildings ----------------------------------------------------------------
# Each: number, name, owner, owner race, actions [(name, member cost, other
# cost, letter, code, restriction)], classes (6), races (9), realms (2).
# Classes: 戦士 メイジ プリースト アーチャー パラディン 魔法戦士.
# Races: 人間 ハーフエルフ エルフ フェンレット ドワーフ ハーフオーク
#        オルヴァラン ハイエルフ 野蛮人.  Realms: 生命 仙術.
NONE6, NONE9, NONE2 = [0] * 6, [0] * 9, [0, 0]

BUILDINGS = {
    1: [
        (0, '灯火亭', '女将のマルタ', '人間',
         [('部屋に泊まる', 20, 20, 'r', 17, 0), ('食事をとる', 5, 5, 'f', 18, 0),
          ('噂話を聞く', 5, 5, 'u', 19, 0)], NONE6, NONE9, NONE2),
        (1, '冒険者組合', '受付のエドリク', '人間',
         [('冒険者の名簿', 0, 0, 'l', 5, 0), ('種族ごとの記録', 0, 0, 'k', 3, 0),
          ('今日の分け前', 0, 0, 's', 7, 2), ('建物の案内', 0, 0, 'h', 2, 0)],
         [2, 1, 1, 2, 2, 1], [1] * 9, NONE2),
        (2, '闘技場', '門番のガロウ', 'ハーフオーク',
         [('次の相手を聞く', 0, 0, 'l', 8, 0), ('闘技場の決まり', 0, 0, 'r', 9, 0),
          ('闘技場に入る', 0, 0, 'a', 10, 0)], NONE6, NONE9, NONE2),
        (3, '領主の館', '領主ベルナルド', '人間',
         [('頼みごとを聞く', 0, 0, 'q', 6, 0)], NONE6, NONE9, NONE2),
        (4, '賢者の庵', '賢者オイゲン', 'ハイエルフ',
         [('品を一つ詳しく調べる', 500, 1000, 'i', 1, 0), ('持ち物を全て鑑定する', 300, 600, 'a', 26, 0),
          ('怪物について学ぶ', 50, 100, 'm', 20, 0)], [1, 2, 2, 1, 1, 2], NONE9, [1, 2]),
        (5, '鍛冶場', '鍛冶屋のトルヴァ', 'ドワーフ',
         [('武器を鍛える', 180, 250, 'w', 23, 0), ('防具を鍛える', 180, 250, 'a', 24, 0),
          ('武器を比べる', 20, 40, 'c', 21, 0), ('折れた武器を直す', 0, 0, 'r', 38, 0)],
         [2, 1, 1, 2, 2, 2], [1, 1, 1, 1, 2, 1, 1, 1, 1], NONE2),
        (6, '治療院', '癒し手のイルザ', 'エルフ',
         [('傷を治してもらう', 100, 200, 'h', 28, 0), ('能力を元に戻す', 400, 800, 'r', 29, 0),
          ('体の変異を治す', 2000, 4000, 'm', 35, 0)], [1, 1, 2, 1, 2, 1], NONE9, [2, 1]),
        (7, '魔術師の塔', '塔の主サレム', 'ハーフエルフ',
         [('魔道具を一つ充填する', 0, 0, 'r', 25, 0), ('魔道具を全て充填する', 0, 0, 'a', 36, 0),
          ('帰還の術をかけてもらう', 250, 500, 'c', 33, 0), ('好きな階へ送ってもらう', 1000, 2000, 't', 34, 1)],
         [1, 2, 1, 1, 1, 2], NONE9, [1, 2]),
    ],
    2: [
        (0, '波止場の賭場', '胴元のルーク', '人間',
         [('賭けの決まり', 0, 0, 'g', 13, 0), ('イン・ビトイーン', 0, 0, 'b', 12, 0),
          ('クラップス', 0, 0, 'c', 14, 0), ('ルーレット', 0, 0, 'r', 15, 0),
          ('ダイス・スロット', 0, 0, 'd', 16, 0)], NONE6, NONE9, NONE2),
        (1, '錨亭', '亭主のホルガー', '野蛮人',
         [('部屋に泊まる', 25, 25, 'r', 17, 0), ('魚料理を食べる', 8, 8, 'f', 18, 0),
          ('船乗りの噂を聞く', 5, 5, 'u', 19, 0)], NONE6, NONE9, NONE2),
        (2, '港の管理所', '港長ヨアンナ', '人間',
         [('頼みごとを聞く', 0, 0, 'q', 6, 0)], NONE6, NONE9, NONE2),
        (3, '矢羽根の工房', '矢作りのピム', 'フェンレット',
         [('矢や弾を鍛える', 20, 40, 'a', 30, 0), ('弓を鍛える', 150, 300, 'b', 31, 0)],
         [1, 1, 1, 2, 1, 1], [1, 1, 1, 2, 1, 1, 1, 1, 1], NONE2),
    ],
    3: [
        (0, '古文書館', '司書のノエミ', 'エルフ',
         [('呪文を学ぶ', 0, 0, 's', 27, 0), ('怪物の記録を読む', 40, 80, 'm', 20, 0),
          ('建物の案内', 0, 0, 'h', 2, 0)], [0, 2, 2, 0, 1, 2], NONE9, [2, 2]),
        (1, '霧の魔女の庵', '霧の魔女ウルカ', 'エルフ',
         [('頼みごとを聞く', 0, 0, 'q', 6, 0)], NONE6, NONE9, NONE2),
        (2, '薬師の家', '薬師のティモ', '人間',
         [('傷を治してもらう', 80, 150, 'h', 28, 0), ('能力を元に戻す', 350, 700, 'r', 29, 0)],
         NONE6, NONE9, [2, 1]),
        (3, '苔むす宿', '宿の主ベッカ', 'ハーフエルフ',
         [('部屋に泊まる', 15, 15, 'r', 17, 0), ('食事をとる', 5, 5, 'f', 18, 0),
          ('噂話を聞く', 5, 5, 'u', 19, 0)], NONE6, NONE9, NONE2),
    ],
    4: [
        (0, '鍛冶師組合', '組合長ブラム', 'ドワーフ',
         [('武器を鍛える', 150, 300, 'w', 23, 0), ('防具を鍛える', 150, 300, 'a', 24, 0),
          ('名品を鍛え直す', 0, 0, 't', 37, 2), ('折れた武器を直す', 0, 0, 'r', 38, 0)],
         [2, 0, 0, 1, 1, 1], [0, 0, 0, 0, 2, 1, 0, 0, 1], NONE2),
        (1, '坑夫の酒場', '親父のダグ', 'ドワーフ',
         [('部屋に泊まる', 15, 15, 'r', 17, 0), ('肉と麦酒', 6, 6, 'f', 18, 0),
          ('坑夫の噂を聞く', 5, 5, 'u', 19, 0)], NONE6, NONE9, NONE2),
        (2, '坑夫頭の詰所', '坑夫頭ゲルダ', 'ドワーフ',
         [('頼みごとを聞く', 0, 0, 'q', 6, 0)], NONE6, NONE9, NONE2),
        (3, '記録所', '記録係のオットー', 'ドワーフ',
         [('冒険者の名簿', 0, 0, 'l', 11, 0), ('古い名簿', 0, 0, 'o', 22, 0),
          ('種族ごとの記録', 0, 0, 'k', 3, 0), ('窓から山を眺める', 0, 0, 'v', 4, 0)],
         NONE6, NONE9, NONE2),
    ],
    5: [
        (0, '隊商宿', '宿の主ナディム', '人間',
         [('部屋に泊まる', 30, 30, 'r', 17, 0), ('食事をとる', 8, 8, 'f', 18, 0),
          ('旅人の噂を聞く', 5, 5, 'u', 19, 0)], NONE6, NONE9, NONE2),
        (1, '占い師の天幕', '占い師ザハラ', 'ハーフエルフ',
         [('運勢を占う', 10, 10, 'f', 19, 0), ('名のある者たち', 0, 0, 'l', 5, 0)],
         NONE6, NONE9, NONE2),
        (2, '宿場の長の家', '宿場の長カリム', '人間',
         [('頼みごとを聞く', 0, 0, 'q', 6, 0)], NONE6, NONE9, NONE2),
        (3, 'サイコロ小屋', '胴元のファルク', 'ハーフオーク',
         [('賭けの決まり', 0, 0, 'g', 13, 0), ('イン・ビトイーン', 0, 0, 'b', 12, 0),
          ('クラップス', 0, 0, 'c', 14, 0)], NONE6, NONE9, NONE2),
    ],
    6: [
        (0, '兵舎', '司令官ハーゲン', '人間',
         [('頼みごとを聞く', 0, 0, 'q', 6, 0)], NONE6, NONE9, NONE2),
        (1, '訓練場', '教官のレナ', '人間',
         [('武器を比べる', 10, 30, 'c', 21, 0), ('矢や弾を鍛える', 15, 40, 'a', 30, 0),
          ('弓を鍛える', 120, 300, 'b', 31, 0)], [2, 1, 1, 2, 2, 2], NONE9, NONE2),
        (2, '狼煙の塔', '術師のヴィム', 'ハーフエルフ',
         [('帰還の術をかけてもらう', 200, 400, 'c', 33, 0), ('好きな階へ送ってもらう', 800, 1600, 't', 34, 0)],
         NONE6, NONE9, [1, 2]),
        (3, '物見台', '見張りのコリン', '人間',
         [('北の山を眺める', 0, 0, 'v', 32, 0), ('今日の給金', 0, 0, 's', 7, 2)],
         [2, 0, 0, 2, 2, 0], NONE9, NONE2),
    ],
}

# The store entrances of each town and where the player arrives.
TOWN_NAMES = {1: 'ロウェン', 2: 'ネシア港', 3: '霧ヶ原', 4: 'ドゥルマ', 5: 'サフィル', 6: 'ケルヴァ砦'}
TOWN_BUILDERS = {1: town_rowen, 2: town_nesia, 3: town_mist, 4: town_durma, 5: town_safir, 6: town_kelva}

# Quests given in each town: (quest, entrance letter, giver building, the
# quest that must be reported first or 0, reward kinds by letter).
TOWN_QUESTS = {
    1: [(3, 'Q', 3, 0, {'Y': 343, 'Z': 233}), (4, 'U', 3, 3, {'Y': 218, 'Z': 395})],
    2: [(5, 'Q', 2, 0, {'Z': 231})],
    3: [(6, 'Q', 1, 0, {'Z': 204})],
    4: [(7, 'Q', 2, 0, {'Z': 122})],
    5: [(8, 'Q', 2, 0, {'Z': 220})],
    6: [(9, 'Q', 0, 0, {'Z': 184}), (10, None, 0, 9, {'Z': 248})],
}
# The ground under an entrance or a reward letter when nothing is there.
TOWN_GROUND = {1: ',', 2: '-', 3: ',', 4: '.', 5: '-', 6: '.'}


def entrance_feature(letter):
    return 128 + BUILDING_LETTERS.index(letter)


def write_town_file(path):
    out = []
    out.append("""# t_info.txt: 町の地図と建物
#
# 町に入るたびに、その町の番号を $TOWN に入れてこのファイルが読まれる。
# 町ごとの部分は ?:[EQU $TOWN 番号] で囲み、ほかの町の部分は読まれない。
# 地図はどの町も 66 行 198 桁。一番外側の一周は、隣の区画の縁に置き換わる。
# 33 行目と 99 桁目は、街道が通る町では床に戻されるので、道にしておくこと。
#
# この地図は tools/make_town_file.py で描いている。配置を変えるときは
# そちらを直して、このファイルを作り直すこと。
#
# B:番号:N:名前:主人の名前:主人の種族
# B:番号:A:枠:名前:仲間の料金:ほかの人の料金:キー:行動の番号:制限
#          (制限 0 誰でも, 1 組合に関わりのある人, 2 組合の仲間だけ)
# B:番号:C: 職業ごとの組合の扱い (戦士 メイジ プリースト アーチャー パラディン 魔法戦士)
# B:番号:R: 種族ごとの組合の扱い (人間 ハーフエルフ エルフ フェンレット ドワーフ
#           ハーフオーク オルヴァラン ハイエルフ 野蛮人)
# B:番号:M: 魔法の領域ごとの組合の扱い (生命 仙術)
#           (0 関わりなし, 1 出入りできる, 2 仲間)
# F:文字:地形:情報:怪物:アイテム:エゴ:伝説の品:罠:特別な値
# D:地図の一行
# P:行:桁 着いたときに立つ場所

# ---- どの町でも使う文字 ----""")
    for letter, feature, comment in COMMON_LETTERS:
        out.append(f"# {comment}")
        out.append(f"F:{letter}:{feature}")
    reach_report = []
    for n in sorted(TOWN_BUILDERS):
        t, doors, arrive = TOWN_BUILDERS[n]()
        rows = t.rows()
        guard = f"[EQU $TOWN {n}]"
        out.append("")
        out.append(f"# ==== 町{n}: {TOWN_NAMES[n]} ====")
        out.append(f"?:{guard}")
        quests = TOWN_QUESTS.get(n, [])
        for (b, name, owner, race, actions, classes, races, realms) in BUILDINGS[n]:
            out.append("")
            out.append(f"B:{b}:N:{name}:{owner}:{race}")
            for i, (an, mc, oc, key, code, rest) in enumerate(actions):
                out.append(f"B:{b}:A:{i}:{an}:{mc}:{oc}:{key}:{code}:{rest}")
            out.append("B:{}:C:{}".format(b, ":".join(map(str, classes))))
            out.append("B:{}:R:{}".format(b, ":".join(map(str, races))))
            out.append("B:{}:M:{}".format(b, ":".join(map(str, realms))))
        out.append("")
        out.append("# 建物の入口")
        giver_quests = {}
        for (q, letter, giver, after, rewards) in quests:
            giver_quests.setdefault(giver, []).append((q, after))
        for (b, *_rest) in BUILDINGS[n]:
            letter = BUILDING_LETTERS[b]
            first = giver_quests.get(b, [(0, 0)])[0][0]
            if first:
                out.append(f"F:{letter}:{128 + b}:0:0:0:0:0:0:{first}")
            else:
                out.append(f"F:{letter}:{128 + b}")
        ground = TOWN_GROUND[n]
        ground_feature = dict((l, f) for l, f, _ in COMMON_LETTERS)[ground]
        out.append("# クエストの入口と褒美の置き場所 (ふだんは地面のまま)")
        for letter in "QUVYZ":
            out.append(f"F:{letter}:{ground_feature}")
        for (q, letter, giver, after, rewards) in quests:
            if after:
                out.append(f"# クエスト{after}を報告したら、次はクエスト{q}を頼まれる")
                out.append(f"?:[AND {guard} [GEQ $QUEST{after} 3]]")
                out.append(f"F:{BUILDING_LETTERS[giver]}:{128 + giver}:0:0:0:0:0:0:{q}")
            if letter:
                out.append(f"# クエスト{q}を引き受けている間だけ入口が開く")
                out.append(f"?:[AND {guard} [EQU $QUEST{q} 1]]")
                out.append(f"F:{letter}:8:0:0:0:0:0:0:{q}")
            out.append(f"# クエスト{q}の報告をしたときに一度だけ置かれる褒美")
            out.append(f"?:[AND {guard} [EQU $QUEST{q} 3]]")
            for rl, kind in rewards.items():
                out.append(f"F:{rl}:{ground_feature}:0:0:{kind}")
        out.append(f"?:{guard}")
        out.append("")
        for row in rows:
            out.append("D:" + row)
        out.append("")
        for (q, letter, giver, after, rewards) in quests:
            if not letter:
                continue
            (qy, qx) = [(y, x) for y in range(H) for x in range(W) if rows[y][x] == letter][0]
            out.append(f"# クエスト{q}から戻ったときは、その入口のそばに立つ")
            out.append(f"?:[AND {guard} [EQU $LEAVING_QUEST {q}]]")
            out.append(f"P:{qy}:{qx + 1}")
        out.append(f"?:{guard}")
        out.append(f"P:{arrive[0]}:{arrive[1]}")
        out.append("?:1")
        # Every entrance and the map's edge can be walked to from the arrival.
        targets = {v for v in doors.values()}
        for letter in "QUYZ>":
            targets |= {(y, x) for y in range(H) for x in range(W) if rows[y][x] == letter}
        missing, edge = check_reach(rows, arrive, targets, PASSABLE)
        if missing or not edge:
            reach_report.append((n, missing, edge))
    open(path, "w", encoding="utf-8").write("\n".join(out) + "\n")
    return reach_report


if __name__ == "__main__":
    report = write_town_file("lib/edit/t_info.txt")
    for r in report:
        print("unreachable in town", r)
