#pragma once
// The fixed-step clock every back end runs the logic by: 60 steps a second whatever the display
// does. The back end hands over the time that passed and runs as many steps as it is told. The
// first call after a start or a pause counts as one step, so the time away is not made up; after
// a stall of more than a few steps the backlog is dropped rather than run in a burst.
namespace sel {

inline constexpr int kFramesPerSecond = 60;

class FrameClock {
 public:
  static constexpr double kStep = 1.0 / kFramesPerSecond;
  static constexpr int kMaxStepsAtOnce = 5;

  // Seconds since the last call (ignored on the first call after reset); the steps to run now.
  [[nodiscard]] int advance(double seconds) noexcept {
    pending_ += fresh_ ? kStep : (seconds > 0 ? seconds : 0);
    fresh_ = false;
    int steps = 0;
    while (pending_ >= kStep && steps < kMaxStepsAtOnce) {
      pending_ -= kStep;
      ++steps;
    }
    if (pending_ > kStep) pending_ = 0;
    return steps;
  }
  // How long until the next step is due, in seconds, counted from the last call.
  [[nodiscard]] double untilNextStep() const noexcept { return fresh_ ? 0 : kStep - pending_; }
  // After a pause: the next call counts as one step.
  void reset() noexcept {
    fresh_ = true;
    pending_ = 0;
  }

 private:
  double pending_ = 0;
  bool fresh_ = true;
};

}  // namespace sel
