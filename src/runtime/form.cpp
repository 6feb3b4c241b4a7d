#include "runtime/form.h"

#include <cstdint>
#include <cstring>

#include "runtime/runtime.h"

namespace rt {

Form::Form(Runtime& runtime, FormLayout layout)
    : runtime_(runtime),
      layout_(std::move(layout)),
      caption_(layout_.caption),
      image_(layout_.clientWidth, layout_.clientHeight, layout_.back),
      // A window that is never shown needs no screen image.
      screen_(layout_.visibleWindow ? Surface(layout_.clientWidth, layout_.clientHeight, layout_.back) : Surface()) {
    runtime_.registerForm(this);
}

Form::~Form() {
    destroyWindow();
    if (Runtime::exists()) runtime_.unregisterForm(this);
}

void Form::Load() {
    if (loaded_) return;
    // The window and every control start from the stored layout, then the load handler runs.
    caption_ = layout_.caption;
    image_.fill(layout_.back);
    drawnSinceClear_.clear();
    staleScreen_.addAll();  // the screen of an earlier load, or of none
    displayLost_ = true;    // a new window
    for (Label* label : labels_) label->reset();
    const std::uint64_t now = runtime_.backend().monotonicMs();
    for (PictureBox* picture : pictures_) {
        picture->reset();
        picture->attach();
    }
    for (Timer* timer : timers_) timer->reset(now);
    if (layout_.visibleWindow) {
        window_ = runtime_.backend().createWindow({caption_, layout_.clientWidth, layout_.clientHeight});
        if (window_ == 0) raiseWindowCallFailed("cannot create the window " + layout_.name);
    }
    handle_ = runtime_.surfaces().add(&image_, [this](const Rect& part) { imageDrawn(part); });
    loaded_ = true;
    invalidate();
    Form_Load();
}

void Form::Show() {
    Load();
    if (!loaded_ || shown_ || window_ == 0) return;    // the load handler may have unloaded it
    const bool full = runtime_.windowsInFullScreen();  // as the others are
    shown_ = true;
    present();
    if (full) runtime_.backend().setFullScreen(window_, true);
    runtime_.backend().showWindow(window_);
}

void Form::Unload(int mode) {
    if (!loaded_) return;
    Integer cancel = 0;
    Form_QueryUnload(cancel, mode);
    if (cancel != 0 || !loaded_) return;
    Form_Unload(cancel);
    if (cancel != 0 || !loaded_) return;
    destroyWindow();
}

void Form::destroyWindow() {
    if (!loaded_) return;
    loaded_ = false;
    if (shown_ && window_ != 0 && Runtime::exists()) runtime_.noteScreenOf(window_);
    shown_ = false;
    if (Runtime::exists()) {
        runtime_.surfaces().remove(handle_);
        for (PictureBox* picture : pictures_) {
            runtime_.releaseCapture(picture);
            picture->detach();
        }
        if (window_ != 0) runtime_.backend().destroyWindow(window_);
    }
    window_ = 0;
    // The handle stays as it was: a blit to it after the unload finds no surface and draws nothing.
}

// Only what was drawn since the last clear is filled: the rest of the image holds the back colour still.
void Form::Cls() {
    if (!loaded_) return;
    if (drawnSinceClear_.all()) {
        image_.fill(layout_.back);
        staleScreen_.addAll();
    } else {
        for (const Rect& part : drawnSinceClear_.rects()) {
            image_.fill(part, layout_.back);
            staleScreen_.add(part);
        }
    }
    drawnSinceClear_.clear();
    invalidate();
}

void Form::imageDrawn(const Rect& part) {
    drawnSinceClear_.add(part);
    staleScreen_.add(part);
}

void Form::screenStale(std::int64_t left, std::int64_t top, int width, int height) {
    staleScreen_.add(Rect::clipped(left, top, width, height, layout_.clientWidth, layout_.clientHeight));
}

void Form::Refresh() {
    if (loaded_) present();
}

void Form::setCaption(const std::string& caption) {
    caption_ = caption;
    if (loaded_ && window_ != 0) runtime_.backend().setCaption(window_, caption_);
}

PictureBox* Form::pictureAt(int x, int y) const {
    for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it)
        if ((*it)->Visible() && (*it)->contains(x, y)) return *it;
    return nullptr;
}

void Form::invalidate(const Rect& part) {
    const Rect r =
        Rect::clipped(part.left, part.top, part.width, part.height, layout_.clientWidth, layout_.clientHeight);
    staleScreen_.add(r);
    if (wholeDirty_ || r.empty()) return;
    // Past a handful of parts, one repaint of the whole window costs less than keeping count.
    constexpr std::size_t kMaxParts = 8;
    if (dirtyParts_.size() == kMaxParts) {
        invalidate();
        return;
    }
    dirtyParts_.push_back(r);
}

void Form::compose(Surface& target, int x0, int y0) const {
    if (x0 == 0 && y0 == 0 && target.width == image_.width && target.height == image_.height)
        target.pixels = image_.pixels;
    else
        blit(target, 0, 0, target.width, target.height, image_, x0, y0, SRCCOPY);
    // Labels are drawn on the image; picture controls are windows of their own, above both.
    for (const Label* label : labels_) label->compose(target, runtime_.backend(), -x0, -y0);
    for (const PictureBox* picture : pictures_) picture->compose(target, -x0, -y0);
}

bool Form::controlsOver(const Rect& part) const {
    for (const Label* label : labels_) {
        const LabelLayout& at = label->layout();
        if (label->Visible() && overlap(part, {at.left, at.top, at.width, at.height})) return true;
    }
    for (const PictureBox* picture : pictures_) {
        if (!picture->Visible()) continue;
        const Rect at = Rect::clipped(picture->Left().wide(), picture->Top().wide(), picture->image().width,
                                      picture->image().height, layout_.clientWidth, layout_.clientHeight);
        if (overlap(part, at)) return true;
    }
    return false;
}

namespace {

// Whether two rows of pixels differ, compared 32 bytes at a time in 64-bit words, without a branch
// between them (a library's memcmp goes byte by byte on some platforms).
bool rowsDiffer(const Pixel* a, const Pixel* b, int count) {
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        std::uint64_t wa[4], wb[4];
        std::memcpy(wa, a + x, sizeof wa);
        std::memcpy(wb, b + x, sizeof wb);
        if (((wa[0] ^ wb[0]) | (wa[1] ^ wb[1]) | (wa[2] ^ wb[2]) | (wa[3] ^ wb[3])) != 0) return true;
    }
    for (; x < count; ++x)
        if (a[x] != b[x]) return true;
    return false;
}

}  // namespace

void Form::composePart(const Rect& wanted, std::vector<Rect>& changed) {
    const Rect part =
        Rect::clipped(wanted.left, wanted.top, wanted.width, wanted.height, layout_.clientWidth, layout_.clientHeight);
    if (part.empty()) return;
    // Where no control shows, the screen is the image: compared with it straight away.
    const Surface* from = &image_;
    int fromLeft = part.left, fromTop = part.top;
    if (controlsOver(part)) {
        scratch_.width = part.width;
        scratch_.height = part.height;
        scratch_.pixels.resize(static_cast<std::size_t>(part.width) * static_cast<std::size_t>(part.height));
        compose(scratch_, part.left, part.top);
        from = &scratch_;
        fromLeft = fromTop = 0;
    }
    // Rows that differ are copied, and reported in bands of consecutive rows.
    const std::size_t bytes = static_cast<std::size_t>(part.width) * sizeof(Pixel);
    int bandTop = -1;
    for (int y = part.top; y <= part.top + part.height; ++y) {
        bool differs = false;
        if (y < part.top + part.height) {
            const Pixel* next = &from->at(fromLeft, fromTop + (y - part.top));
            Pixel* shown = &screen_.at(part.left, y);
            differs = rowsDiffer(shown, next, part.width);
            if (differs) std::memcpy(shown, next, bytes);
        }
        if (differs && bandTop < 0) bandTop = y;
        if (!differs && bandTop >= 0) {
            changed.push_back({part.left, bandTop, part.width, y - bandTop});
            bandTop = -1;
        }
    }
}

void Form::showScreen(FrameChanges& changes) {
    changes.whole = displayLost_;
    if (changes.whole) changes.parts.clear();
    // Each piece costs a display a call of its own, some hundreds of pixels' worth.
    constexpr std::int64_t kJoinSlack = 512;
    joinParts(changes.parts, kJoinSlack);
    displayLost_ = false;
    const bool shown = runtime_.backend().present(window_, screen_, changes);
    if (!shown) displayLost_ = true;  // what the window shows is not known: all of it next time
    runtime_.frameShown(shown);
}

void Form::present() {
    wholeDirty_ = false;
    dirtyParts_.clear();
    if (!loaded_ || window_ == 0) return;
    changes_.parts.clear();
    if (staleScreen_.all()) {
        composePart(whole(), changes_.parts);
    } else {
        for (const Rect& part : staleScreen_.rects()) composePart(part, changes_.parts);
    }
    staleScreen_.clear();
    showScreen(changes_);
}

void Form::repaint() {
    if (wholeDirty_) {
        present();
        return;
    }
    if (!loaded_ || window_ == 0 || dirtyParts_.empty()) {
        dirtyParts_.clear();
        return;
    }
    // The rest of the screen stays as it was shown, stale parts and all, until the whole is brought up to date.
    changes_.parts.clear();
    for (const Rect& part : dirtyParts_) composePart(part, changes_.parts);
    dirtyParts_.clear();
    showScreen(changes_);
}

}  // namespace rt
