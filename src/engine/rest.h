#pragma once
// Rest: the loop wakes only when something on screen is due to change. The runtime answers how
// many steps from now the first one is at which anything can differ (Runtime::stepsUntilChange);
// a back end sleeps until then or until input comes, and on waking counts the steps it slept
// through at once (Runtime::skipSteps), so that the frame count, every animation and every timer
// stand where stepping every frame would have put them. The rules of "due" live here and in the
// runtime's rest section, nowhere else:
//   due at the next step   a screen change or a dialog answer pending, an element spawned or one
//                          whose every-frame handler still has work, a key held (its key down
//                          repeats), a deliverer with something to hand over (an ad event)
//   due later              each animated image's next change of frame, or its end
//   never                  anything else: only input can change the picture
#include <algorithm>
#include <optional>

#include "engine/frame_clock.h"

namespace sel {

class Element;

// Steps from now until something is due (1: the very next step); nothing when nothing is.
using Due = std::optional<int>;

[[nodiscard]] inline Due sooner(Due a, Due b) noexcept {
  if (!a) return b;
  if (!b) return a;
  return std::min(*a, *b);
}

// How far ahead an animation is looked at. An image slower than this still wakes the loop once
// in so many steps, which costs nothing worth counting.
inline constexpr int kAnimationHorizon = 1 << 16;

// The step at which an element's image shows another frame or passes its last one, found by the
// same float additions the animation makes.
[[nodiscard]] Due animationDue(const Element& e) noexcept;

// Runs `steps` steps: those in which nothing can change are counted at once with `skip(n)`, the
// others run in full with `step()`; `due()` is asked again after each. No more than `maxFull`
// run in full: after a stall a real-time loop lets the rest of the backlog go, as it did when
// every step ran (FrameClock::kMaxStepsAtOnce). Returns how many ran in full.
template <typename DueFn, typename SkipFn, typename StepFn>
int runDueSteps(int steps, DueFn&& due, SkipFn&& skip, StepFn&& step, int maxFull = FrameClock::kMaxStepsAtOnce) {
  int full = 0;
  while (steps > 0 && full < maxFull) {
    const Due d = due();
    const int idle = std::min(d ? *d - 1 : steps, steps);
    if (idle > 0) {
      skip(idle);
      steps -= idle;
      continue;
    }
    step();
    ++full;
    --steps;
  }
  return full;
}

}  // namespace sel
