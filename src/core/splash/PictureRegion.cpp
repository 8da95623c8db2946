/*
 * Scans a picture row by row and turns each run of pixels unlike the top-left one into a rectangle
 * one pixel high.
 */
#include "core/splash/PictureRegion.h"

namespace morvane {

std::optional<std::vector<RegionRect>> GetPictureRegion(const PixelBuffer& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() < static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height))
        return std::nullopt;
    const std::uint32_t key = picture.At(0, 0);
    std::vector<RegionRect> rects;
    for (int y = 0; y < picture.height; ++y) {
        // -1 means that no run is open.
        int runStart = -1;
        for (int x = 0; x < picture.width; ++x) {
            const bool inside = picture.At(x, y) != key;
            if (inside && runStart < 0) {
                runStart = x;
            } else if (!inside && runStart >= 0) {
                // x is the first pixel past the run: key, a, a, key gives left 1 and right 3.
                rects.push_back({runStart, y, x, y + 1});
                runStart = -1;
            }
        }
        // Closes a run that reaches the right edge.
        if (runStart >= 0)
            rects.push_back({runStart, y, picture.width, y + 1});
    }
    if (rects.empty())
        return std::nullopt;
    return rects;
}

} // namespace morvane
