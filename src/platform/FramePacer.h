#pragma once

// Keeps frames at least one display interval apart, whatever the present does: a present that
// waits for the display leaves nothing to wait, one that returns at once (a software renderer
// that reports vsync, a hidden window) is held back by the game, and a frame that took longer
// than the interval goes at once. Times are in seconds on any steady clock.
class FramePacer {
public:
    explicit FramePacer(double interval) : interval_(interval > 0.0 ? interval : DefaultInterval) {}

    // The interval of a display of `hertz` refreshes a second (60 where the display does not say).
    static double IntervalOf(int hertz) { return hertz > 0 ? 1.0 / hertz : DefaultInterval; }
    void SetInterval(double interval) { interval_ = interval > 0.0 ? interval : DefaultInterval; }
    double Interval() const { return interval_; }

    // How long to wait at `now` before the next frame may begin: what is left of the interval
    // since the last frame began, 0 before the first.
    double WaitBefore(double now) const {
        if (!started_) return 0.0;
        const double left = last_ + interval_ - now;
        return left > 0.0 ? left : 0.0;
    }
    // A frame begins at `now` (after its wait).
    void FrameBegins(double now) {
        last_ = now;
        started_ = true;
    }

    // Waits (with `sleep(seconds)`) until the next frame may begin, reading the time with
    // `now()`, and begins it; returns the time it began. A sleep that ends early is slept again.
    // After a frame held back (drawn in part and not shown, while what it shows is still being
    // made) the next goes at once: the display was given nothing, and the frame after the one
    // shown at last is still kept an interval from it. A frame that shows nothing new (an idle
    // screen) is not held back, and is paced like any other.
    template <class Now, class Sleep>
    double Pace(Now&& now, Sleep&& sleep, bool lastHeldBack = false) {
        double time = now();
        for (double wait = lastHeldBack ? 0.0 : WaitBefore(time); wait > 0.0; wait = WaitBefore(time)) {
            sleep(wait);
            time = now();
        }
        FrameBegins(time);
        return time;
    }

private:
    static constexpr double DefaultInterval = 1.0 / 60.0;
    double interval_;
    double last_ = 0.0;
    bool started_ = false;
};
