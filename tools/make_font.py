#!/usr/bin/env python3
"""Builds assets/font.cpp, the game's 8 x 8 glyphs of code page 437.

The glyphs come from Debian's console font Uni2-VGA8 (package console-setup-linux, public
domain), whose Unicode table tells which glyph shows which character. Each of the 256 codes of
code page 437 is mapped to its Unicode character (the IBM mapping, with the small pictures of
codes 1 to 31 and 127), and the glyph of that character is copied. Codes 0, 32 and 255 (the
non-breaking space) are blank. Characters the font lacks or shows wrongly are drawn by hand
below; the table lists them.

    python3 tools/make_font.py [--font FILE] [--output FILE] [--preview PNG] [--show CODE ...]

Only the Python standard library is needed. The game never reads the font file itself.
"""

import argparse
import gzip
import pathlib
import sys
import unicodedata
import zlib

DEFAULT_FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
ROOT = pathlib.Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = ROOT / "assets" / "font.cpp"

# The pictures that code page 437 shows for the control codes 1 to 31.
CONTROL_PICTURES = "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"
HOUSE = "⌂"  # code 127

# Glyphs drawn by hand, in rows of up to eight: a line naming the characters, then their eight
# pixel rows ('#' set). They stand in for characters the font lacks (the triangles of codes 16,
# 17, 30 and 31, which it shows as arrows, and a few symbols), for the double-line box pieces
# that it folds onto the single lines, and for the Greek letters of codes 224 to 239 (except
# ß and µ), whose glyphs in this font show other characters.
HAND_DRAWN = """
►        ◄        ▲        ▼        ₧        ⌐        ╡        ╢
#....... ......#. ...##... ######## #####... ........ ...##... ..##.##.
###..... ....###. ..####.. ######## ##..##.. ........ ...##... ..##.##.
#####... ..#####. .######. .######. ##..##.. ........ #####... ..##.##.
#######. #######. ######## ..####.. #####.#. ######.. ...##... ..##.##.
#####... ..#####. ######## ...##... ##...##. ##...... #####... ####.##.
###..... ....###. ........ ........ ##..#### ##...... ...##... ..##.##.
#....... ......#. ........ ........ ##...##. ........ ...##... ..##.##.
........ ........ ........ ........ ##...### ........ ...##... ..##.##.

╖        ╕        ╣        ║        ╗        ╝        ╜        ╛
........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ...##...
........ ........ ..##.##. ..##.##. ........ ..##.##. ..##.##. ...##...
........ #####... ####.##. ..##.##. #######. ####.##. ..##.##. #####...
........ ...##... .....##. ..##.##. .....##. .....##. ..##.##. ...##...
#######. #####... ####.##. ..##.##. ####.##. #######. #######. #####...
..##.##. ...##... ..##.##. ..##.##. ..##.##. ........ ........ ........
..##.##. ...##... ..##.##. ..##.##. ..##.##. ........ ........ ........
..##.##. ...##... ..##.##. ..##.##. ..##.##. ........ ........ ........

╞        ╟        ╚        ╔        ╩        ╦        ╠        ═
...##... ..##.##. ..##.##. ........ ..##.##. ........ ..##.##. ........
...##... ..##.##. ..##.##. ........ ..##.##. ........ ..##.##. ........
...##### ..##.##. ..##.### ..###### ####.### ######## ..##.### ########
...##... ..##.##. ..##.... ..##.... ........ ........ ..##.... ........
...##### ..##.### ..###### ..##.### ######## ####.### ..##.### ########
...##... ..##.##. ........ ..##.##. ........ ..##.##. ..##.##. ........
...##... ..##.##. ........ ..##.##. ........ ..##.##. ..##.##. ........
...##... ..##.##. ........ ..##.##. ........ ..##.##. ..##.##. ........

╬        ╧        ╨        ╤        ╥        ╙        ╘        ╒
..##.##. ...##... ..##.##. ........ ........ ..##.##. ...##... ........
..##.##. ...##... ..##.##. ........ ........ ..##.##. ...##... ........
####.### ######## ..##.##. ######## ........ ..##.##. ...##### ...#####
........ ........ ..##.##. ........ ........ ..##.##. ...##... ...##...
####.### ######## ######## ######## ######## ..###### ...##### ...#####
..##.##. ........ ........ ...##... ..##.##. ........ ........ ...##...
..##.##. ........ ........ ...##... ..##.##. ........ ........ ...##...
..##.##. ........ ........ ...##... ..##.##. ........ ........ ...##...

╓        ╫        ╪        α        Γ        π        Σ        σ
........ ..##.##. ...##... ........ ........ ........ ######.. ........
........ ..##.##. ...##... ........ ######.. #######. ##..##.. ........
........ ..##.##. ######## .###.##. ##..##.. .##.##.. .##..... .######.
........ ..##.##. ...##... ##.###.. ##...... .##.##.. ..##.... ##.##...
..###### ######## ######## ##..#... ##...... .##.##.. .##..... ##.##...
..##.##. ..##.##. ...##... ##.###.. ##...... .##.##.. ##..##.. ##.##...
..##.##. ..##.##. ...##... .###.##. ##...... .##.##.. ######.. .###....
..##.##. ..##.##. ...##... ........ ........ ........ ........ ........

τ        Φ        Θ        Ω        δ        ∞        φ        ε
........ ######.. ..###... ..###... ...###.. ........ .....##. ..###...
.###.##. ..##.... .##.##.. .##.##.. ..##.... ........ ....##.. .##.....
##.###.. .####... ##...##. ##...##. ...##... .######. .######. ##......
...##... ##..##.. #######. ##...##. .#####.. ##.##.## ##.##.## #####...
...##... ##..##.. ##...##. .##.##.. ##..##.. ##.##.## ##.##.## ##......
...##... .####... .##.##.. .##.##.. ##..##.. .######. .######. .##.....
...##... ..##.... ..###... ###.###. .####... ........ .##..... ..###...
........ ######.. ........ ........ ........ ........ ##...... ........

∩        ≡
.####... ........
##..##.. ######..
##..##.. ........
##..##.. ######..
##..##.. ........
##..##.. ######..
##..##.. ........
........ ........
"""


def parse_hand_drawn(text):
    """Glyph rows by character, from the blocks of HAND_DRAWN."""
    glyphs, lines = {}, [line for line in text.splitlines() if line.strip()]
    for block in range(0, len(lines), 9):
        names = lines[block].split()
        rows = [line.split() for line in lines[block + 1:block + 9]]
        for column, character in enumerate(names):
            pixels = [row[column] for row in rows]
            if len(pixels) != 8 or any(len(row) != 8 or set(row) - set("#.") for row in pixels):
                sys.exit(f"hand-drawn glyph {character} is not 8 rows of 8 pixels")
            glyphs[character] = [int(row.replace("#", "1").replace(".", "0"), 2)
                                 for row in pixels]
    return glyphs


def cp437_character(code):
    """The Unicode character that code page 437 shows for a code."""
    if code == 0:
        return " "
    if code < 32:
        return CONTROL_PICTURES[code - 1]
    if code == 127:
        return HOUSE
    return bytes([code]).decode("cp437")


def read_psf(path):
    """Glyph rows (8 rows of 8 pixels) by Unicode character, from a PSF1 or PSF2 file."""
    data = pathlib.Path(path).read_bytes()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        width, row_bytes, glyph_bytes, offset = 8, 1, height, 4
        if not mode & 2:
            sys.exit(f"{path}: the font has no Unicode table")
        table = parse_psf1_table(data[offset + count * glyph_bytes:], count)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        fields = [int.from_bytes(data[i:i + 4], "little") for i in range(4, 32, 4)]
        _, offset, flags, count, glyph_bytes, height, width = fields
        row_bytes = (width + 7) // 8
        if not flags & 1:
            sys.exit(f"{path}: the font has no Unicode table")
        table = parse_psf2_table(data[offset + count * glyph_bytes:], count)
    else:
        sys.exit(f"{path}: not a PSF font")
    if width != 8 or height != 8:
        sys.exit(f"{path}: glyphs are {width} x {height}, not 8 x 8")
    glyphs = {}
    for index, characters in enumerate(table):
        start = offset + index * glyph_bytes
        rows = [data[start + r * row_bytes] for r in range(height)]
        for character in characters:
            glyphs.setdefault(character, rows)
    return glyphs


def parse_psf1_table(table, count):
    """The single characters of each glyph in a PSF1 Unicode table (sequences are skipped)."""
    result, index, position, in_sequence = [[] for _ in range(count)], 0, 0, False
    while index < count and position + 1 < len(table):
        value = int.from_bytes(table[position:position + 2], "little")
        position += 2
        if value == 0xFFFF:
            index, in_sequence = index + 1, False
        elif value == 0xFFFE:
            in_sequence = True
        elif not in_sequence:
            result[index].append(chr(value))
    return result


def parse_psf2_table(table, count):
    """The single characters of each glyph in a PSF2 Unicode table (sequences are skipped)."""
    result = []
    for entry in table.split(b"\xff")[:count]:
        singles = entry.split(b"\xfe")[0]
        result.append(list(singles.decode("utf-8")))
    return result


def build_font(glyphs):
    """The 256 glyph rows and where each came from: the font, a hand drawing or a blank."""
    drawings = parse_hand_drawn(HAND_DRAWN)
    font, sources = [], []
    for code in range(256):
        character = cp437_character(code)
        if code in (0, 32, 255):
            font.append([0] * 8)
            sources.append("blank")
        elif character in drawings:
            font.append(drawings[character])
            sources.append("by hand")
        elif character in glyphs:
            font.append(glyphs[character])
            sources.append(f"U+{ord(character):04X}")
        else:
            sys.exit(f"no glyph for code {code} ({character}, U+{ord(character):04X})")
    check_distinct(font)
    return font, sources


def check_distinct(font):
    """Stops when two codes other than the blanks look the same: a folded or misplaced glyph."""
    seen = {}
    for code, rows in enumerate(font):
        if code in (0, 32, 255):
            continue
        key = bytes(rows)
        if key in seen:
            sys.exit(f"codes {seen[key]} and {code} have the same glyph; draw one by hand")
        seen[key] = code


def describe(code, source):
    """A short note on a code for the table's comments."""
    if code in (0, 32, 255):
        return {0: "blank", 32: "space", 255: "non-breaking space, blank"}[code]
    return f"{cp437_character(code)} {source}"


def write_table(path, font, sources, font_file):
    """Writes the C++ table."""
    drawn = [code for code in range(256) if sources[code] == "by hand"]
    lines = [
        "// The 8 × 8 glyphs of code page 437, bit 7 of a row the leftmost pixel.",
        "//",
        "// Generated by tools/make_font.py from the console font",
        f"// {font_file}",
        "// of the Debian package console-setup-linux (its console fonts are public domain),",
        "// each code mapped through its Unicode character. Codes 0, 32 and 255 are blank.",
        "// Drawn by hand in the tool, where the font lacks the character or shows it wrongly:",
    ]
    lines += wrap_list("//   ", [f"{code} {cp437_character(code)}" for code in drawn])
    lines += [
        "// To regenerate: python3 tools/make_font.py (it checks that no two codes look alike).",
        "// Do not edit by hand.",
        '#include "assets/font.h"',
        "",
        "namespace assets {",
        "",
        "namespace {",
        "",
        "constexpr machine::Font glyphs{{",
    ]
    for code, rows in enumerate(font):
        values = ", ".join(f"0x{row:02X}" for row in rows)
        lines.append(f"    {{{values}}},  // {code:3d} {describe(code, sources[code])}")
    lines += [
        "}};",
        "",
        "}  // namespace",
        "",
        "// The glyph table printing uses for every character.",
        "const machine::Font& cp437Font() {",
        "  return glyphs;",
        "}",
        "",
        "}  // namespace assets",
        "",
    ]
    pathlib.Path(path).write_text("\n".join(lines), encoding="utf-8")


def wrap_list(prefix, items, width=100):
    """Comment lines holding the items, comma-separated."""
    lines, line = [], prefix
    for item in items:
        piece = item + ", "
        if len(line) + len(piece) > width:
            lines.append(line.rstrip())
            line = prefix
        line += piece
    lines.append(line.rstrip().rstrip(",") + ".")
    return lines


def write_preview(path, font):
    """A PNG of all 256 glyphs in 16 rows of 16, each cell scaled 3 times, to check by eye."""
    scale, cell = 3, 10
    size = 16 * cell * scale
    pixels = bytearray(size * size)
    for code, rows in enumerate(font):
        left, top = (code % 16) * cell + 1, (code // 16) * cell + 1
        for y in range(-1, 9):
            for x in range(-1, 9):
                inside = 0 <= x < 8 and 0 <= y < 8
                value = 255 if inside and rows[y] & (0x80 >> x) else (0 if inside else 90)
                for dy in range(scale):
                    start = ((top + y) * scale + dy) * size + (left + x) * scale
                    pixels[start:start + scale] = bytes([value]) * scale
    raw = b"".join(b"\0" + bytes(pixels[r * size:(r + 1) * size]) for r in range(size))

    def chunk(kind, data):
        body = kind + data
        return (len(data).to_bytes(4, "big") + body
                + (zlib.crc32(body) & 0xFFFFFFFF).to_bytes(4, "big"))

    header = size.to_bytes(4, "big") * 2 + bytes([8, 0, 0, 0, 0])
    pathlib.Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                                   + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def show(font, code):
    """Prints a glyph as a picture, to check it by eye."""
    print(f"{code}: {cp437_character(code)}")
    for row in font[code]:
        print("".join("#" if row & (0x80 >> bit) else "." for bit in range(8)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--output", default=str(DEFAULT_OUTPUT))
    parser.add_argument("--show", type=int, nargs="*", default=[], metavar="CODE",
                        help="print these glyphs instead of writing the table")
    parser.add_argument("--preview", metavar="PNG", help="also write a picture of all glyphs")
    arguments = parser.parse_args()
    font, sources = build_font(read_psf(arguments.font))
    for code in arguments.show:
        show(font, code)
    if arguments.preview:
        write_preview(arguments.preview, font)
    if arguments.show:
        return
    write_table(arguments.output, font, sources, arguments.font)
    drawn = [code for code in range(256) if sources[code] == "by hand"]
    print(f"wrote {arguments.output}")
    print("drawn by hand:", " ".join(f"{code} {cp437_character(code)}" for code in drawn))


if __name__ == "__main__":
    main()
