#!/bin/sh
# Re-renders every PNG icon from its SVG source with rsvg-convert (librsvg).
#   src/NN-name.svg  -> 16/NN-name.png and 32/NN-name.png (16-unit grid, 1 unit = 1 px at 16 px)
#   morvane.svg      -> morvane-32/48/64/128/256.png (application icon, 256-unit grid)
#   morvane-small.svg -> morvane-16.png (the application icon hand-tuned for 16 px)
# Run from anywhere: assets/icons/render.sh
set -eu
cd "$(dirname "$0")"
mkdir -p 16 32
for src in src/*.svg; do
    name=$(basename "$src" .svg)
    for size in 16 32; do
        rsvg-convert -w "$size" -h "$size" -o "$size/$name.png" "$src"
    done
done
rsvg-convert -w 16 -h 16 -o morvane-16.png morvane-small.svg
for size in 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" -o "morvane-$size.png" morvane.svg
done
