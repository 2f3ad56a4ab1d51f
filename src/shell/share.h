#pragma once
// Keeping or showing a result: the "Bagikan" control of the result screens and the frame every
// result card shares. The control asks the screen's card maker for a picture of the result and
// hands it to the platform (the share sheet on a phone, the pictures folder on the desktop);
// where the platform kept a file, a message says where. Nothing happens unasked.
#include <functional>
#include <string>
#include <string_view>

#include "shell/press_feedback.h"

namespace sel {

// What a result screen's card shows. `ready` says whether there is a result to show (the
// control stands only then); `draw` draws the card's contents inside the frame.
struct CardMaker {
  std::function<bool(const App&)> ready;
  std::function<void(const App&, Canvas&)> draw;
  int family = 0;  // the frame's colour: 0 MBTI, 1 Personality Plus, 2 Kokology
  std::function<std::string(const App&)> fileName;
  std::function<std::string(const App&)> title;
};

// The card of the result on show, as the control hands it over.
[[nodiscard]] ShareCard makeCard(const App& app, const CardMaker& maker, LayoutCache& layouts);

class ShareButton final : public TouchElement {
 public:
  ShareButton(App& app, CardMaker maker);
  void onScreenStart() override { onStep(); }
  void onStep() override;
  [[nodiscard]] bool stepHasWork() const override { return visible != ready(); }
  void onReleaseOver() override;
  void drawLate(Canvas& c) const override;

 private:
  [[nodiscard]] bool ready() const { return maker_.ready && maker_.ready(app_); }
  CardMaker maker_;
};

// A text of the cards and their messages (content/share_card.txt), without its trailing break;
// "{n}" in it becomes `n`.
[[nodiscard]] std::string cardText(std::string_view key, std::string_view field);
[[nodiscard]] std::string cardText(std::string_view key, std::string_view field, long long n);

// The card: portrait, one unit a pixel. Its contents go on the light panel between the band
// with the app's name at the top and the line along the bottom.
inline constexpr float kCardWidth = 1080;
inline constexpr float kCardHeight = 1350;
inline constexpr float kCardPanelLeft = 60, kCardPanelRight = 1020;
inline constexpr float kCardPanelTop = 290, kCardPanelBottom = 1210;
inline constexpr float kCardMiddle = kCardWidth / 2;
inline constexpr float kCardTextWidth = 880;
inline constexpr float kShareCaptionShift = 24;

}  // namespace sel
