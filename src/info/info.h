#pragma once
// The text of the info pages r_help .. r_help8.
#include "shell/app.h"

namespace sel {

class InfoPageText final : public AppElement {
 public:
  explicit InfoPageText(App& app) : AppElement("InfoPageText", app) {}
  void onCreate() override;
  void onKeyDown(Key k) override;
  void drawMain(Canvas& c) const override;

 private:
  std::string text_;  // the page as shown, read when the screen is built
};

// The stored text of an info page, or nullptr.
[[nodiscard]] const std::string* infoText(std::string_view screen);
// The page as it is shown: the stored text with the build's contact address in place of
// "{contact}". Empty for a screen without a page.
[[nodiscard]] std::string shownInfoText(std::string_view screen, const AppConfig& config);

}  // namespace sel
