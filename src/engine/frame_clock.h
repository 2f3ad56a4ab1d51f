#pragma once
// The fixed-step clock every back end runs the logic by: 60 steps a second whatever the display
// does. The back end hands over the time that passed and is told how many steps have come due;
// it runs those in which something can change and counts the others (engine/rest.h). The first
// call after a start or a pause counts as one step, so the time away is not made up.
//
// An input that comes between two steps need not wait for the next one: stepEarly() lets the
// next step run at once, and the clock then owes one step less, so the one after it comes at
// its usual time. The logic is never more than one step ahead of the clock, and never behind it
// but for a stall.
namespace sel {

inline constexpr int kFramesPerSecond = 60;

class FrameClock {
 public:
  static constexpr double kStep = 1.0 / kFramesPerSecond;
  // After a stall, at most this many steps in which something changes are run at once.
  static constexpr int kMaxStepsAtOnce = 5;
  // Steps counted in one call at most (over a year asleep): the count stays an int.
  static constexpr int kMaxStepsCounted = 1 << 30;

  // Seconds since the last call (ignored on the first call after reset); the steps due now.
  [[nodiscard]] int advance(double seconds) noexcept {
    pending_ += fresh_ ? kStep : (seconds > 0 ? seconds : 0);
    fresh_ = false;
    if (pending_ < kStep) return 0;
    const double whole = pending_ / kStep;
    if (whole >= kMaxStepsCounted) {
      pending_ = 0;
      return kMaxStepsCounted;
    }
    int steps = static_cast<int>(whole);
    pending_ -= steps * kStep;
    // What is left is a fraction of a step; rounding must not leave a whole one owed.
    while (pending_ >= kStep) {
      pending_ -= kStep;
      ++steps;
    }
    if (pending_ < 0) pending_ = 0;
    return steps;
  }
  // Whether the next step may run now, ahead of its time; if so, it is counted as run.
  [[nodiscard]] bool stepEarly() noexcept {
    if (fresh_ || pending_ < 0) return false;
    pending_ -= kStep;
    return true;
  }
  // How long until the next step is due, in seconds, counted from the last call.
  [[nodiscard]] double untilNextStep() const noexcept { return fresh_ ? 0 : kStep - pending_; }
  // How long until a step may run early again, counted from the last call.
  [[nodiscard]] double untilEarlyStep() const noexcept { return pending_ < 0 ? -pending_ : 0; }
  // After a pause: the next call counts as one step.
  void reset() noexcept {
    fresh_ = true;
    pending_ = 0;
  }

 private:
  double pending_ = 0;  // time counted but not yet stepped; below 0 after an early step
  bool fresh_ = true;
};

}  // namespace sel
