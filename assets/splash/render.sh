#!/bin/sh
# Re-renders the splash picture from its SVG source with rsvg-convert (librsvg), then checks that
# the outline is clean: the top-left pixel is the key colour and no pixel blends into it.
# Run from anywhere: assets/splash/render.sh   (needs librsvg2-bin and python3)
set -eu
cd "$(dirname "$0")"
rsvg-convert -w 486 -h 293 -b '#ff00ff' -o splash.png splash.svg
python3 - <<'PY'
import struct, zlib
data = open("splash.png", "rb").read()
width, height, depth, kind = struct.unpack(">IIBB", data[16:26])
assert (width, height, depth) == (486, 293, 8), (width, height, depth)
chunks, pos = b"", 8
while pos < len(data):
    length, = struct.unpack(">I", data[pos:pos + 4])
    if data[pos + 4:pos + 8] == b"IDAT":
        chunks += data[pos + 8:pos + 8 + length]
    pos += 12 + length
raw = zlib.decompress(chunks)
channels = {2: 3, 6: 4}[kind]
stride = width * channels
rows, previous = [], bytearray(stride)
for y in range(height):
    kind_of_filter, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = previous[i], previous[i - channels] if i >= channels else 0
        if kind_of_filter == 1: line[i] = (line[i] + a) & 255
        elif kind_of_filter == 2: line[i] = (line[i] + b) & 255
        elif kind_of_filter == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind_of_filter == 4:
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line); previous = line
pixel = lambda x, y: tuple(rows[y][x * channels:x * channels + 3])
key = pixel(0, 0)
assert key == (255, 0, 255), key
near = sum(1 for y in range(height) for x in range(width)
           if pixel(x, y) != key and pixel(x, y)[0] > 150 and pixel(x, y)[2] > 150 and pixel(x, y)[1] < 110)
assert near == 0, f"{near} pixels blend into the key colour"
print("splash.png: 486 x 293, key colour at (0, 0), clean outline")
PY
