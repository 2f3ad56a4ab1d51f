#pragma once
// Small controls that move between screens, and the decorative eye.
#include "shell/press_feedback.h"

namespace sel {

class MenuButton final : public TouchElement {
 public:
  explicit MenuButton(App& app);
  void onReleaseOver() override;
  void drawOverlay(Canvas& c) const override;
};

// An animated control without press feedback.
class AnimatedControl : public AppElement {
 public:
  AnimatedControl(std::string_view className, App& app, std::string_view spriteName);
};

class NextArrow final : public AnimatedControl {
 public:
  explicit NextArrow(App& app) : AnimatedControl("NextArrow", app, "spr_arrow_next") {}
  void onReleaseOver() override { app_.rt.goToNextScreen(); }
};

class BackArrow final : public AnimatedControl {
 public:
  explicit BackArrow(App& app) : AnimatedControl("BackArrow", app, "spr_arrow_back") {}
  void onReleaseOver() override { app_.rt.goToPreviousScreen(); }
};

class DetailLabelButton final : public AnimatedControl {
 public:
  explicit DetailLabelButton(App& app);
  void onReleaseOver() override { app_.rt.goToNextScreen(); }
  void drawMain(Canvas& c) const override;
};

class DetailButton final : public AnimatedControl {
 public:
  explicit DetailButton(App& app);
  void onReleaseOver() override;
  void drawMain(Canvas& c) const override;

 private:
  const SpriteInfo* character_;  // the temperament characters, looked up once
};

// Frame of the temperament character for a result, or -1 when `hasil` is no temperament.
[[nodiscard]] int temperamentCharacterFrame(std::string_view hasil) noexcept;
inline constexpr float kCharacterAboveDetail = 300;

class EyeDecoration final : public AppElement {
 public:
  explicit EyeDecoration(App& app);
};

// The first screen's animation; it moves on by itself once its last image has been shown.
class SplashImage final : public AppElement {
 public:
  explicit SplashImage(App& app);
  void onAnimationEnd() override;
};

// A still picture that only decorates its screen.
class Picture final : public Element {
 public:
  Picture(std::string_view spriteName, int frame, float scale);
};

// A full-screen image behind a screen's other elements.
class Background final : public Element {
 public:
  explicit Background(std::string_view spriteName);
};

}  // namespace sel
