#include "info/info.h"

#include "content/content.h"

namespace sel {

const std::string* infoText(std::string_view screen) {
  const Entries& pages = infoPages();
  const auto it = pages.find(screen);
  if (it == pages.end()) return nullptr;
  const auto text = it->second.find("text");
  return text == it->second.end() ? nullptr : &text->second;
}

std::string shownInfoText(std::string_view screen, const AppConfig& config) {
  const std::string* stored = infoText(screen);
  if (!stored) return {};
  std::string text = *stored;
  constexpr std::string_view kContact = "{contact}";
  if (const std::size_t at = text.find(kContact); at != std::string::npos) {
    text.replace(at, kContact.size(), config.contact);
  }
  return text;
}

void InfoPageText::onCreate() { text_ = shownInfoText(app_.rt.currentScreen(), app_.config); }

void InfoPageText::onKeyDown(Key k) {
  if (k == Key::Back) app_.rt.confirmBackToMenu();
}

// Every page is centred on the screen as a whole block, its opening empty line included; the
// Personality Plus page stands 50 higher, and the credits are set flush left.
void InfoPageText::drawMain(Canvas& c) const {
  const std::string& screen = app_.rt.currentScreen();
  const std::string* text = &text_;
  if (text_.empty() || screen.rfind("r_help", 0) != 0) return;
  TextStyle style{FontId::Arti, kBlack, HAlign::Center, VAlign::Middle, 1200, 60};
  constexpr float middle = kDesignWidth / 2;
  if (screen == "r_help8") {
    style.halign = HAlign::Left;
    c.text(middle - 300, kDesignHeight / 2, *text, style);
    return;
  }
  c.text(middle, screen == "r_help6" ? kDesignHeight / 2 - 50 : kDesignHeight / 2, *text, style);
}

}  // namespace sel
