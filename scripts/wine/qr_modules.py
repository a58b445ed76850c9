"""Measures the QR code in an 8-bit grey picture read from stdin (width and height as arguments).

Finds the finder patterns (dark, light, dark, light, dark runs in the ratio 1:1:3:1:1) along the
rows and prints the code's size in modules, the module size in pixels, and how many pixels inside
the code are neither black nor white, and the widths of the modules along its timing row: a code
drawn in whole device pixels has no grey pixels and modules that differ by one pixel at most."""

import collections
import statistics
import sys

width, height = int(sys.argv[1]), int(sys.argv[2])
pixels = sys.stdin.buffer.read()
if len(pixels) != width * height:
    sys.exit(f"expected {width * height} bytes, got {len(pixels)}")


def dark(x, y):
    return pixels[y * width + x] < 128


def runs(y):
    row, start = [], 0
    for x in range(1, width + 1):
        if x == width or dark(x, y) != dark(start, y):
            row.append((dark(start, y), start, x - start))
            start = x
    return row


def finders(y):
    row = runs(y)
    for i in range(len(row) - 4):
        colours = [run[0] for run in row[i:i + 5]]
        lengths = [run[2] for run in row[i:i + 5]]
        unit = sum(lengths) / 7
        if colours == [True, False, True, False, True] and unit >= 1 and all(
                abs(length - ratio * unit) <= max(1, unit / 3) for length, ratio in zip(lengths, (1, 1, 3, 1, 1))):
            yield row[i][1], row[i + 4][1] + row[i + 4][2], tuple(lengths)


# A code's top finder patterns share their rows, at least 14 modules apart, for 3 modules' height;
# text and icons give a stray match on a row or two.
spans = {}
for y in range(height):
    found = list(finders(y))
    for a in found:
        for b in found:
            if b[0] - a[0] >= 14 * sum(a[2]) / 7:
                spans.setdefault((a[0], b[1]), []).append((y, a[2]))
if not spans:
    sys.exit("no QR code found")
(left, right), rows = max(spans.items(), key=lambda item: len(item[1]))
first_row = rows[0][0]
top = first_row
while top > 0 and dark(left, top - 1):
    top -= 1
size = right - left
unit = statistics.median(sum(lengths) / 7 for _, lengths in rows)
grey = sum(1 for y in range(top, min(top + size, height)) for x in range(left, right)
           if 10 < pixels[y * width + x] < 245)
# The timing row (the seventh) alternates single modules between the two finder patterns.
timing = [run for run in runs(top + int(6.5 * unit)) if left <= run[1] and run[1] + run[2] <= right][1:-1]
widths = collections.Counter(length for _, _, length in timing)
modules = len(timing) + 14
print(f"{size} px wide at ({left},{top}), {modules} modules of {size / modules:.3f} px; "
      f"module widths along the timing row {dict(sorted(widths.items()))}; "
      f"{grey} of {size * size} pixels neither black nor white")
