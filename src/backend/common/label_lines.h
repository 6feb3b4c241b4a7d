// A label's text as the lines it shows: wrapped at the label's width, each line centred and one line
// height below the last, down to the bottom of what may be drawn.
#pragma once

#include <string>
#include <string_view>

#include "runtime/text_wrap.h"

namespace backend {

// Calls `draw(line, y)` for each line of `text` in a box at `top`, `width` wide, `step` pixels a line,
// while the line starts above `bottom`; empty lines take their height and are not drawn. `measure`
// tells a line's width in pixels.
template <class Measure, class Draw>
void forEachLabelLine(std::string_view text, int top, int width, int step, int bottom, Measure&& measure, Draw&& draw) {
    int y = top;
    for (const std::string& line : rt::wrapText(text, width, measure)) {
        if (y >= bottom) break;
        if (!line.empty()) draw(line, y);
        y += step;
    }
}

}  // namespace backend
