#pragma once
// The main menu's seven elements. Each resets the app state when it is created, on whatever
// screen holds it, and opens its screen on a release over it.
#include "shell/press_feedback.h"

namespace sel {

class MenuElement : public TouchElement {
 public:
  MenuElement(std::string_view className, App& app, std::string caption, FontId font,
              std::string_view spriteName, ResetRow reset);
  void onCreate() override;
  void drawMain(Canvas& c) const override;

 private:
  FontId font_;
  ResetRow reset_;
};

class MbtiButton final : public MenuElement {
 public:
  explicit MbtiButton(App& app);
  void onCreate() override;
  void onScreenEnd() override;
  void onReleaseOver() override;
  void onTap() override;
  void drawMain(Canvas& c) const override;
};

class PersonalityPlusButton final : public MenuElement {
 public:
  explicit PersonalityPlusButton(App& app);
  void onReleaseOver() override;
  void onTap() override;
};

class KokologyButton final : public MenuElement {
 public:
  explicit KokologyButton(App& app);
  void onCreate() override;
  void onReleaseOver() override;
  void onTap() override;
};

class InfoButton final : public MenuElement {
 public:
  explicit InfoButton(App& app);
  void onReleaseOver() override;
};

// The three below hide the banner when they are created.
class TemperamentBrowserButton final : public MenuElement {
 public:
  explicit TemperamentBrowserButton(App& app);
  void onCreate() override;
  void onReleaseOver() override;
};

class TypeBrowserButton final : public MenuElement {
 public:
  explicit TypeBrowserButton(App& app);
  void onCreate() override;
  void onReleaseOver() override;
};

class MoreAppsButton final : public MenuElement {
 public:
  explicit MoreAppsButton(App& app);
  void onCreate() override;
  void onReleaseOver() override;
  [[nodiscard]] std::string storeUrl() const;
};

// The sound switch: a speaker, on or off. A release over it silences the app's music and
// sounds for the rest of the run, or lets them be heard again (nothing of it is kept); the
// music rules run on beneath it. It is no menu element: it resets nothing.
class SoundToggle final : public TouchElement {
 public:
  explicit SoundToggle(App& app);
  void onCreate() override;
  void onReleaseOver() override;
  [[nodiscard]] ElementSemantics semantics() const override;
};

inline constexpr std::string_view kSoundOffName = "Matikan suara";
inline constexpr std::string_view kSoundOnName = "Nyalakan suara";

inline constexpr std::string_view kMenuTitle = "SELVARIN";
inline constexpr std::string_view kMenuDescription =
    "Aplikasi untuk mengetahui Kepribadian diri sendiri beserta nasihatnya, aplikasi ini terdiri "
    "dari 3 metode tes yaitu: MBTI, Personality Plus dan Kokology untuk lebih jelasnya tab bagian "
    "INFO.";

}  // namespace sel
