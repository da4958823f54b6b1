#!/usr/bin/env python3
"""Writes lib/edit/w_info.txt: the wilderness of 64 x 32 squares (misc.txt's
WX and WY). Run from the top of the tree."""

WX, WY = 64, 32

# Open country: letter -> (terrain, level, name)
TERRAIN = {
    '#': (0, 0, '果て'), '~': (2, 12, '海'), 's': (3, 4, '浜辺'), '.': (6, 3, '草原'),
    'p': (4, 1, '野原'), 'w': (5, 10, '荒れ地'), 'f': (7, 6, '森'), 'F': (7, 14, '深い森'),
    'd': (8, 5, '乾いた野'), 'v': (9, 22, '火の山'), 'V': (10, 18, '火の山の裾'),
    '^': (11, 16, '山'),
}
# Towns: letter -> (town, roads, level)
TOWNS = {'1': (1, 1 | 2 | 4, 0), '2': (2, 1, 1), '3': (3, 4, 2), '4': (4, 8 | 2, 3),
         '5': (5, 4, 2), '6': (6, 2, 4)}
TOWN_NAMES = {1: 'ロウェン', 2: 'ネシア港', 3: '霧ヶ原', 4: 'ドゥルマ', 5: 'サフィル', 6: 'ケルヴァ砦'}
TOWN_AT = {'1': (16, 20), '3': (7, 12), '6': (3, 30), '4': (7, 44), '2': (24, 44), '5': (25, 12)}
# Road letters by their road bits (1 north, 2 south, 4 east, 8 west).
ROAD_LETTERS = {3: '|', 12: '=', 5: 'a', 9: 'b', 6: 'c', 10: 'e', 7: 'g', 11: 'h', 14: 'i',
                13: 'j', 15: '+'}


def main():
    m = [['.'] * WX for _ in range(WY)]

    def fill(r1, c1, r2, c2, ch):
        for y in range(r1, r2 + 1):
            for x in range(c1, c2 + 1):
                if 0 <= y < WY and 0 <= x < WX:
                    m[y][x] = ch

    fill(12, 14, 20, 26, 'p')             # fields round Rowen
    fill(2, 1, 12, 17, 'f')               # the misty wood
    fill(2, 1, 5, 6, 'F')
    fill(18, 26, 22, 36, 'f')
    fill(10, 30, 14, 40, 'w')             # waste land
    fill(21, 1, 30, 18, 'd')              # dry fields round Safir
    fill(1, 22, 2, 62, '^')               # the northern range
    fill(1, 48, 11, 62, '^')
    fill(12, 53, 19, 61, 'V')             # the fire mountain
    fill(14, 55, 17, 59, 'v')
    for y in range(WY):                   # the sea in the south-east
        for x in range(WX):
            if y >= 26 and x >= 38 + (30 - y) * 2:
                m[y][x] = '~'
    for y in range(1, WY - 1):
        for x in range(1, WX - 1):
            if m[y][x] != '~' and any(m[y + dy][x + dx] == '~' for dy in (-1, 0, 1) for dx in (-1, 0, 1)):
                m[y][x] = 's'

    roads = [[0] * WX for _ in range(WY)]

    def road(path):
        for (y1, x1), (y2, x2) in zip(path, path[1:]):
            dy = (y2 > y1) - (y2 < y1)
            dx = (x2 > x1) - (x2 < x1)
            y, x = y1, x1
            while (y, x) != (y2, x2):
                ny, nx = y + dy, x + dx
                if dy == -1:
                    roads[y][x] |= 1; roads[ny][nx] |= 2
                if dy == 1:
                    roads[y][x] |= 2; roads[ny][nx] |= 1
                if dx == 1:
                    roads[y][x] |= 4; roads[ny][nx] |= 8
                if dx == -1:
                    roads[y][x] |= 8; roads[ny][nx] |= 4
                y, x = ny, nx

    road([(16, 20), (7, 20), (7, 12)])      # Rowen north to the misty wood
    road([(7, 20), (7, 44)])                # on east to Durma
    road([(7, 30), (3, 30)])                # the branch up to Kelva
    road([(16, 20), (16, 44), (24, 44)])    # east, then south to Nesia
    road([(7, 44), (16, 44)])               # Durma down to the east road
    road([(16, 20), (25, 20), (25, 12)])    # south, then west to Safir
    for y in range(WY):
        for x in range(WX):
            if roads[y][x] and (y, x) not in TOWN_AT.values():
                m[y][x] = ROAD_LETTERS[roads[y][x]]
    for letter, (y, x) in TOWN_AT.items():
        m[y][x] = letter
        want = TOWNS[letter][1]
        assert roads[y][x] == want, (letter, roads[y][x], want)
    for y in range(WY):
        for x in range(WX):
            if y in (0, WY - 1) or x in (0, WX - 1):
                m[y][x] = '#'

    out = ["""# w_info.txt: 荒野の地図
#
# 地上は 64 x 32 の区画に分かれていて、一つの区画が一つの階ほどの広さになる。
# W:F:文字:地形:怪物の強さ:町の番号:街道:名前
#   地形 0 通れない果て, 1 町, 2 海, 3 浜辺, 4 野原, 5 荒れ地, 6 草原, 7 森,
#        8 乾いた野, 9 火の山, 10 火の山の裾, 11 山
#   街道 1 北, 2 南, 4 東, 8 西 (足したものが、その区画を通る街道)
#   名前は町の名前で、画面の左に出る。
# W:D:地図の一行
# W:P:桁:行 新しいキャラクターが立つ区画 (ロウェン)
#
# 地図の一番外側は、必ず地形 0 の果てで囲むこと。
# このファイルは tools/make_wilderness_file.py で作っている。

# ---- 町 ----"""]
    for letter, (town, bits, level) in TOWNS.items():
        out.append(f"W:F:{letter}:1:{level}:{town}:{bits}:{TOWN_NAMES[town]}")
    out.append("")
    out.append("# ---- 野山 ----")
    for letter, (terrain, level, name) in TERRAIN.items():
        out.append(f"# {name}")
        out.append(f"W:F:{letter}:{terrain}:{level}")
    out.append("")
    out.append("# ---- 街道 (草原を通る) ----")
    for bits, letter in sorted(ROAD_LETTERS.items()):
        out.append(f"W:F:{letter}:6:2:0:{bits}")
    out.append("")
    for row in m:
        out.append("W:D:" + "".join(row))
    out.append("")
    y, x = TOWN_AT['1']
    out.append(f"W:P:{x}:{y}")
    open("lib/edit/w_info.txt", "w", encoding="utf-8").write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
