/*
 * Swaps an element's image between the pressed and idle values of its Feedback; restore() undoes
 * onPress(), resetting the tint only for variants that set it.
 */
#include "shell/press_feedback.h"

namespace sel {

void TouchElement::onPress() {
  xscale = feedback_.pressedX;
  yscale = feedback_.pressedY;
  if (feedback_.tinted) {
    tint = kGreen;
    alpha = 1;
  }
  if (feedback_.click) app_.rt.playSound(kSndButton);
}

void TouchElement::restore() noexcept {
  xscale = feedback_.idleX;
  yscale = feedback_.idleY;
  if (feedback_.tinted) {
    tint = kWhite;
    alpha = 1;
  }
}

void TouchElement::drawCaption(Canvas& c, FontId font, std::uint32_t color) const {
  c.text(x, y, label(), {font, color, HAlign::Center, VAlign::Middle});
}

}  // namespace sel
