#pragma once
// How touch elements answer the pointer. Press: the pressed scale, and for some variants the
// green tint and a click. Release anywhere: the idle scale and no tint. A release over the
// element runs its action as well as the restore. Only the image changes; captions keep size.
#include "shell/app.h"

namespace sel {

struct Feedback {
  float idleX, idleY;
  float pressedX, pressedY;
  bool tinted;
  bool click;
};

inline constexpr Feedback kFeedbackGrow{1, 1, 1.2f, 1.2f, false, false};
inline constexpr Feedback kFeedbackGrowAndClick{1, 1, 1.2f, 1.2f, false, true};
inline constexpr Feedback kFeedbackMbtiBox{1.5f, 1.5f, 1.6f, 1.6f, true, false};
inline constexpr Feedback kFeedbackTemperamentTile{1.5f, 1.32f, 1.6f, 1.6f, true, false};
inline constexpr Feedback kFeedbackKokologyAnswer{1, 1, 1.1f, 1.1f, true, false};

// Base of every element with press feedback; it starts at its idle scale.
class TouchElement : public AppElement {
 public:
  TouchElement(std::string_view className, App& app, const Feedback& fb)
      : AppElement(className, app), feedback_(fb) {
    restore();
  }
  void onPress() override;
  void onReleaseAnywhere() override { restore(); }
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::button(); }

 protected:
  void restore() noexcept;
  // The caption in white, centred on the element, at its own size whatever the scale.
  void drawCaption(Canvas& c, FontId font, std::uint32_t color = kWhite) const;

 private:
  const Feedback& feedback_;
};

// The one variant without a press: an image animated at half an image frame per frame.
inline constexpr float kControlImageSpeed = 0.5f;

}  // namespace sel
