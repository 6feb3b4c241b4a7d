// Where a window's image shows in it, and a point of the window as a point of the image: each pixel of
// the image a scale x scale square, centred on black in a window larger than that (full screen).
#pragma once

#include <algorithm>

namespace backend {

// Floor division for window coordinates shown `scale` times larger (a captured mouse can be left of or
// above the window).
inline int unscale(int coordinate, int scale) {
    return coordinate >= 0 ? coordinate / scale : -((-coordinate + scale - 1) / scale);
}

// Each pixel a `scale` x `scale` square, the image's top-left corner at (left, top) of the window.
struct Placement {
    int scale = 1;
    int left = 0, top = 0;
    bool operator==(const Placement&) const = default;

    // A window point as a point of the image (outside it where the point is on the black around it).
    int imageX(int windowX) const { return unscale(windowX - left, scale); }
    int imageY(int windowY) const { return unscale(windowY - top, scale); }
};

// The largest whole-number scale, at least `smallest`, at which the image fits the window, centred in
// it. A window of the image's own size at `smallest` shows it there at that scale, at (0, 0); a larger
// one (full screen) at the scale that fits it, centred.
inline Placement placeImage(int imageWidth, int imageHeight, int windowWidth, int windowHeight, int smallest = 1) {
    Placement at;
    if (imageWidth <= 0 || imageHeight <= 0) return at;
    at.scale = std::max({1, smallest, std::min(windowWidth / imageWidth, windowHeight / imageHeight)});
    at.left = std::max(0, (windowWidth - imageWidth * at.scale) / 2);
    at.top = std::max(0, (windowHeight - imageHeight * at.scale) / 2);
    return at;
}

}  // namespace backend
