#pragma once
// Small controls that move between screens, and the decorative eye.
#include <functional>

#include "shell/press_feedback.h"

namespace sel {

// Opens the meaning page of the result in `hasil`.
void openMeaningPage(App& app);

// The names of the controls that are pictures, or whose caption alone does not say where they
// lead, as a screen reader speaks them.
inline constexpr std::string_view kMenuButtonName = "Menu utama";
inline constexpr std::string_view kNextArrowName = "Halaman berikutnya";
inline constexpr std::string_view kBackArrowName = "Halaman sebelumnya";
inline constexpr std::string_view kDetailButtonName = "Lihat detail";

class MenuButton final : public TouchElement {
 public:
  explicit MenuButton(App& app);
  void onReleaseOver() override;
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::button(kMenuButtonName); }
  void drawOverlay(Canvas& c) const override;
};

// An animated control without press feedback.
class AnimatedControl : public AppElement {
 public:
  AnimatedControl(std::string_view className, App& app, std::string_view spriteName);
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::button(); }
};

class NextArrow final : public AnimatedControl {
 public:
  explicit NextArrow(App& app) : AnimatedControl("NextArrow", app, "spr_arrow_next") {}
  void onReleaseOver() override { app_.rt.goToNextScreen(); }
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::button(kNextArrowName); }
};

class BackArrow final : public AnimatedControl {
 public:
  explicit BackArrow(App& app) : AnimatedControl("BackArrow", app, "spr_arrow_back") {}
  void onReleaseOver() override { app_.rt.goToPreviousScreen(); }
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::button(kBackArrowName); }
};

class DetailLabelButton final : public AnimatedControl {
 public:
  explicit DetailLabelButton(App& app);
  void onReleaseOver() override { app_.rt.goToNextScreen(); }
  void drawMain(Canvas& c) const override;
};

// What the Detail button does on a screen, which character, if any, stands above it (a frame of
// spr_personality_char, or -1), and its name, which says what it does: the screens set them
// where they place it.
struct DetailAction {
  std::function<void(App&)> onRelease = openMeaningPage;
  std::function<int(const App&)> character;  // none when empty
  std::function<std::string(const App&)> name = [](const App&) { return std::string(kDetailButtonName); };
};

class DetailButton final : public AnimatedControl {
 public:
  DetailButton(App& app, DetailAction action);
  void onReleaseOver() override { action_.onRelease(app_); }
  void drawMain(Canvas& c) const override;
  [[nodiscard]] ElementSemantics semantics() const override;

 private:
  DetailAction action_;
  const SpriteInfo* character_;  // the characters' picture, looked up once
};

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
