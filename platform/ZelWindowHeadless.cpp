/*
 * Simulates the window in memory: calls only change fields, and events come from queue_, in order
 * of arrival, and timed_, sorted by tick. Run repeats Pass until it is terminated, runs out of
 * events or reaches MaxPasses.
 */
#include "platform/ZelWindowHeadless.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace zel {

bool THeadlessWindow::Create(const std::string& Caption, int Width, int Height, std::string& ErrorText) {
    ErrorText.clear();
    caption_ = Caption;
    width_ = Width;
    height_ = Height;
    return true;
}

void THeadlessWindow::SetStyle(TWindowStyle Style, int Left, int Top) {
    style_ = Style;
    // Full screen leaves the stored corner alone, so ClientRect finds it again if the style is
    // read as windowed.
    if (Style == TWindowStyle::Windowed) {
        left_ = Left;
        top_ = Top;
    }
}

void THeadlessWindow::Show() {
    visible_ = true;
    minimised_ = false;
}

TWindowRect THeadlessWindow::ClientRect() const {
    if (style_ == TWindowStyle::FullScreen) return {0, 0, width_, height_};
    return {left_, top_, left_ + width_, top_ + height_};
}

void THeadlessWindow::Post(int Code) {
    TWindowEvent m;
    m.Kind = TWindowEventKind::Message;
    m.Code = Code;
    queue_.push_back(m);
}

void THeadlessWindow::Schedule(std::uint32_t At, const TWindowEvent& e) {
    // upper_bound stops after entries of equal time: with 10, 20, 20, 30 waiting, a new 20 goes
    // just before 30.
    const auto pos = std::upper_bound(timed_.begin(), timed_.end(), At,
                                      [](std::uint32_t at, const TTimed& t) { return at < t.At; });
    timed_.insert(pos, TTimed{At, e});
}

void THeadlessWindow::Pass(IWindowEvents& Events) {
    ++passes_;
    // Events queued while these run wait for the next pass.
    for (std::size_t n = queue_.size(); n > 0 && !terminated_; --n) {
        const TWindowEvent e = queue_.front();
        queue_.pop_front();
        DeliverWindowEvent(Events, e);
    }
    // Timed events fall due on the clock that Run moves on.
    const std::uint32_t now = clock_ ? clock_->TickCount() : GetTickCount();
    // The front is looked at afresh each turn, so an event that a handler schedules at or before
    // now still runs in this pass, unlike a queued one.
    while (!terminated_ && !timed_.empty() && timed_.front().At <= now) {
        const TWindowEvent e = timed_.front().Event;
        timed_.pop_front();
        DeliverWindowEvent(Events, e);
    }
    if (idle_ && !terminated_) Events.Idle();
}

void THeadlessWindow::Run(IWindowEvents& Events) {
    while (!terminated_) {
        // passes_ counts from construction and includes direct calls of Pass, so a second Run gets
        // only what is left of the limit.
        if (MaxPasses != 0 && passes_ >= MaxPasses) return;
        if (!idle_ && queue_.empty()) {
            if (timed_.empty()) return;
            const std::uint32_t next = timed_.front().At;
            if (clock_) {
                if (clock_->TickCount() < next) clock_->SetTick(next);
            } else {
                while (GetTickCount() < next) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        Pass(Events);
    }
}

}  // namespace zel
