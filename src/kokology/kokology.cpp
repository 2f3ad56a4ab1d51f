/*
 * Runs a story quiz from two values in the app state: soal, the story on show, and jawab, the
 * answer chosen. An answer button writes jawab and opens the result screen, where the
 * interpretation and the card look up their reading by that pair. nextKokologyStory then raises
 * soal and leads to the next story, or to the menu after the last one. The texts are read from the
 * content once, and a lookup outside them gives nullptr, which the drawing code takes as nothing
 * to draw.
 */
#include "kokology/kokology.h"

#include <algorithm>

#include "content/content.h"
#include "engine/semantics.h"
#include "shell/navigation.h"
#include "shell/screen_ids.h"
#include "shell/result_bars.h"
#include "shell/sprite_catalog.h"

namespace sel {
namespace {

// Built on the first call and kept unchanged, so the pointers handed out by the two lookups below
// stay valid. Each number from 1 to kKokologyStories gets an entry, a blank one if the content
// lacks it, which keeps story n at index n - 1.
const std::vector<KokologyStory>& stories() {
  static const auto all = [] {
    std::vector<KokologyStory> out;
    const Entries& e = kokology();
    for (int n = 1; n <= kKokologyStories; ++n) {
      KokologyStory s;
      const auto it = e.find(std::to_string(n));
      if (it != e.end()) {
        const EntryFields& f = it->second;
        if (auto st = f.find("story"); st != f.end()) s.story = st->second;
        for (int a = 1; a <= 4; ++a) {
          const auto ans = f.find("answer" + std::to_string(a));
          const auto mean = f.find("meaning" + std::to_string(a));
          // An answer counts only together with its meaning, and the first gap ends the list, so
          // both vectors stay equally long. With pairs 1, 2 and 4 stored, only the first two are
          // kept.
          if (ans == f.end() || mean == f.end()) break;
          s.answers.push_back(ans->second);
          s.meanings.push_back(mean->second);
        }
      }
      out.push_back(std::move(s));
    }
    return out;
  }();
  return all;
}

}  // namespace

const KokologyStory* kokologyStory(int n) {
  if (n < 1 || n > kKokologyStories) return nullptr;
  return &stories()[static_cast<std::size_t>(n - 1)];
}

// Answers count from 1: on a story of three, 3 gives the last reading, while 0 and 4 give nullptr.
const std::string* kokologyMeaning(int story, int answer) {
  const KokologyStory* s = kokologyStory(story);
  if (!s || answer < 1 || answer > static_cast<int>(s->meanings.size())) return nullptr;
  return &s->meanings[static_cast<std::size_t>(answer - 1)];
}

// --- the story screen -------------------------------------------------------------------------

// The music carries on from story to story; only the first story starts it.
void KokologyStoryControl::onCreate() {
  if (!app_.rt.soundPlaying(kSndTestMusic)) app_.rt.loopSound(kSndTestMusic);
  app_.ads.hideBanner();
}

void KokologyStoryControl::onStep() {
  if (stepHasWork()) app_.rt.goToScreen(screen::kKokologyResult);
}

// The same condition that onStep acts on, so the two must change together.
bool KokologyStoryControl::stepHasWork() const { return app_.state.soal > kKokologyStories; }

void KokologyStoryControl::drawOverlay(Canvas& c) const {
  const int soal = app_.state.soal;
  c.text(kDesignWidth / 2, 20, std::string(kItemLabel) + std::to_string(soal),
         {FontId::Small, kWhite, HAlign::Center, VAlign::Top});
  const KokologyStory* s = kokologyStory(soal);
  if (!s) return;
  c.text(kDesignWidth / 2, 70, s->story, {FontId::Small, kWhite, HAlign::Center, VAlign::Top, 1600, 40});
}

// The heading drawn above a story numbers it as the tests number their items; a listener hears
// which story of how many it is.
ElementSemantics KokologyStoryControl::semantics() const {
  ElementSemantics s = TestControl::semantics();
  const int soal = app_.state.soal;
  const KokologyStory* story = kokologyStory(soal);
  if (!story) return s;
  s.announcement = "Cerita " + std::to_string(soal) + " dari " + std::to_string(kKokologyStories) + "\n" +
                   spokenText(story->story);
  return s;
}

KokologyAnswerButton::KokologyAnswerButton(App& app, int number)
    : TouchElement("KokologyAnswerButton", app, kFeedbackKokologyAnswer), number_(number) {
  // The sel:: is needed because the member of the same name hides the function here.
  sprite = &sel::sprite("spr_kokology_answer");
  setLabel(std::to_string(number));
}

// Past the last story every button stands, as on a story of four answers.
bool KokologyAnswerButton::answered() const {
  const KokologyStory* s = kokologyStory(app_.state.soal);
  // On a story of three answers button 4 fails 3 >= 4 and is hidden.
  return !s || static_cast<int>(s->answers.size()) >= number_;
}

void KokologyAnswerButton::onReleaseOver() {
  // Stored before the screen change, since the interpretation and the card find their reading by
  // it.
  app_.state.jawab = number_;
  app_.rt.goToScreen(screen::kKokologyResult);
}

void KokologyAnswerButton::drawOverlay(Canvas& c) const {
  const KokologyStory* s = kokologyStory(app_.state.soal);
  if (!s || number_ > static_cast<int>(s->answers.size())) return;
  c.text(x, y, s->answers[static_cast<std::size_t>(number_ - 1)],
         {FontId::Small, kBlack, HAlign::Center, VAlign::Middle, 800, 32});
}

// --- the interpretation -----------------------------------------------------------------------

// A longer reading grows up and down alike round its line.
void KokologyInterpretationView::drawMain(Canvas& c) const {
  const std::string* m = kokologyMeaning(app_.state.soal, app_.state.jawab);
  if (!m) return;
  c.text(kDesignWidth / 2, 425, *m, {FontId::Small, kBlack, HAlign::Center, VAlign::Middle, 1650, 60});
}

// From 20, soal goes to 21 and the story screen; from 21 it goes to 22 and the menu. At 22 it is
// raised no further and the meaning page opens.
void nextKokologyStory(App& app) {
  AppState& st = app.state;
  if (st.soal > kKokologyStories) {
    app.rt.goToScreen(screen::kMeaning);
    return;
  }
  st.soal += 1;
  app.rt.goToScreen(st.soal > kKokologyStories ? screen::kMenu : screen::kKokologyStory);
}

// Follows the branches of nextKokologyStory, but reads soal before it is raised, so the last story
// is tested with == here and with > there.
std::string nextKokologyStoryName(const App& app) {
  const int soal = app.state.soal;
  if (soal > kKokologyStories) return std::string(kDetailButtonName);
  return soal == kKokologyStories ? "Selesai, kembali ke menu utama" : "Cerita berikutnya";
}

// --- the card ---------------------------------------------------------------------------------

std::string cardReading(std::string_view meaning) {
  const std::size_t from = meaning.find_first_not_of(" \t\r\n");
  if (from == std::string_view::npos) return {};
  const std::size_t to = meaning.find_last_not_of(" \t\r\n");
  // Both positions are inclusive, hence the + 1: five characters from 3 to 7.
  return std::string(meaning.substr(from, to - from + 1));
}

std::string cardAnswer(int story, std::string_view answer) {
  constexpr int kPercentStory = 9;  // the jar: how full, in per cent
  std::string shown(answer);
  // Only a first byte from a to z changes; digits, capitals and multi-byte UTF-8 letters pass as
  // they are.
  if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
  if (story == kPercentStory && !shown.empty()) shown += '%';
  return shown;
}

namespace {

constexpr std::uint32_t kVioletFace = 0xEDE7FB;

void drawKokologyCard(const App& app, Canvas& c) {
  const int soal = app.state.soal, jawab = app.state.jawab;
  const KokologyStory* story = kokologyStory(soal);
  const std::string* meaning = kokologyMeaning(soal, jawab);
  if (!story || !meaning) return;
  // A meaning was found, so jawab is at least 1 and within the meanings; the answers are as many,
  // which keeps this index in range.
  const std::string answer = cardAnswer(soal, story->answers[static_cast<std::size_t>(jawab - 1)]);
  const std::string reading = cardReading(*meaning);
  constexpr float kAnswerStep = 40, kReadingStep = 46;
  const TextStyle answerStyle{FontId::Soal, kInk, HAlign::Center, VAlign::Middle, 800, kAnswerStep};
  // Counted with the font and wrap width used for drawing below; with others the pill and the
  // centring would be sized for different line breaks.
  const float answerLines = static_cast<float>(c.layouts().get(answerStyle.font, answer, 800).lines.size());
  const float readingLines = static_cast<float>(c.layouts().get(FontId::Small, reading, kCardTextWidth).lines.size());
  const float pill = kAnswerStep * answerLines + 44;
  // The whole reading stands in the middle of the panel, however long it is.
  const float height = 235 + pill + kReadingStep * readingLines;
  // A block too tall to be centred starts 70 below the panel's top and grows downwards from there.
  const float top = std::max(kCardPanelTop + 70, (kCardPanelTop + kCardPanelBottom - height) / 2);
  c.text(kCardMiddle, top, cardText("kokology", "story", soal), {FontId::Arti, kSlate, HAlign::Center, VAlign::Middle});
  c.text(kCardMiddle, top + 80, cardText("kokology", "answer"), {FontId::Small, kViolet, HAlign::Center, VAlign::Middle});
  // The answer on a pale violet pill, as on its button.
  const float pillTop = top + 120;
  c.rect({kCardPanelLeft + 60, pillTop, kCardPanelRight - kCardPanelLeft - 120, pill, 30, kVioletFace});
  c.text(kCardMiddle, pillTop + pill / 2, answer, answerStyle);
  c.text(kCardMiddle, pillTop + pill + 55, cardText("kokology", "meaning"),
         {FontId::Small, kViolet, HAlign::Center, VAlign::Middle});
  c.text(kCardMiddle, pillTop + pill + 95, reading,
         {FontId::Small, kInk, HAlign::Center, VAlign::Top, kCardTextWidth, kReadingStep});
}

}  // namespace

CardMaker kokologyCard() {
  CardMaker m;
  // The same lookup that drawKokologyCard depends on, so a card is ready only when there is a
  // reading to draw.
  m.ready = [](const App& app) { return kokologyMeaning(app.state.soal, app.state.jawab) != nullptr; };
  m.draw = drawKokologyCard;
  m.family = 2;
  m.fileName = [](const App& app) { return "SELVARIN-Kokology-" + std::to_string(app.state.soal); };
  m.title = [](const App&) { return cardText("kokology", "title"); };
  return m;
}

}  // namespace sel
