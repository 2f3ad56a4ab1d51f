#pragma once
// The two browsers: sixteen type buttons and four temperament buttons. A button writes its key
// into `hasil` and opens the meaning page; the menu's reset keeps the result elements off it.
#include "shell/press_feedback.h"

namespace sel {

class BrowserButton : public TouchElement {
 public:
  BrowserButton(std::string_view className, App& app, const Feedback& fb, std::string_view spriteName,
                std::string key);
  void onReleaseOver() override;
  void drawMain(Canvas& c) const override;
};

// The "INTP" button also carries the browser's Back key, back to the page on J and P.
class TypeButton final : public BrowserButton {
 public:
  TypeButton(App& app, std::string key);
  void onKeyRelease(Key k) override;
};

// The "SANGUINIS" button carries the Back key back to the Personality Plus page.
class TemperamentButton final : public BrowserButton {
 public:
  TemperamentButton(App& app, std::string key);
  void onKeyRelease(Key k) override;
};

inline constexpr std::string_view kTypeKeys[16] = {"ENFJ", "ENFP", "ENTJ", "ENTP", "ESFJ", "ESFP",
                                                   "ESTJ", "ESTP", "INFJ", "INFP", "INTJ", "INTP",
                                                   "ISFJ", "ISFP", "ISTJ", "ISTP"};

// What a screen reader hears on entering each browser, which shows only its buttons.
inline constexpr std::string_view kTypeBrowserTitle =
    "Jelajahi 16 tipe kepribadian MBTI. Pilih satu tipe untuk membaca penjelasannya.";
inline constexpr std::string_view kTemperamentBrowserTitle =
    "Jelajahi 4 temperamen Personality Plus. Pilih satu temperamen untuk membaca penjelasannya.";

}  // namespace sel
