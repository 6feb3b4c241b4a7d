#include "runtime/damage.h"

#include <algorithm>
#include <cstdint>

namespace rt {

Rect bounding(const Rect& a, const Rect& b) {
    const int left = std::min(a.left, b.left), top = std::min(a.top, b.top);
    const int right = std::max(a.left + a.width, b.left + b.width);
    const int bottom = std::max(a.top + a.height, b.top + b.height);
    return {left, top, right - left, bottom - top};
}

bool holds(const Rect& outer, const Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

namespace {

std::int64_t area(const Rect& r) { return std::int64_t{r.width} * r.height; }

// Whether the rectangle that bounds both covers at most `slack` pixels more than the two apart.
bool worthJoining(const Rect& a, const Rect& b, const Rect& both, std::int64_t slack) {
    return area(both) <= area(a) + area(b) + slack;
}

}  // namespace

void joinParts(std::vector<Rect>& parts, std::int64_t slack) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
        for (std::size_t j = i + 1; j < parts.size();) {
            const Rect both = bounding(parts[i], parts[j]);
            if (!worthJoining(parts[i], parts[j], both, slack)) {
                ++j;
                continue;
            }
            parts[i] = both;
            parts[j] = parts.back();
            parts.pop_back();
            j = i + 1;  // the larger one may now join one already passed
        }
    }
}

void Damage::add(const Rect& part) {
    if (all_ || part.empty()) return;
    // A sprite drawn a pixel or two from where it was cleared overlaps its old rectangle almost whole:
    // the two become the one that bounds them when that covers no more than the two apart (a masked
    // sprite's second blit, on the same rectangle, adds nothing).
    for (Rect& listed : rects_) {
        if (!overlap(listed, part)) continue;
        const Rect both = bounding(listed, part);
        if (worthJoining(listed, part, both, 0)) {
            listed = both;
            return;
        }
    }
    if (rects_.size() < kMaxRects) {
        rects_.push_back(part);
        return;
    }
    Rect all = part;
    for (const Rect& r : rects_) all = bounding(all, r);
    rects_.assign(1, all);
}

}  // namespace rt
