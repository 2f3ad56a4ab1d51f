#pragma once
// The keys of the three test screens, in one place: Back asks "BACK TO MENU ?" (once per press),
// a released Space moves on along the screen list.
#include <string_view>

#include "shell/app.h"

namespace sel {

// The item number's text on the test screens, before the number.
inline constexpr std::string_view kItemLabel = "Pernyataan ";

class TestControl : public AppElement {
 public:
  using AppElement::AppElement;
  // The item on show is news each time it changes.
  [[nodiscard]] ElementSemantics semantics() const override { return ElementSemantics::news(); }
  void onKeyDown(Key k) override {
    if (k == Key::Back) app_.rt.confirmBackToMenu();
  }
  void onKeyRelease(Key k) override {
    if (k == Key::Space) app_.rt.goToNextScreen();
  }
};

}  // namespace sel
