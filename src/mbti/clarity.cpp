/*
 * Works out from the letter counters how clearly a dimension is decided, and shows it as a word
 * and as a link to the type one letter away. Both elements compute this from the app state when
 * asked, so they follow the counters. The link also keeps its label: refresh sets it together with
 * the visibility, and drawing, the spoken name and a release then read it, so refresh has to come
 * first.
 */
#include "mbti/clarity.h"

#include "mbti/mbti.h"
#include "shell/explain.h"
#include "shell/screen_ids.h"
#include "shell/sprite_catalog.h"

namespace sel {

Clarity clarityOfShare(int strongerPercent) noexcept {
  // Both bounds are inclusive: a share equal to one still gets the weaker word.
  if (strongerPercent <= kSlightUpTo) return Clarity::Slight;
  if (strongerPercent <= kModerateUpTo) return Clarity::Moderate;
  return Clarity::Clear;
}

// The share is the bar's, so the word agrees with the bar it stands by and with the card; after
// a finished test it is also the stronger line's percentage.
Clarity dimensionClarity(const AppState& st, int dimension) noexcept {
  const Dimension& d = kDimensions[dimension];
  if (*letterCounter(st, d.first) <= 0 && *letterCounter(st, d.second) <= 0) return Clarity::None;
  const Split s = dimensionSplit(st, dimension);
  if (s.stronger == Side::Neither) return Clarity::Tie;
  // This is the first side's share, so a stronger second side has the rest: 38 becomes 62.
  const int first = splitPercent(s);
  return clarityOfShare(s.stronger == Side::First ? first : 100 - first);
}

std::string clarityWord(Clarity c) {
  switch (c) {
    case Clarity::None: return {};
    case Clarity::Tie: return noteText("clarity", "tie");
    case Clarity::Slight: return noteText("clarity", "slight");
    case Clarity::Moderate: return noteText("clarity", "moderate");
    case Clarity::Clear: return noteText("clarity", "clear");
  }
  return {};
}

std::string typeOfCounters(const AppState& st) {
  std::string type;
  for (const Dimension& d : kDimensions) {
    // Only a strictly greater first counter wins, so 5 against 5 gives the second letter.
    const bool first = *letterCounter(st, d.first) > *letterCounter(st, d.second);
    type += static_cast<char>((first ? d.first : d.second) - 'a' + 'A');
  }
  return type;
}

std::string neighbourType(std::string_view type, int dimension) {
  std::string out(type);
  // A dimension out of range or a type too short comes back unchanged, as does a letter outside
  // the pair. Where the pair is E and I, INTJ becomes ENTJ.
  if (dimension < 0 || dimension >= 4 || out.size() <= static_cast<std::size_t>(dimension)) return out;
  const Dimension& d = kDimensions[dimension];
  const char first = static_cast<char>(d.first - 'a' + 'A'), second = static_cast<char>(d.second - 'a' + 'A');
  char& letter = out[static_cast<std::size_t>(dimension)];
  if (letter == first) letter = second;
  else if (letter == second) letter = first;
  return out;
}

void ClarityNote::drawLate(Canvas& c) const {
  const std::string word = clarityWord(dimensionClarity(app_.state, dimension_));
  if (!word.empty()) c.text(x, y, word, {FontId::Soal, kSlate, HAlign::Left, VAlign::Middle});
}

NeighbourLink::NeighbourLink(App& app, int dimension)
    : TouchElement("NeighbourLink", app, kFeedbackGrow), dimension_(dimension) {
  sprite = &sel::sprite("spr_neighbour_chip");
}

std::string NeighbourLink::wantedLabel() const {
  if (!isThin(dimensionClarity(app_.state, dimension_))) return {};
  return neighbourType(typeOfCounters(app_.state), dimension_);
}

void NeighbourLink::refresh() {
  setLabel(wantedLabel());
  visible = !label().empty();
}

bool NeighbourLink::stepHasWork() const {
  const std::string wanted = wantedLabel();
  // Work is due when the label is out of date, or when the link is visible without a type or
  // hidden with one.
  return wanted != label() || visible == wanted.empty();
}

void NeighbourLink::onReleaseOver() {
  if (!visible) return;
  // The state is set before the screen change, so the next screen starts with the neighbouring
  // type.
  app_.state.hasil = label();
  app_.state.play = 0;
  app_.rt.goToScreen(screen::kMeaning);
}

void NeighbourLink::drawLate(Canvas& c) const {
  drawSelf(c);
  c.text(x, y, noteText("neighbour", "label", label()), {FontId::Small, kOcean, HAlign::Center, VAlign::Middle});
}

ElementSemantics NeighbourLink::semantics() const {
  return ElementSemantics::button(noteText("neighbour", "name", label()));
}

}  // namespace sel
