#pragma once
// The main window without a screen: events come from the test or from a timed list, in order.
#include <cstdint>
#include <deque>
#include <string>

#include "platform/ZelClock.h"
#include "platform/ZelWindow.h"

namespace zel {

class THeadlessWindow final : public IWindow {
public:
    // With a fake clock, timed events fall due on it, and a loop that has nothing to do but wait
    // for a timed event moves the clock on to that event's time. Without one, on the program's clock.
    explicit THeadlessWindow(TFakeClock* clock = nullptr) : clock_(clock) {}

    bool Create(const std::string& Caption, int Width, int Height, std::string& ErrorText) override;
    void SetCaption(const std::string& Caption) override { caption_ = Caption; }
    std::string Caption() const override { return caption_; }
    void SetStyle(TWindowStyle Style, int Left, int Top) override;
    TWindowStyle Style() const override { return style_; }
    void Show() override;
    void Hide() override { visible_ = false; }
    void Minimise() override { minimised_ = true; }
    bool Visible() const override { return visible_; }
    void ShowSystemCursor(bool Show) override { cursorShown_ = Show; }
    TWindowRect ClientRect() const override;
    void SetIdle(bool On) override { idle_ = On; }
    bool IdleOn() const override { return idle_; }
    void Post(int Code) override;
    // Passes until Terminate; it also ends when no event can come any more (the idle handler is
    // off and nothing is queued) or after MaxPasses passes (0: no limit).
    void Run(IWindowEvents& Events) override;
    // Nothing to fetch: the queued events stay for the next pass. Counted for tests.
    void PumpEvents() override { ++pumps_; }
    void Terminate() override { terminated_ = true; }
    bool Terminated() const override { return terminated_; }

    // An event delivered at the next pass, after those queued before it.
    void Push(const TWindowEvent& e) { queue_.push_back(e); }
    // An event delivered at the first pass whose tick is at or after At; timed events keep the
    // order of their times, and of their scheduling for equal times.
    void Schedule(std::uint32_t At, const TWindowEvent& e);
    // One pass: queued events, due timed events, then one idle call while the idle handler is on.
    void Pass(IWindowEvents& Events);

    bool Minimised() const { return minimised_; }
    bool CursorShown() const { return cursorShown_; }
    std::uint32_t Passes() const { return passes_; }
    std::uint32_t Pumps() const { return pumps_; }
    // Events queued and not handled yet.
    std::size_t Queued() const { return queue_.size(); }
    std::uint32_t MaxPasses = 0;

private:
    struct TTimed {
        std::uint32_t At;
        TWindowEvent Event;
    };

    TFakeClock* clock_;
    std::string caption_;
    int width_ = 0;
    int height_ = 0;
    int left_ = 0;
    int top_ = 0;
    TWindowStyle style_ = TWindowStyle::Windowed;
    bool visible_ = false;
    bool minimised_ = false;
    bool cursorShown_ = true;
    bool idle_ = false;
    bool terminated_ = false;
    std::uint32_t passes_ = 0;
    std::uint32_t pumps_ = 0;
    std::deque<TWindowEvent> queue_;
    std::deque<TTimed> timed_;
};

}  // namespace zel
