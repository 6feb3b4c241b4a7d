#include "runtime/damage.h"

#include <algorithm>

namespace rt {

Rect bounding(const Rect& a, const Rect& b) {
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

void Damage::add(const Rect& part) {
    if (all_ || part.empty()) return;
    // A masked sprite draws its mask and then itself on the same rectangle: the latest ones first.
    for (auto it = rects_.rbegin(); it != rects_.rend(); ++it)
        if (holds(*it, part)) return;
    std::erase_if(rects_, [&](const Rect& r) { return holds(part, r); });
    if (rects_.size() < kMaxRects) {
        rects_.push_back(part);
        return;
    }
    Rect all = part;
    for (const Rect& r : rects_) all = bounding(all, r);
    rects_.assign(1, all);
}

}  // namespace rt
