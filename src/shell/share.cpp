/*
 * Draws a result as a card and hands it to the platform. On release the button has makeCard record
 * the frame and the maker's contents into a ShareCard, passes that to share(), and turns the
 * outcome into a message or silence. The fixed words come from the card texts through cardText.
 */
#include "shell/share.h"

#include "content/content.h"
#include "shell/result_bars.h"
#include "shell/sprite_catalog.h"

namespace sel {

std::string cardText(std::string_view key, std::string_view field) {
  return entryLine(shareCardTexts(), key, field);
}

std::string cardText(std::string_view key, std::string_view field, long long n) {
  std::string s = cardText(key, field);
  // Only the first {n} is replaced, and a text without one comes back unchanged; 3 is the length
  // of "{n}".
  if (const std::size_t at = s.find("{n}"); at != std::string::npos) s.replace(at, 3, std::to_string(n));
  return s;
}

// The frame first, then the contents, then the line along the bottom.
ShareCard makeCard(const App& app, const CardMaker& maker, LayoutCache& layouts) {
  ShareCard card;
  card.width = kCardWidth;
  card.height = kCardHeight;
  // Calling an empty std::function throws, so each optional callback is tested before use.
  card.fileName = maker.fileName ? maker.fileName(app) : "SELVARIN";
  card.title = maker.title ? maker.title(app) : "SELVARIN";
  Canvas c(card.picture, layouts);
  c.sprite({&sprite("bg_card"), maker.family, 0, 0});
  c.text(kCardMiddle, 120, "SELVARIN", {FontId::Big, kWhite, HAlign::Center, VAlign::Middle});
  const std::string_view heading[] = {"mbti", "temperament", "kokology"};
  // A family outside 0 to 2 takes the first heading, which keeps the index inside the array.
  const int family = maker.family >= 0 && maker.family < 3 ? maker.family : 0;
  c.text(kCardMiddle, 205, cardText(heading[family], "heading"),
         {FontId::Soal, kWhite, HAlign::Center, VAlign::Middle});
  if (maker.draw) maker.draw(app, c);
  c.text(kCardMiddle, 1280, cardText("card", "footer"), {FontId::Small, kInk, HAlign::Center, VAlign::Middle});
  return card;
}

ShareButton::ShareButton(App& app, CardMaker maker)
    : TouchElement("ShareButton", app, kFeedbackGrow), maker_(std::move(maker)) {
  // Inside the class, plain sprite names the element's own member, so the catalogue function needs
  // sel::.
  sprite = &sel::sprite("spr_share_button");
  setLabel("Bagikan");
}

void ShareButton::onStep() { visible = ready(); }

// A file the platform kept is named in a message; a share sheet or a download speaks for
// itself.
void ShareButton::onReleaseOver() {
  // Asked again here because visible is only as fresh as the last step.
  if (!maker_.ready || !maker_.ready(app_)) return;
  const ShareOutcome out = app_.rt.sharing().share(makeCard(app_, maker_, app_.rt.layouts()));
  switch (out.kind) {
    case ShareOutcome::Kind::Handed: return;
    case ShareOutcome::Kind::Saved:
      app_.rt.dialogs().showMessage(cardText("message", "saved") + "\r\n" + out.where);
      return;
    case ShareOutcome::Kind::Failed:
      app_.rt.dialogs().showMessage(out.where.empty() ? cardText("message", "unavailable")
                                                      : cardText("message", "failed") + "\r\n" + out.where);
      return;
  }
}

// The caption stands right of the icon the picture carries on its left.
void ShareButton::drawLate(Canvas& c) const {
  c.text(x + kShareCaptionShift, y, label(), {FontId::Small, kWhite, HAlign::Center, VAlign::Middle});
}

}  // namespace sel
