// The platform services as the system's code calls them (runtime.h): each reaches the running runtime.
#include <algorithm>

#include "runtime/bit_cast.h"
#include "runtime/runtime.h"

namespace rt {

void DoEvents() { Runtime::current().doEvents(); }

int MsgBox(const std::string& prompt, int style, const std::string& title) {
    return Runtime::current().msgBox(prompt, style, title);
}

void End() { Runtime::current().end(); }

Long GetTickCount() { return Long(bitCast<std::int32_t>(Runtime::current().readTickCount())); }

void NothingDueFor(Long ms) { Runtime::current().nothingDueFor(static_cast<std::uint64_t>(std::max(0, ms.value()))); }

Long BitBlt(Long hDestDC, Long x, Long y, Long nWidth, Long nHeight, Long hSrcDC, Long xSrc, Long ySrc, Long dwRop) {
    const SurfaceTable& surfaces = Runtime::current().surfaces();
    Surface* dst = surfaces.find(hDestDC.value());
    const Surface* src = surfaces.find(hSrcDC.value());
    if (dst == nullptr || src == nullptr) return 0;
    if (!blit(*dst, x.value(), y.value(), nWidth.value(), nHeight.value(), *src, xSrc.value(), ySrc.value(),
              dwRop.value()))
        return 0;
    // What the blit may have drawn on: the destination's rectangle, clipped to the destination.
    surfaces.drawnOn(hDestDC.value(),
                     Rect::clipped(x.value(), y.value(), nWidth.value(), nHeight.value(), dst->width, dst->height));
    return 1;
}

float TimeOfDay() { return static_cast<float>(Runtime::current().backend().secondsSinceMidnight()); }

float Rnd() { return Runtime::current().random().next(); }

void Randomize(double seed) { Runtime::current().random().reseed(seed); }

}  // namespace rt
