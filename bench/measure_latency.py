#!/usr/bin/env python3
"""How soon a key press shows on screen, as the X server sees it: in play, an arrow key is pressed
through the XTEST extension and the ship's rows of the game window are read back until the ship has
moved. Run on the display where the game window is open (bench/measure_latency.sh starts one).
Nothing is asserted: the figures are printed for a person to read.

    DISPLAY=:N python3 bench/measure_latency.py WINDOW_ID [PRESSES]
"""
import ctypes
import random
import statistics
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XGetImage.restype = ctypes.POINTER(XImage)
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                          ctypes.c_ulong, ctypes.c_int]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XFree.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

ALL_PLANES, Z_PIXMAP = 0xFFFFFFFF, 2
XK_LEFT, XK_RIGHT = 0xFF51, 0xFF53
SHIP_TOP, SHIP_ROWS, WIDTH = 432, 16, 600


def ship_rows(display, window):
    image = x11.XGetImage(display, window, 0, SHIP_TOP, WIDTH, SHIP_ROWS, ALL_PLANES, Z_PIXMAP)
    if not image:
        return None
    rows = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * SHIP_ROWS)
    x11.XFree(image.contents.data)
    x11.XFree(image)
    return rows


def ship_left(rows):
    """The leftmost lit column of the middle row, or None."""
    stride = len(rows) // SHIP_ROWS
    middle = rows[stride * (SHIP_ROWS // 2):stride * (SHIP_ROWS // 2 + 1)]
    for x in range(WIDTH):
        if middle[4 * x:4 * x + 3] != b"\0\0\0":
            return x
    return None


def main():
    window = int(sys.argv[1], 0)
    presses = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    left, right = x11.XKeysymToKeycode(display, XK_LEFT), x11.XKeysymToKeycode(display, XK_RIGHT)
    latencies, missed = [], 0
    deadline = time.monotonic() + 120
    while len(latencies) + missed < presses and time.monotonic() < deadline:
        before = ship_rows(display, window)
        at = ship_left(before) if before else None
        if at is None:  # between lives ("Get Ready"), or the game is over
            time.sleep(0.2)
            continue
        key = left if at > 250 else right
        xtst.XTestFakeKeyEvent(display, key, 1, 0)
        x11.XSync(display, 0)
        pressed = time.perf_counter()
        seen = None
        while time.perf_counter() - pressed < 0.1:
            now = ship_rows(display, window)
            if now is not None and now != before:
                seen = time.perf_counter()
                break
        xtst.XTestFakeKeyEvent(display, key, 0, 0)
        x11.XSync(display, 0)
        if seen is None:
            missed += 1
        else:
            latencies.append(1000 * (seen - pressed))
        time.sleep(random.uniform(0.05, 0.15))
    latencies.sort()
    if not latencies:
        sys.exit("the ship never moved")
    print(f"key press to the ship moved on screen, {len(latencies)} presses ({missed} not seen within 100 ms): "
          f"median {statistics.median(latencies):.1f} ms, p95 {latencies[len(latencies) * 95 // 100]:.1f} ms, "
          f"max {latencies[-1]:.1f} ms")


main()
