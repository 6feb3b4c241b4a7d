// A region of an image, kept as a short list of rectangles: what was drawn on it, or where it changed.
//
// Adding is cheap and never loses anything: a rectangle inside one already listed adds nothing, and
// past kMaxRects the list becomes the one rectangle that bounds it all. A region is always a superset
// of what was added, so that work limited to it (a clear, a compose, a present) misses no pixel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/surface.h"

namespace rt {

class Damage {
public:
    // A frame of play draws some twenty rectangles and clears as many.
    static constexpr std::size_t kMaxRects = 64;

    void add(const Rect& part);  // an empty rectangle adds nothing
    void addAll() {
        all_ = true;
        rects_.clear();
    }
    void clear() {
        all_ = false;
        rects_.clear();
    }
    bool all() const { return all_; }
    bool empty() const { return !all_ && rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }  // when not all()

private:
    bool all_ = false;
    std::vector<Rect> rects_;
};

// Joins each rectangle with any other whose bounding rectangle covers at most `slack` pixels more than
// the two apart (a sprite's bands, its old and new places): fewer, larger pieces for a display, each
// pixel sent once. What the list covers only grows.
void joinParts(std::vector<Rect>& parts, std::int64_t slack);

// The rectangle that holds both.
Rect bounding(const Rect& a, const Rect& b);
// Whether `outer` holds all of `inner`.
bool holds(const Rect& outer, const Rect& inner);
// Whether they share a pixel.
bool overlap(const Rect& a, const Rect& b);

}  // namespace rt
