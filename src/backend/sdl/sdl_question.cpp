/*
 * Shows a modal yes/no question, or an error with one OK button, in its own SDL window, and turns
 * that window's events into an answer code. The constructor lays out the icon, the wrapped prompt
 * and the buttons in unscaled pixels, paints them into `image_`, and creates a hidden window sized
 * at `scale_` times the image. `draw` repaints the whole image from the hover, press, focus and
 * Space state, and `present` copies it to the window only while the window is shown. `handle` is
 * fed each event for this window and returns 0 until `answer` gives a result, which happens at
 * most once.
 */
#include "backend/sdl/sdl_question.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "backend/common/placement.h"
#include "backend/sdl/sdl_present.h"
#include "backend/sdl/sdl_window_frame.h"
#include "backend/sdl/sdl_x11_keyboard.h"
#include "runtime/constants.h"

namespace sdl {

namespace {

// Layout in pixels.
constexpr int kMargin = 24;
constexpr int kIconSize = 32;
constexpr int kIconGap = 14;
constexpr int kMaxTextWidth = 380;
constexpr int kMinWidth = 260;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 8;
constexpr int kStripPadding = 11;

// Colours.
constexpr rt::Pixel kContentBack = rt::rgb(255, 255, 255);
constexpr rt::Pixel kStripBack = rt::rgb(240, 240, 240);
constexpr rt::Pixel kText = rt::rgb(0, 0, 0);
constexpr rt::Pixel kIconDisc = rt::rgb(30, 100, 200);
constexpr rt::Pixel kErrorDisc = rt::rgb(200, 30, 30);
constexpr rt::Pixel kIconMark = rt::rgb(255, 255, 255);
constexpr rt::Pixel kButtonBorder = rt::rgb(173, 173, 173);
constexpr rt::Pixel kButtonFace = rt::rgb(225, 225, 225);
constexpr rt::Pixel kHotBorder = rt::rgb(0, 120, 215);
constexpr rt::Pixel kHotFace = rt::rgb(229, 241, 251);
constexpr rt::Pixel kPressedBorder = rt::rgb(0, 84, 153);
constexpr rt::Pixel kPressedFace = rt::rgb(204, 228, 247);

const rt::FontSpec kPromptFont{"MS Sans Serif", 9, false};
const rt::FontSpec kMarkFont{"MS Sans Serif", 17, true};

// Clips the box to the surface first, so a box partly or wholly off the surface, or one with zero
// or negative size, writes only the pixels that fall inside.
void fillRect(rt::Surface& s, const TextBox& r, rt::Pixel colour) {
    const int x0 = std::max(0, r.left), y0 = std::max(0, r.top);
    const int x1 = std::min(s.width, r.left + r.width), y1 = std::min(s.height, r.top + r.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) s.at(x, y) = colour;
}

// Draws the four one-pixel edges as thin filled strips, so the clipping of `fillRect` applies to
// the outline too.
void frameRect(rt::Surface& s, const TextBox& r, rt::Pixel colour) {
    fillRect(s, {r.left, r.top, r.width, 1}, colour);
    fillRect(s, {r.left, r.top + r.height - 1, r.width, 1}, colour);
    fillRect(s, {r.left, r.top, 1, r.height}, colour);
    fillRect(s, {r.left + r.width - 1, r.top, 1, r.height}, colour);
}

// Shrinks the box by `by` on every side; `inset(box, 1)` is the ring just inside the outer border.
TextBox inset(const TextBox& r, int by) { return {r.left + by, r.top + by, r.width - 2 * by, r.height - 2 * by}; }

// Half-open bounds: the pixel at `left + width` is outside. A zero-sized box, as `no_` is for an
// error, contains no point.
bool inside(const TextBox& r, int x, int y) {
    return x >= r.left && y >= r.top && x < r.left + r.width && y < r.top + r.height;
}

// Blends per channel with rounding, weighting `a` by `partsOfA / parts`. With 8 of 16 parts,
// channels 200 and 0 give (1600 + 0 + 8) / 16 = 100. Only the three channel bytes are rebuilt; any
// higher bits come out zero.
rt::Pixel mix(rt::Pixel a, rt::Pixel b, int partsOfA, int parts) {
    auto channel = [&](int shift) {
        const int ca = static_cast<int>((a >> shift) & 0xFF), cb = static_cast<int>((b >> shift) & 0xFF);
        return static_cast<rt::Pixel>((ca * partsOfA + cb * (parts - partsOfA) + parts / 2) / parts) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// A disc filling the box, its edge smoothed by 4 x 4 samples per pixel.
void drawDisc(rt::Surface& s, const TextBox& box, rt::Pixel colour) {
    // The centre and radius are taken from the box's middle and width, so a non-square box still
    // gets a round disc.
    const double cx = box.left + box.width / 2.0, cy = box.top + box.height / 2.0, r = box.width / 2.0;
    for (int y = box.top; y < box.top + box.height; ++y)
        for (int x = box.left; x < box.left + box.width; ++x) {
            // Counts how many of the 16 sample points fall in the circle; that count out of 16
            // becomes the colour's weight over the background already in the surface.
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const double dx = x + (sx + 0.5) / 4 - cx, dy = y + (sy + 0.5) / 4 - cy;
                    if (dx * dx + dy * dy <= r * r) ++covered;
                }
            // Pixels outside the surface are skipped, and untouched pixels keep the background.
            if (covered > 0 && x >= 0 && y >= 0 && x < s.width && y < s.height)
                s.at(x, y) = mix(colour, s.at(x, y), covered, 16);
        }
}

}  // namespace

namespace {
// Clamps the scan code into 0 to `SDL_NUM_SCANCODES - 1`, so it can index `heldAtOpen_` without a
// range error.
std::size_t scanCodeOf(const SDL_Event& event) {
    return static_cast<std::size_t>(std::clamp<int>(event.key.keysym.scancode, 0, SDL_NUM_SCANCODES - 1));
}
}  // namespace

// `scale_` is forced to at least 1, which keeps the window sizes and the parent-centring
// arithmetic below from reaching zero.
QuestionDialog::QuestionDialog(FontCache& fonts, const std::string& title, const std::string& prompt,
                               SDL_Window* parent, int scale, DialogKind kind)
    : fonts_(fonts), prompt_(prompt), scale_(std::max(1, scale)), kind_(kind) {
    // Stops the build if SDL ever has more than 512 scan codes.
    static_assert(SDL_NUM_SCANCODES <= 512);
    // Records the keys already down when the dialog opens, so a key still held from the main
    // window cannot answer the question.
    int count = 0;
    const Uint8* keys = SDL_GetKeyboardState(&count);
    for (int code = 0; code < count && code < SDL_NUM_SCANCODES; ++code)
        if (keys[code] != 0) heldAtOpen_.set(static_cast<std::size_t>(code));
    TTF_Font* font = fonts_.open(kPromptFont);
    const auto measure = [&](std::string_view s) { return fonts_.textWidth(font, s); };
    const std::vector<std::string> lines = wrapText(prompt_, kMaxTextWidth, measure);
    int textW = 0;
    for (const std::string& line : lines) textW = std::max(textW, measure(line));
    // `textW` bounds the window width, while `text_` below keeps the full `kMaxTextWidth`.
    textW = std::min(textW, kMaxTextWidth);  // a single word wider than that is clipped
    const int lineH = lineHeight(font);
    const int textH = static_cast<int>(lines.size()) * lineH;

    // The text column starts after the margin, icon and gap: 24 + 32 + 14 = 70.
    const int textLeft = kMargin + kIconSize + kIconGap;
    // The two buttons with their gap and the strip padding on both sides: 2 * 75 + 8 + 2 * 11 =
    // 180, so `kMinWidth` (260) is always the larger of the two.
    const int buttonsW = 2 * kButtonWidth + kButtonGap + 2 * kStripPadding;
    const int width = std::max({kMinWidth, buttonsW, textLeft + textW + kMargin + 6});
    // The content area is tall enough for whichever is taller, the icon or the text, with a margin
    // above and below; the button strip starts right below it.
    const int contentH = kMargin + std::max(kIconSize, textH) + kMargin;
    stripTop_ = contentH;
    const int height = contentH + kButtonHeight + 2 * kStripPadding;

    icon_ = {kMargin, kMargin, kIconSize, kIconSize};
    // A short prompt sits level with the icon's middle.
    text_ = {textLeft, kMargin + std::max(0, (kIconSize - textH) / 2), kMaxTextWidth, textH + 2};  // + descent
    // Buttons are placed from the right edge. At the 260-pixel minimum, `no_` starts at 260 - 11 -
    // 75 = 174 and `yes_` at 174 - 8 - 75 = 91.
    no_ = {width - kStripPadding - kButtonWidth, contentH + kStripPadding, kButtonWidth, kButtonHeight};
    yes_ = {no_.left - kButtonGap - kButtonWidth, no_.top, kButtonWidth, kButtonHeight};
    if (kind_ == DialogKind::Error) {
        // `no_` becomes an empty box, so `buttonAt` can never return `No` for an error dialog.
        yes_ = no_;  // OK alone, at the right
        no_ = {};
    }
    // The image is kept at scale 1; scaling to window size happens only in `present`.
    image_ = rt::Surface(width, height, kContentBack);

    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (parent != nullptr) {
        int px = 0, py = 0, pw = 0, ph = 0;
        SDL_GetWindowPosition(parent, &px, &py);
        SDL_GetWindowSize(parent, &pw, &ph);
        // Centres the scaled window on the parent in screen pixels. With a parent at (100, 100),
        // 800 x 600, and a 260-wide dialog at scale 2, x = 100 + (800 - 520) / 2 = 240.
        x = px + (pw - width * scale_) / 2;
        y = py + (ph - height * scale_) / 2;
    }
    // The window starts hidden so the frame request below reaches the window manager before the
    // first map.
    const Uint32 flags = SDL_WINDOW_HIDDEN | (parent != nullptr ? SDL_WINDOW_SKIP_TASKBAR : 0);
    window_ = SDL_CreateWindow(title.c_str(), x, y, width * scale_, height * scale_, flags);
    // Without a window the dialog stays inert: `id` returns 0, and `show` and `present` do
    // nothing.
    if (window_ == nullptr) return;
    // The question must be answered: its close box would do nothing. An error box closes like OK.
    useFixedFrame(window_, kind_ == DialogKind::Question ? CloseBox::Hidden : CloseBox::Shown);
    if (parent != nullptr) SDL_SetWindowModalFor(window_, parent);  // kept above it; not every system can
    // Paints the image now; `present` skips the copy while the window is hidden, and the SHOWN
    // event later puts it on screen.
    draw();
}

QuestionDialog::~QuestionDialog() {
    // A press still in progress holds the mouse capture, which must be released before the window
    // goes.
    if (pressed_ != Button::None) SDL_CaptureMouse(SDL_FALSE);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
}

std::uint32_t QuestionDialog::id() const { return window_ != nullptr ? SDL_GetWindowID(window_) : 0; }

void QuestionDialog::show() {
    if (window_ == nullptr) return;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    present();
}

QuestionDialog::Button QuestionDialog::buttonAt(int x, int y) const {
    if (inside(yes_, x, y)) return Button::Yes;
    if (inside(no_, x, y)) return Button::No;
    return Button::None;
}

// Returns 0 for no button or once already answered, so `handle` reports an answer at most once. An
// error dialog reports `vbOK` whichever button is passed.
int QuestionDialog::answer(Button button) {
    if (answered_ || button == Button::None) return 0;
    answered_ = true;
    if (kind_ == DialogKind::Error) return rt::vbOK;
    return button == Button::Yes ? rt::vbYes : rt::vbNo;
}

// Returns 0 for every event that does not answer; a nonzero result is the answer code from
// `answer`.
int QuestionDialog::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED: present(); break;
                case SDL_WINDOWEVENT_LEAVE:
                    // Clears the hover highlight when the pointer leaves, redrawing only if
                    // something changed.
                    if (hover_ != Button::None) {
                        hover_ = Button::None;
                        draw();
                    }
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // A key let go before the dialog had the focus answers again at its next press.
                    for (std::size_t code = 0; code < heldAtOpen_.size(); ++code)
                        if (heldAtOpen_.test(code) &&
                            keyCertainlyUp(window_, SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code))))
                            heldAtOpen_.reset(code);
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    if (kind_ == DialogKind::Error) return answer(Button::Yes);
                    break;  // the question must be answered
                default: break;
            }
            return 0;
        // Event coordinates are in window pixels; `unscale` converts them to image pixels before
        // hit testing.
        case SDL_MOUSEMOTION: {
            const Button at =
                buttonAt(backend::unscale(event.motion.x, scale_), backend::unscale(event.motion.y, scale_));
            if (at != hover_) {
                hover_ = at;
                draw();
            }
            return 0;
        }
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT) return 0;
            // A press outside both buttons sets `pressed_` to `None`, so the matching release is
            // ignored.
            pressed_ = buttonAt(backend::unscale(event.button.x, scale_), backend::unscale(event.button.y, scale_));
            if (pressed_ != Button::None) {
                focus_ = pressed_;
                // Capture keeps the release coming to this window even if the pointer leaves it
                // while the button is held.
                SDL_CaptureMouse(SDL_TRUE);
                draw();
            }
            return 0;
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT || pressed_ == Button::None) return 0;
            const Button was = pressed_;
            pressed_ = Button::None;
            SDL_CaptureMouse(SDL_FALSE);
            hover_ = buttonAt(backend::unscale(event.button.x, scale_), backend::unscale(event.button.y, scale_));
            draw();
            // A click counts only when released over the button it pressed.
            return hover_ == was ? answer(was) : 0;
        }
        case SDL_KEYDOWN:
            // An auto-repeat, or a key held since before the dialog opened, answers nothing.
            if (event.key.repeat != 0 || heldAtOpen_.test(scanCodeOf(event))) return 0;
            // Return with either Alt is the full-screen key, never an answer.
            if ((event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) &&
                (event.key.keysym.mod & KMOD_ALT) != 0)
                return 0;
            // An error box takes Return, keypad Enter, Escape or Space as OK on the key's press,
            // ignoring other keys.
            if (kind_ == DialogKind::Error) {
                switch (event.key.keysym.sym) {
                    case SDLK_RETURN:
                    case SDLK_KP_ENTER:
                    case SDLK_ESCAPE:
                    case SDLK_SPACE: return answer(Button::Yes);
                    default: return 0;
                }
            }
            switch (event.key.keysym.sym) {
                case SDLK_y: return answer(Button::Yes);
                case SDLK_n: return answer(Button::No);
                case SDLK_RETURN:
                // Return answers with the focused button; while `focus_` is `None`, `answer`
                // returns 0.
                case SDLK_KP_ENTER: return answer(focus_);
                case SDLK_SPACE:
                    // Space only shows the focused button as pressed; the answer comes when Space
                    // is released.
                    spaceHeld_ = true;
                    draw();
                    return 0;
                case SDLK_TAB:
                case SDLK_LEFT:
                case SDLK_RIGHT:
                case SDLK_UP:
                case SDLK_DOWN:
                    // With only two buttons, Tab and every arrow key simply swap the focus, and a
                    // swap cancels any Space press in progress.
                    focus_ = focus_ == Button::Yes ? Button::No : Button::Yes;
                    spaceHeld_ = false;
                    draw();
                    return 0;
                default: return 0;
            }
        case SDL_KEYUP:
            // The release of a key held at open is consumed and clears its bit; no answer.
            if (heldAtOpen_.test(scanCodeOf(event))) {
                heldAtOpen_.reset(scanCodeOf(event));  // its next press is the player's own
                return 0;
            }
            // Space answers only if its press was seen here after focus last moved.
            if (event.key.keysym.sym == SDLK_SPACE && spaceHeld_) {
                spaceHeld_ = false;
                draw();
                return answer(focus_);
            }
            return 0;
        default: return 0;
    }
}

void QuestionDialog::drawButton(const TextBox& box, const char* text, Button which) {
    // Looks pressed while the mouse button is held and still over it, or while Space is held with
    // it focused; dragging off a pressed button shows it unpressed.
    const bool pressed = (pressed_ == which && hover_ == which) || (spaceHeld_ && focus_ == which);
    // The hover highlight appears only when no mouse press is in progress.
    const bool hot = hover_ == which && pressed_ == Button::None;
    const rt::Pixel face = pressed ? kPressedFace : hot ? kHotFace : kButtonFace;
    const rt::Pixel border = pressed ? kPressedBorder : (hot || focus_ == which) ? kHotBorder : kButtonBorder;
    fillRect(image_, box, face);
    frameRect(image_, box, border);
    // The focused button gets a second border ring, one pixel in.
    if (focus_ == which) frameRect(image_, inset(box, 1), border);  // the default (focused) button
    TTF_Font* font = fonts_.open(kPromptFont);
    const int lineH = lineHeight(font);
    // Centres the label vertically in the button: `(23 - lineH) / 2` from its top.
    fonts_.drawText(image_, font, {box.left, box.top + (box.height - lineH) / 2, box.width, lineH + 1}, text, kText,
                    Align::Centre);
}

void QuestionDialog::draw() {
    // Repaints the entire image each time, so no leftover from the previous state stays on it.
    fillRect(image_, {0, 0, image_.width, stripTop_}, kContentBack);
    fillRect(image_, {0, stripTop_, image_.width, image_.height - stripTop_}, kStripBack);

    const bool error = kind_ == DialogKind::Error;
    // A red disc with an X marks an error, a blue disc with a question mark a question.
    drawDisc(image_, icon_, error ? kErrorDisc : kIconDisc);
    TTF_Font* markFont = fonts_.open(kMarkFont);
    const int markH = lineHeight(markFont);
    fonts_.drawText(image_, markFont, {icon_.left, icon_.top + (icon_.height - markH) / 2, icon_.width, markH + 1},
                    error ? "X" : "?", kIconMark, Align::Centre);

    fonts_.drawText(image_, fonts_.open(kPromptFont), text_, prompt_, kText, Align::Left);
    if (error) {
        drawButton(yes_, "OK", Button::Yes);
    } else {
        drawButton(yes_, "Yes", Button::Yes);
        drawButton(no_, "No", Button::No);
    }
    present();
}

void QuestionDialog::present() {
    // Copies only while the window is shown; a hidden window gets its image when SHOWN or EXPOSED
    // arrives.
    if (window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0)
        presentImage(window_, image_, scale_);
}

}  // namespace sdl
