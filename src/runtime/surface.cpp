#include "runtime/surface.h"

#include <algorithm>
#include <cstring>

namespace rt {

// Clearing a form's image is the largest single cost of a game frame (1.2 MB for 600 x 500). Every
// window here is black, and memset clears black at about a third less time than an element loop.
void Surface::fill(Pixel p) {
    const auto byte = static_cast<unsigned char>(p & 0xFF);
    if (p == byte * 0x01010101u)  // black and white: every byte alike
        std::memset(pixels.data(), byte, pixels.size() * sizeof(Pixel));
    else
        std::fill(pixels.begin(), pixels.end(), p);
}

void Surface::fill(const Rect& part, Pixel p) {
    for (int y = part.top; y < part.top + part.height; ++y) std::fill_n(&at(part.left, y), part.width, p);
}

Rect Rect::clipped(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height, int w, int h) {
    const std::int64_t l = std::max<std::int64_t>(left, 0), t = std::max<std::int64_t>(top, 0);
    const std::int64_t r = std::min<std::int64_t>(left + width, w), b = std::min<std::int64_t>(top + height, h);
    if (l >= r || t >= b) return {};
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(r - l), static_cast<int>(b - t)};
}

Handle SurfaceTable::add(Surface* surface, DrawnHandler onDrawn) {
    const Handle h = next_;
    next_ += 4;
    surfaces_[h] = {surface, std::move(onDrawn)};
    return h;
}

void SurfaceTable::remove(Handle h) { surfaces_.erase(h); }

Surface* SurfaceTable::find(Handle h) const {
    const auto it = surfaces_.find(h);
    return it == surfaces_.end() ? nullptr : it->second.surface;
}

void SurfaceTable::drawnOn(Handle h, const Rect& part) const {
    const auto it = surfaces_.find(h);
    if (it != surfaces_.end() && it->second.onDrawn && !part.empty()) it->second.onDrawn(part);
}

namespace {

template <class Op>
void blitRows(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, Op op) {
    for (int row = 0; row < h; ++row) {
        Pixel* d = &dst.at(x, y + row);
        const Pixel* s = &src.at(sx, sy + row);
        for (int col = 0; col < w; ++col) d[col] = op(d[col], s[col]);
    }
}

}  // namespace

bool blit(Surface& dst, int x, int y, int w, int h, const Surface& src, int sx, int sy, std::int32_t rop) {
    if (rop != SRCCOPY && rop != SRCAND && rop != SRCPAINT) return false;
    if (w <= 0 || h <= 0) return true;
    // Work in 64 bits: the system may pass any 32-bit coordinates.
    std::int64_t dx = x, dy = y, srcx = sx, srcy = sy, cw = w, ch = h;
    auto clipLow = [&](std::int64_t& a, std::int64_t& b, std::int64_t& len) {
        const std::int64_t cut = std::max<std::int64_t>({0, -a, -b});
        a += cut;
        b += cut;
        len -= cut;
    };
    clipLow(dx, srcx, cw);
    clipLow(dy, srcy, ch);
    cw = std::min({cw, static_cast<std::int64_t>(dst.width) - dx, static_cast<std::int64_t>(src.width) - srcx});
    ch = std::min({ch, static_cast<std::int64_t>(dst.height) - dy, static_cast<std::int64_t>(src.height) - srcy});
    if (cw <= 0 || ch <= 0) return true;

    const int X = static_cast<int>(dx), Y = static_cast<int>(dy), SX = static_cast<int>(srcx),
              SY = static_cast<int>(srcy), W = static_cast<int>(cw), H = static_cast<int>(ch);
    if (&dst == &src) {
        // Overlapping copies within one surface go through a temporary, as a copy between two would.
        const Surface copy = src;
        return blit(dst, X, Y, W, H, copy, SX, SY, rop);
    }
    switch (rop) {
        case SRCCOPY:
            for (int row = 0; row < H; ++row) std::copy_n(&src.at(SX, SY + row), W, &dst.at(X, Y + row));
            break;
        case SRCAND: blitRows(dst, X, Y, W, H, src, SX, SY, [](Pixel d, Pixel s) { return d & s; }); break;
        case SRCPAINT: blitRows(dst, X, Y, W, H, src, SX, SY, [](Pixel d, Pixel s) { return d | s; }); break;
        default: break;
    }
    return true;
}

}  // namespace rt
