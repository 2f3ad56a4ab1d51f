#include "app/screens.h"

#include "ads/banner.h"
#include "info/info.h"
#include "kokology/kokology.h"
#include "mbti/clarity.h"
#include "mbti/mbti.h"
#include "mbti/scoring_key.h"
#include "shell/explain.h"
#include "shell/indicators.h"
#include "shell/menu.h"
#include "shell/navigation.h"
#include "shell/result_bars.h"
#include "shell/share.h"
#include "shell/screen_ids.h"
#include "temperament/temperament.h"
#include "types/browsers.h"

namespace sel {
namespace {

// An element of class T made with the app and `args`, at (x, y).
template <typename T, typename... Args>
Placement place(App& app, float x, float y, Args... args) {
  return {[&app, args...] { return std::make_unique<T>(app, args...); }, x, y};
}

// Where a screen reader meets an element's words, where rows alone would mislead (the menu's
// side column, controls that stand a little below the text beside them): before the rest, after
// it, or last of all (the banner).
constexpr int kReadFirst = -1, kReadAfter = 1, kReadLast = 9;
Placement reading(int at, Placement p) {
  p.reading = at;
  return p;
}

Placement background(std::string_view spriteName) {
  return {[spriteName] { return std::make_unique<Background>(spriteName); }, 0, 0};
}

// Where the controls stand on every screen that has them: MENU top left, the arrows in the
// bottom corners, clear of the banner's strip along the bottom edge.
constexpr float kMenuX = 150, kMenuY = 70;
constexpr float kArrowY = 900;
constexpr float kBackX = 110, kNextX = 1810;
constexpr float kDetailX = 1700;
// The top right, level with MENU, holds what a screen adds: Share on a result, the page
// indicator on a description page. A test's progress stands there too, level with its heading.
constexpr float kTopRightX = 1770;
constexpr float kProgressX = 1690, kProgressY = 40;

struct Controls {
  bool back = false;
  bool next = false;
  bool detailLabel = false;
  std::optional<DetailAction> detail = std::nullopt;  // the Detail button and what it does here
  bool menuAtBottom = false;                          // where the top left is taken by the screen's own text
};

void addControls(App& app, std::vector<Placement>& out, const Controls& c) {
  out.push_back(place<MenuButton>(app, kMenuX, c.menuAtBottom ? kDesignHeight - kMenuY : kMenuY));
  if (c.back) out.push_back(place<BackArrow>(app, kBackX, kArrowY));
  if (c.next) out.push_back(place<NextArrow>(app, kNextX, kArrowY));
  if (c.detailLabel) out.push_back(place<DetailLabelButton>(app, kDetailX, kArrowY));
  if (c.detail) out.push_back(place<DetailButton>(app, kDetailX, kArrowY, *c.detail));
}

// The menu and the result screens carry a banner along the bottom edge, which their layouts
// keep clear. It comes last: on the menu, three buttons hide the banner as they are created.
ScreenDef withBanner(App& app, ScreenDef s) {
  s.elements.push_back(reading(kReadLast, place<BannerElement>(app, kDesignWidth / 2, kDesignHeight)));
  return s;
}

ScreenDef page(App& app, std::string_view id, std::string_view bg, const Controls& c) {
  ScreenDef s{std::string(id), {background(bg)}};
  addControls(app, s.elements, c);
  return s;
}

// --- the splash and the menu -----------------------------------------------------------------

ScreenDef splash(App& app) {
  return {std::string(screen::kSplash), {background("bg_splash"), place<SplashImage>(app, 960, 540)}};
}

// Read as: the title and description, the four tests, the two browsers of the side column,
// then the store link below them.
ScreenDef menu(App& app) {
  return withBanner(app, {std::string(screen::kMenu),
                          {
                              background("bg_menu"),
                              place<EyeDecoration>(app, 330, 300),
                              place<MbtiButton>(app, 1010, 480),
                              place<PersonalityPlusButton>(app, 1610, 480),
                              place<KokologyButton>(app, 1010, 680),
                              place<InfoButton>(app, 1610, 680),
                              reading(kReadAfter, place<TypeBrowserButton>(app, 330, 590)),
                              reading(kReadAfter, place<TemperamentBrowserButton>(app, 330, 730)),
                              reading(kReadAfter + 1, place<MoreAppsButton>(app, 330, 870)),
                              // The sound switch is the app's, not a way anywhere: read last.
                              reading(kReadAfter + 2, place<SoundToggle>(app, 90, 80)),
                          }});
}

// --- MBTI: the test, its result and the three description pages -----------------------------

Placement progress(App& app, int total, ProgressLook look) {
  return place<TestProgress>(app, kProgressX, kProgressY, total, look);
}

Placement share(App& app, CardMaker card) { return place<ShareButton>(app, kTopRightX, kMenuY, std::move(card)); }

ScreenDef mbtiTest(App& app) {
  ScreenDef s = page(app, screen::kMbtiTest, "bg_mbti", {});
  s.elements.push_back(place<MbtiAnswerBoxA>(app, 960, 420));
  s.elements.push_back(place<MbtiAnswerBoxB>(app, 960, 700));
  s.elements.push_back(place<MbtiTestControl>(app, 0, 0));
  s.elements.push_back(progress(app, kMbtiItems, {kTeal, kTeal, 0.18f, kBlack}));
  return s;
}

// The percentage lines start at y 150; each dimension's bar stands right of its two lines,
// with its clarity and, when it is thin, the type next door under it; the explanation's
// control below the last.
ScreenDef mbtiResult(App& app) {
  constexpr float kLinesY = 150;
  ScreenDef s = page(app, screen::kMbtiResult, "bg_mbti", {.detail = DetailAction{}});
  s.elements.push_back(place<MbtiResultPanel>(app, kDesignWidth / 2, kLinesY, MbtiPage::Result));
  for (int d = 0; d < 4; ++d) {
    const float noteY = dimensionBarY(kLinesY, d) + kNoteBelowBar;
    s.elements.push_back(place<ClarityNote>(app, kNoteLeft, noteY, d));
    s.elements.push_back(place<NeighbourLink>(app, kNoteRight - kNeighbourChipWidth / 2, noteY, d));
  }
  s.elements.push_back(place<ExplainButton>(app, kExplainX, kLinesY + kExplainBelowFirstLine, std::string("mbti")));
  s.elements.push_back(share(app, mbtiCard()));
  return withBanner(app, std::move(s));
}

// A result element on each page draws it for whatever `hasil` holds: a type or a temperament.
// `number` is the page's place among the three.
ScreenDef descriptionPage(App& app, std::string_view id, MbtiPage which, int number, const Controls& c) {
  ScreenDef s = page(app, id, "bg_pages", c);
  s.elements.push_back(place<MbtiResultPanel>(app, kDesignWidth / 2, 0, which));
  s.elements.push_back(place<PageIndicator>(app, kTopRightX, kMenuY, number, 3, kTeal));
  return s;
}

// --- Personality Plus ------------------------------------------------------------------------

ScreenDef temperamentTest(App& app) {
  ScreenDef s = page(app, screen::kTemperamentTest, "bg_temperament", {});
  s.elements.push_back(place<TemperamentAnswerTileA>(app, 960, 240));
  s.elements.push_back(place<TemperamentAnswerTileB>(app, 960, 450));
  s.elements.push_back(place<TemperamentAnswerTileC>(app, 960, 660));
  s.elements.push_back(place<TemperamentAnswerTileD>(app, 960, 870));
  s.elements.push_back(place<TemperamentTestControl>(app, 0, 0));
  s.elements.push_back(progress(app, kTemperamentItems, {kCoral, kCoral, 0.18f, kBlack}));
  return s;
}

// The share lines from y 30; the winner's character stands above the Detail button.
ScreenDef temperamentResult(App& app) {
  const DetailAction detail{openMeaningPage, [](const App& a) { return temperamentCharacterFrame(a.state.hasil); }};
  ScreenDef s = page(app, screen::kTemperamentResult, "bg_temperament", {.detail = detail});
  // The lines start above MENU and Share, which are read first, as on the other results.
  s.elements[1].reading = kReadFirst;  // MENU, after the background
  s.elements.insert(s.elements.begin() + 1, place<TemperamentResultPanel>(app, kDesignWidth / 2, 30));
  // Level with the last share's bar, past its end; read after the winner and the detail button,
  // so that the lines are followed by the name of the temperament they gave.
  s.elements.push_back(reading(kReadAfter, place<ExplainButton>(app, kTemperamentBarLeft + kTemperamentBarWidth + 60,
                                                                30 + kTemperamentLineStep * 3, std::string("temperament"))));
  s.elements.push_back(reading(kReadFirst, share(app, temperamentCard())));
  return withBanner(app, std::move(s));
}

// --- Kokology --------------------------------------------------------------------------------

// The story takes the top of the screen, so MENU stands bottom left; four answers in a 2 x 2 grid.
ScreenDef kokologyStory(App& app) {
  ScreenDef s = page(app, screen::kKokologyStory, "bg_kokology_story", {.menuAtBottom = true});
  s.elements.push_back(place<KokologyAnswerButton>(app, 500, 570, 1));
  s.elements.push_back(place<KokologyAnswerButton>(app, 1420, 570, 2));
  s.elements.push_back(place<KokologyAnswerButton>(app, 500, 770, 3));
  s.elements.push_back(place<KokologyAnswerButton>(app, 1420, 770, 4));
  s.elements.push_back(place<KokologyStoryControl>(app, 0, 0));
  // White on the story's dark band, like the heading.
  s.elements.push_back(progress(app, kKokologyStories, {kWhite, kWhite, 0.25f, kWhite}));
  return s;
}

ScreenDef kokologyResult(App& app) {
  ScreenDef s = page(app, screen::kKokologyResult, "bg_kokology", {.detail = DetailAction{nextKokologyStory, {}, nextKokologyStoryName}});
  s.elements.push_back(place<KokologyInterpretationView>(app, 0, 0));
  s.elements.push_back(share(app, kokologyCard()));
  return withBanner(app, std::move(s));
}

// --- the info tour and the two browsers ------------------------------------------------------

ScreenDef infoPage(App& app, std::string_view id, const Controls& c, InfoPlacement where = {}) {
  ScreenDef s = page(app, id, "bg_info", c);
  s.elements.push_back(place<InfoPageText>(app, 0, 0, id, where));
  return s;
}

// A 4 x 4 grid of the sixteen types, in the order of their keys.
ScreenDef typeBrowser(App& app) {
  ScreenDef s = page(app, screen::kTypeBrowser, "bg_browser", {.back = true, .next = true});
  for (int k = 0; k < 16; ++k) {
    s.elements.push_back(place<TypeButton>(app, 480 + 320 * static_cast<float>(k % 4),
                                           270 + 165 * static_cast<float>(k / 4), std::string(kTypeKeys[k])));
  }
  s.title = kTypeBrowserTitle;
  return s;
}

// A 2 x 2 grid; each temperament's character stands on the outer side of its button.
ScreenDef temperamentBrowser(App& app) {
  ScreenDef s = page(app, screen::kTemperamentBrowser, "bg_browser", {.back = true, .next = true});
  for (int k = 0; k < 4; ++k) {
    const std::string key(kTemperamentNames[static_cast<std::size_t>(k)]);
    const float x = 700 + 520 * static_cast<float>(k % 2), y = 430 + 230 * static_cast<float>(k / 2);
    s.elements.push_back(place<TemperamentButton>(app, x, y, key));
    const int frame = temperamentCharacterFrame(key);
    s.elements.push_back({[frame] { return std::make_unique<Picture>("spr_personality_char", frame, 0.55f); },
                          k % 2 == 0 ? x - 370 : x + 370, y});
  }
  s.title = kTemperamentBrowserTitle;
  return s;
}

}  // namespace

// The order keeps: the splash first, the menu next (the splash moves on), the MBTI test right
// after the menu (its button moves on); the three description pages one after another from
// r_arti; the info tour from r_help through both browsers to the credits, so that each browser
// follows the page that introduces it.
std::vector<ScreenDef> buildScreens(App& app) {
  const Controls both{.back = true, .next = true};
  std::vector<ScreenDef> list;
  list.push_back(splash(app));
  list.push_back(menu(app));
  list.push_back(mbtiTest(app));
  list.push_back(mbtiResult(app));
  list.push_back(descriptionPage(app, screen::kMeaning, MbtiPage::Meaning, 1, {.detailLabel = true}));
  list.push_back(descriptionPage(app, screen::kCharacteristics, MbtiPage::Characteristics, 2, both));
  // No next arrow on the last page: the screen after it is the Personality Plus test.
  list.push_back(descriptionPage(app, screen::kAdvice, MbtiPage::Advice, 3, {.back = true}));
  list.push_back(temperamentTest(app));
  list.push_back(temperamentResult(app));
  list.push_back(kokologyStory(app));
  list.push_back(kokologyResult(app));
  // No back arrow on the first page: the screen before it is the Kokology result.
  list.push_back(infoPage(app, screen::kAbout, {.next = true}));
  for (const std::string_view id : {screen::kAboutMbti, screen::kExtraversion, screen::kSensing,
                                    screen::kThinking, screen::kJudging}) {
    list.push_back(infoPage(app, id, both));
  }
  list.push_back(typeBrowser(app));
  // The Personality Plus page stands 50 higher; the credits are set flush left.
  list.push_back(infoPage(app, screen::kAboutPersonalityPlus, both, {.y = kDesignHeight / 2 - 50}));
  list.push_back(temperamentBrowser(app));
  list.push_back(infoPage(app, screen::kAboutKokology, both));
  list.push_back(infoPage(app, screen::kCredits, {.back = true}, {HAlign::Left, kDesignWidth / 2 - 300}));
  return list;
}

}  // namespace sel
