#pragma once
// The text of the info pages r_help .. r_help8.
#include "shell/app.h"

namespace sel {

class InfoPageText final : public AppElement {
 public:
  explicit InfoPageText(App& app) : AppElement("InfoPageText", app) {}
  void onKeyDown(Key k) override;
  void drawMain(Canvas& c) const override;
};

// The stored text of an info page, or nullptr.
[[nodiscard]] const std::string* infoText(std::string_view screen);

}  // namespace sel
