/*
 * A display-less back-end that a test script drives: its key, mouse, close and expose calls post
 * events, and the program reads them back through pollEvent. Time is the counter now_, which moves
 * on by msPerPump at each new pump, by msPerPresent at each present, and jumps forward in
 * waitForEvent. Events set for a later time wait in scheduled_, read from its first entry, and
 * move to pending_ once now_ reaches them. Presents copy frames into each window's display image
 * and count pixels and stale frames. The test looks and acts through onPump, onPresent and
 * onError, and scripted answers reply to questions.
 */
#include "backend/headless/headless_backend.h"

#include <cmath>

namespace headless {

using rt::Event;
using rt::EventType;

void HeadlessBackend::keyDown(rt::WindowId w, int vk, bool repeat) {
    Event e{EventType::KeyDown, w};
    e.key = vk;
    e.repeat = repeat;
    post(e);
}

void HeadlessBackend::keyUp(rt::WindowId w, int vk) {
    Event e{EventType::KeyUp, w};
    e.key = vk;
    post(e);
}

void HeadlessBackend::mouseDown(rt::WindowId w, int x, int y, int button) {
    Event e{EventType::MouseDown, w};
    e.x = x;
    e.y = y;
    e.button = button;
    post(e);
}

void HeadlessBackend::mouseUp(rt::WindowId w, int x, int y, int button) {
    Event e{EventType::MouseUp, w};
    e.x = x;
    e.y = y;
    e.button = button;
    post(e);
}

void HeadlessBackend::close(rt::WindowId w) { post(Event{EventType::Close, w}); }

const WindowState* HeadlessBackend::window(rt::WindowId w) const {
    const auto it = windows_.find(w);
    return it == windows_.end() ? nullptr : &it->second;
}

double HeadlessBackend::secondsSinceMidnight() {
    // Wall time is the base plus simulated milliseconds, wrapped at a day: a base of 86,399.5 s
    // and now_ of 1,000 ms give 0.5.
    return std::fmod(timeOfDayBase_ + static_cast<double>(now_) / 1000.0, 86400.0);
}

rt::WindowId HeadlessBackend::createWindow(const rt::WindowSpec& layout) {
    const rt::WindowId id = nextWindow_++;
    // Windows and questions draw ids from the same nextWindow_ counter.
    WindowState& window = windows_[id] = WindowState{};
    window.caption = layout.caption;
    window.width = layout.clientWidth;
    window.height = layout.clientHeight;
    return id;
}

// operator[] makes an entry for an unknown id, whereas setFullScreen and fullScreen look it up and
// ignore ids they do not know.
void HeadlessBackend::showWindow(rt::WindowId id) { windows_[id].shown = true; }

void HeadlessBackend::destroyWindow(rt::WindowId id) {
    windows_[id].destroyed = true;
    windows_[id].shown = false;
}

void HeadlessBackend::setCaption(rt::WindowId id, const std::string& caption) { windows_[id].caption = caption; }

void HeadlessBackend::setFullScreen(rt::WindowId id, bool on) {
    if (const auto it = windows_.find(id); it != windows_.end()) it->second.fullScreen = on;
}

bool HeadlessBackend::fullScreen(rt::WindowId id) {
    const auto it = windows_.find(id);
    return it != windows_.end() && it->second.fullScreen;
}

void HeadlessBackend::expose(rt::WindowId w) {
    // The display is filled with a fixed colour, so only a later present brings the frame back.
    // The Expose event is posted even for an unknown window.
    if (const auto it = windows_.find(w); it != windows_.end()) it->second.display.fill(rt::rgb(0x12, 0x34, 0x56));
    post(rt::Event{rt::EventType::Expose, w});
}

bool HeadlessBackend::present(rt::WindowId id, const rt::Surface& screen, const rt::FrameChanges& changes) {
    // The clock moves on before the failure check, so a failed present still costs time.
    now_ += msPerPresent;
    if (presentsFail) return false;
    WindowState& window = windows_[id];
    ++window.presents;
    if (changes.whole) {
        window.display = screen;
        window.pixelsSent += screen.pixels.size();
    } else {
        for (const rt::Rect& part : changes.parts) {
            rt::blit(window.display, part.left, part.top, part.width, part.height, screen, part.left, part.top,
                     rt::SRCCOPY);
            // Each part counts width times height, in 64 bits so that large totals cannot
            // overflow.
            window.pixelsSent += static_cast<std::uint64_t>(part.width) * static_cast<std::uint64_t>(part.height);
        }
    }
    // Counts presents that leave the display unlike the frame, such as parts that miss a changed
    // area.
    if (window.display.pixels != screen.pixels) ++window.staleFrames;
    if (onPresent) onPresent(id, screen);
    return true;
}

void HeadlessBackend::releaseScheduled() {
    while (!scheduled_.empty() && scheduled_.begin()->first <= now_) {
        pending_.push_back(scheduled_.begin()->second);
        scheduled_.erase(scheduled_.begin());
    }
}

bool HeadlessBackend::pollEvent(Event& out) {
    // A pump is a run of calls ending in false. Only its first call moves time and calls onPump,
    // so draining five events costs one msPerPump.
    if (!midPump_) {
        // A new pump: time moves on, then the test may look and act.
        midPump_ = true;
        ++pumps_;
        now_ += msPerPump;
        if (onPump) onPump();
        releaseScheduled();
    }
    if (pending_.empty()) {
        midPump_ = false;
        return false;
    }
    out = pending_.front();
    pending_.erase(pending_.begin());
    return true;
}

void HeadlessBackend::waitForEvent(std::uint64_t untilMs) {
    // With events already waiting, time stays put.
    if (!pending_.empty()) return;
    std::uint64_t next = untilMs;
    if (!scheduled_.empty()) next = std::min(next, scheduled_.begin()->first);
    if (next == rt::kWaitForever) {
        // Give the test one more look: it may post what the program is waiting for.
        if (onPump) onPump();
        if (!pending_.empty()) return;
        throw Stalled("the program waits for input that the script never gives");
    }
    // Time only moves forward, to the earlier of untilMs and the first scheduled event.
    if (next > now_) now_ = next;
    releaseScheduled();
}

rt::WindowId HeadlessBackend::openQuestion(const std::string& title, const std::string& prompt) {
    questions_.push_back({title, prompt});
    // The question is recorded before the check, so the test can see it even when this throws.
    if (answers_.empty()) throw Stalled("a question was asked that the script does not answer: " + prompt);
    const rt::WindowId id = nextWindow_++;
    WindowState& question = windows_[id] = WindowState{};
    question.caption = title;
    question.shown = true;
    Event answer{EventType::DialogAnswer, id};
    answer.answer = answers_.front().answer;
    const std::uint64_t afterMs = answers_.front().afterMs;
    answers_.erase(answers_.begin());
    // An answer with no delay is posted at once; otherwise it is scheduled that many milliseconds
    // after now_.
    if (afterMs == 0)
        post(answer);
    else
        postAt(now_ + afterMs, answer);
    return id;
}

void HeadlessBackend::closeQuestion(rt::WindowId id) { destroyWindow(id); }

void HeadlessBackend::questionKey(rt::WindowId question, int key, bool down) {
    rt::Event event{down ? rt::EventType::KeyDown : rt::EventType::KeyUp, question};
    event.key = key;
    // Keys sent to a question are kept for the test to read, not posted as events.
    questionKeys_.push_back(event);
}

void HeadlessBackend::drawLabelText(rt::Surface&, const rt::LabelText&) {
    // No fonts here: a label shows as its background. Its text is read from the label itself.
}

void HeadlessBackend::showError(const std::string& title, const std::string& text) {
    errors_.push_back(text);
    lastErrorTitle_ = title;
    if (onError) onError();
}

}  // namespace headless
