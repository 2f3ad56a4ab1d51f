#pragma once
// The text of the nine info pages.
#include "shell/app.h"

namespace sel {

// Where a page's text stands: the block centred on its anchor, its lines aligned on x.
struct InfoPlacement {
  HAlign align = HAlign::Center;
  float x = kDesignWidth / 2;
  float y = kDesignHeight / 2;
};

class InfoPageText final : public AppElement {
 public:
  InfoPageText(App& app, std::string_view page, InfoPlacement where)
      : AppElement("InfoPageText", app), page_(page), where_(where) {}
  void onCreate() override;
  void onKeyDown(Key k) override;
  void drawMain(Canvas& c) const override;

 private:
  std::string page_;
  InfoPlacement where_;
  std::string text_;  // the page as shown, read when the screen is built
};

// The stored text of an info page, or nullptr.
[[nodiscard]] const std::string* infoText(std::string_view screen);
// The page as it is shown: the stored text with the build's contact address in place of
// "{contact}". Empty for a screen without a page.
[[nodiscard]] std::string shownInfoText(std::string_view screen, const AppConfig& config);

}  // namespace sel
