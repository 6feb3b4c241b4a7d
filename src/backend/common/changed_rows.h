// Which rows of a frame differ from what a window shows, as bands of rows to send to the display: a
// game frame changes a few bands of a mostly black window.
#pragma once

#include <vector>

namespace backend {

struct RowBand {
    int top = 0;
    int rows = 0;
    int end() const { return top + rows; }
};

// The bands of rows 0 to `height` - 1 for which `differs(y)` holds (every row when `all`); bands at most
// `gap` rows apart are joined into one, so that a present sends a few pieces, not many thin ones.
template <class Differs>
std::vector<RowBand> changedRows(int height, Differs&& differs, bool all = false, int gap = 4) {
    std::vector<RowBand> bands;
    for (int y = 0; y < height;) {
        if (!all && !differs(y)) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < height && (all || differs(end))) ++end;
        if (!bands.empty() && y - bands.back().end() <= gap)
            bands.back().rows = end - bands.back().top;
        else
            bands.push_back({y, end - y});
        y = end;
    }
    return bands;
}

}  // namespace backend
