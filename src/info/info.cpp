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

void InfoPageText::onCreate() { text_ = shownInfoText(page_, app_.config); }

void InfoPageText::onKeyDown(Key k) {
  if (k == Key::Back) app_.rt.confirmBackToMenu();
}

// The page is one block round its anchor, its opening empty line included. The flush-left
// credits are a table padded with blanks: set in columns, their colons line up.
void InfoPageText::drawMain(Canvas& c) const {
  if (text_.empty()) return;
  TextStyle style{FontId::Arti, kBlack, where_.align, VAlign::Middle, 1200, 60};
  style.columns = where_.align == HAlign::Left;
  c.text(where_.x, where_.y, text_, style);
}

}  // namespace sel
