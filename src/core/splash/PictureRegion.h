#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace morvane {

// A picture as plain pixels, row after row from the top; each pixel one 32-bit colour value.
struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// One rectangle of a window's outline; right and bottom are exclusive.
struct RegionRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const RegionRect&) const = default;
};

// The outline of a picture: every pixel whose colour differs from the key colour, the colour of
// pixel (0, 0), as one rectangle per run of such pixels in a row, rows from the top and runs from
// the left. Nothing when no pixel differs (or the picture is empty): the window keeps its
// rectangle.
std::optional<std::vector<RegionRect>> GetPictureRegion(const PixelBuffer& picture);

} // namespace morvane
