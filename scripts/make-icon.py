#!/usr/bin/env python3
"""Draws the program's icon, three book spines on a shelf, and writes it as
an ICO file with 16, 32 and 48 pixel images (32-bit colour with alpha).
Usage: scripts/make-icon.py app/win32/shelvix.ico"""
import struct
import sys

# Book spines in a 16 x 16 design: left, right, top (bottom is the shelf).
BOOKS = [(2, 5, 3, (0xB0, 0x30, 0x28)), (5, 8, 1, (0x2C, 0x5C, 0xA8)), (9, 12, 4, (0x3A, 0x8A, 0x40))]
LEANING = (13, 15.5, 6, (0xD8, 0xA0, 0x20))  # the last book leans on the others
SHELF = (0x6A, 0x45, 0x22)
OUTLINE = (0x20, 0x18, 0x10)


def pixel(x, y):
    """Colour at design coordinates (0..16) or None for transparent."""
    if 13.0 <= y < 15.0 and 1.0 <= x < 15.5:
        return SHELF
    for left, right, top, colour in BOOKS:
        if left <= x < right and top <= y < 13.0:
            edge = x - left < 0.5 or right - x <= 0.5 or y - top < 0.5
            band = 5.0 <= y < 6.0 or 10.5 <= y < 11.5
            if edge:
                return OUTLINE
            return tuple(min(255, c + 60) for c in colour) if band else colour
    left, right, top, colour = LEANING
    # Shear the spine to the left as it rises.
    shift = (13.0 - y) * 0.14
    if left - shift <= x < right - shift and top <= y < 13.0:
        if x - (left - shift) < 0.5 or (right - shift) - x <= 0.5 or y - top < 0.5:
            return OUTLINE
        return colour
    return None


def image(size):
    scale = 16.0 / size
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up, as the bitmap stores it
        row = bytearray()
        for x in range(size):
            colour = pixel((x + 0.5) * scale, (y + 0.5) * scale)
            if colour is None:
                row += b"\0\0\0\0"
            else:
                r, g, b = colour
                row += bytes((b, g, r, 255))
        rows.append(bytes(row))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    mask_stride = ((size + 31) // 32) * 4
    mask = bytes(mask_stride * size)  # alpha decides; the mask is all opaque
    return header + b"".join(rows) + mask


def main(path):
    sizes = [16, 32, 48]
    images = [image(s) for s in sizes]
    out = bytearray(struct.pack("<HHH", 0, 1, len(sizes)))
    offset = 6 + 16 * len(sizes)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    for data in images:
        out += data
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1])
