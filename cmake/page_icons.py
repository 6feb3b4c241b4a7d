#!/usr/bin/env python3
"""Writes the browser edition's home-screen icons from the program's 32 x 32 icon art (an RGBA PNG):
each pixel of the art a square of whole screen pixels, so that it stays crisp, as the desktop's larger
icons are made.

  icon-192.png, icon-512.png   the art enlarged 6 and 16 times, transparent around the disc
  icon-maskable-512.png        the art 11 times (352 px) on the window's grey, its disc within the
                               circle of 40 % of the size that every mask keeps
  apple-touch-icon.png         180 px: the art 5 times on the window's grey (a phone's home screen
                               shows transparency as black)

  python3 page_icons.py ICON_32_PNG OUT_DIR
"""
import struct
import sys
import zlib
from pathlib import Path

FIELD = (0xC0, 0xC0, 0xC0, 0xFF)  # the face of the page's windows


def read_png(path):
    """An 8-bit RGBA or RGB PNG as (width, height, rows of RGBA tuples)."""
    data = Path(path).read_bytes()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'page_icons: {path} is no PNG')
    at, chunks = 8, []
    width = height = 0
    channels = 4
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise SystemExit(f'page_icons: {path} is not 8-bit RGB or RGBA')
            channels = 4 if colour == 6 else 3
        elif kind == b'IDAT':
            chunks.append(body)
        at += 12 + length
    raw = zlib.decompress(b''.join(chunks))
    stride = width * channels
    pixels = bytearray(stride * height)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)]
        for i in range(stride):
            left = pixels[y * stride + i - channels] if i >= channels else 0
            up = pixels[(y - 1) * stride + i] if y > 0 else 0
            corner = pixels[(y - 1) * stride + i - channels] if i >= channels and y > 0 else 0
            if kind == 0:
                guess = 0
            elif kind == 1:
                guess = left
            elif kind == 2:
                guess = up
            elif kind == 3:
                guess = (left + up) >> 1
            else:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else corner
            pixels[y * stride + i] = (row[i] + guess) & 0xFF
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            p = pixels[y * stride + x * channels:y * stride + (x + 1) * channels]
            row.append(tuple(p) if channels == 4 else tuple(p) + (0xFF,))
        rows.append(row)
    return width, height, rows


def write_png(path, rows):
    """Rows of RGBA tuples as an 8-bit RGBA PNG, the same bytes for the same pixels."""
    height, width = len(rows), len(rows[0])
    raw = b''.join(b'\x00' + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))

    Path(path).write_bytes(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)) +
                           chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def over(top, under):
    """The art's pixel over the field (the art's alpha is all or nothing, or close)."""
    a = top[3]
    return tuple((top[i] * a + under[i] * (255 - a) + 127) // 255 for i in range(3)) + (0xFF,)


def icon(art, size, factor, field=None):
    """The art enlarged `factor` times in the middle of a `size` square, on `field` or transparent."""
    width, height, rows = art
    left, top = (size - width * factor) // 2, (size - height * factor) // 2
    clear = field or (0, 0, 0, 0)
    out = []
    for y in range(size):
        ay = (y - top) // factor if y >= top else -1
        row = []
        for x in range(size):
            ax = (x - left) // factor if x >= left else -1
            if 0 <= ax < width and 0 <= ay < height:
                pixel = rows[ay][ax]
                row.append(over(pixel, field) if field else pixel)
            else:
                row.append(clear)
        out.append(row)
    return out


def main():
    if len(sys.argv) != 3:
        raise SystemExit('usage: page_icons.py ICON_32_PNG OUT_DIR')
    art = read_png(sys.argv[1])
    if art[0] != 32 or art[1] != 32:
        raise SystemExit(f'page_icons: {sys.argv[1]} is not 32 x 32')
    out = Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    write_png(out / 'icon-192.png', icon(art, 192, 6))
    write_png(out / 'icon-512.png', icon(art, 512, 16))
    write_png(out / 'icon-maskable-512.png', icon(art, 512, 11, FIELD))
    write_png(out / 'apple-touch-icon.png', icon(art, 180, 5, FIELD))


if __name__ == '__main__':
    main()
