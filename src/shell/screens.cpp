#include "shell/screens.h"

#include "ads/banner.h"
#include "info/info.h"
#include "kokology/kokology.h"
#include "mbti/mbti.h"
#include "shell/menu.h"
#include "shell/navigation.h"
#include "temperament/temperament.h"
#include "types/browsers.h"

namespace sel {
namespace {

template <typename T>
Placement place(App& app, float x, float y) {
  return {[&app] { return std::make_unique<T>(app); }, x, y};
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

struct Controls {
  bool back = false;
  bool next = false;
  bool detailLabel = false;
  bool detailButton = false;
  bool menuAtBottom = false;  // where the top left is taken by the screen's own text
};

void addControls(App& app, std::vector<Placement>& out, Controls c) {
  out.push_back(place<MenuButton>(app, kMenuX, c.menuAtBottom ? kDesignHeight - kMenuY : kMenuY));
  if (c.back) out.push_back(place<BackArrow>(app, kBackX, kArrowY));
  if (c.next) out.push_back(place<NextArrow>(app, kNextX, kArrowY));
  if (c.detailLabel) out.push_back(place<DetailLabelButton>(app, kDetailX, kArrowY));
  if (c.detailButton) out.push_back(place<DetailButton>(app, kDetailX, kArrowY));
}

// The menu and the result screens carry a banner along the bottom edge, which their layouts
// keep clear. It comes last: on the menu, three buttons hide the banner as they are created.
ScreenDef withBanner(App& app, ScreenDef s) {
  s.elements.push_back(place<BannerElement>(app, kDesignWidth / 2, kDesignHeight));
  return s;
}

ScreenDef page(App& app, std::string id, std::string_view bg, Controls c) {
  ScreenDef s{std::move(id), {background(bg)}};
  addControls(app, s.elements, c);
  return s;
}

ScreenDef menuScreen(App& app) {
  return {"menu",
          {
              background("bg_menu"),
              place<EyeDecoration>(app, 330, 300),
              place<MbtiButton>(app, 1010, 480),
              place<PersonalityPlusButton>(app, 1610, 480),
              place<KokologyButton>(app, 1010, 680),
              place<InfoButton>(app, 1610, 680),
              place<TypeBrowserButton>(app, 330, 590),
              place<TemperamentBrowserButton>(app, 330, 730),
              place<MoreAppsButton>(app, 330, 870),
          }};
}

ScreenDef mbtiTest(App& app) {
  ScreenDef s = page(app, "r_tes_mbti", "bg_mbti", {});
  s.elements.push_back(place<MbtiAnswerBoxA>(app, 960, 420));
  s.elements.push_back(place<MbtiAnswerBoxB>(app, 960, 700));
  s.elements.push_back(place<MbtiTestControl>(app, 0, 0));
  return s;
}

ScreenDef temperamentTest(App& app) {
  ScreenDef s = page(app, "r_tes1", "bg_temperament", {});
  s.elements.push_back(place<TemperamentAnswerTileA>(app, 960, 240));
  s.elements.push_back(place<TemperamentAnswerTileB>(app, 960, 450));
  s.elements.push_back(place<TemperamentAnswerTileC>(app, 960, 660));
  s.elements.push_back(place<TemperamentAnswerTileD>(app, 960, 870));
  s.elements.push_back(place<TemperamentTestControl>(app, 0, 0));
  return s;
}

ScreenDef temperamentResult(App& app) {
  ScreenDef s = page(app, "r_hasil2", "bg_temperament", {.detailButton = true});
  s.elements.insert(s.elements.begin() + 1, place<TemperamentResultPanel>(app, kDesignWidth / 2, 30));
  return s;
}

Placement answerButton(App& app, int number, float x, float y) {
  return {[&app, number] { return std::make_unique<KokologyAnswerButton>(app, number); }, x, y};
}

ScreenDef kokologyStory(App& app) {
  ScreenDef s = page(app, "r_kokologi_tes", "bg_kokology_story", {.menuAtBottom = true});
  s.elements.push_back(answerButton(app, 1, 500, 570));
  s.elements.push_back(answerButton(app, 2, 1420, 570));
  s.elements.push_back(answerButton(app, 3, 500, 770));
  s.elements.push_back(answerButton(app, 4, 1420, 770));
  s.elements.push_back(place<KokologyStoryControl>(app, 0, 0));
  return s;
}

ScreenDef kokologyResult(App& app) {
  ScreenDef s = page(app, "r_hasil3", "bg_kokology", {.detailButton = true});
  s.elements.push_back(place<KokologyInterpretationView>(app, 0, 0));
  return s;
}

ScreenDef infoPage(App& app, std::string id, Controls c) {
  ScreenDef s = page(app, std::move(id), "bg_info", c);
  s.elements.push_back(place<InfoPageText>(app, 0, 0));
  return s;
}

// A 4 x 4 grid of the sixteen types, in the order of their keys.
ScreenDef typeBrowser(App& app) {
  ScreenDef s = page(app, "r_16Personality", "bg_browser", {.back = true, .next = true});
  for (int k = 0; k < 16; ++k) {
    const std::string key(kTypeKeys[k]);
    s.elements.push_back({[&app, key] { return std::make_unique<TypeButton>(app, key); },
                          480 + 320 * static_cast<float>(k % 4), 270 + 165 * static_cast<float>(k / 4)});
  }
  return s;
}

ScreenDef temperamentBrowser(App& app) {
  ScreenDef s = page(app, "r_personality_plus", "bg_browser", {.back = true, .next = true});
  for (int k = 0; k < 4; ++k) {
    const std::string key(kTemperamentNames[static_cast<std::size_t>(k)]);
    const float x = 700 + 520 * static_cast<float>(k % 2), y = 430 + 230 * static_cast<float>(k / 2);
    s.elements.push_back({[&app, key] { return std::make_unique<TemperamentButton>(app, key); }, x, y});
    // Each temperament's character stands on the outer side of its button.
    const int frame = temperamentCharacterFrame(key);
    s.elements.push_back({[frame] { return std::make_unique<Picture>("spr_personality_char", frame, 0.55f); },
                          k % 2 == 0 ? x - 370 : x + 370, y});
  }
  return s;
}

// The MBTI result element derives the type and draws the description pages where it stands;
// its percentage lines start at `y` on r_hasil.
ScreenDef withResult(App& app, ScreenDef s, float y = 0) {
  s.elements.push_back(place<MbtiResultPanel>(app, kDesignWidth / 2, y));
  return s;
}

}  // namespace

// The order keeps: the splash first, the menu next (the splash moves on), the MBTI test right
// after the menu (its button moves on); the three description pages one after another from
// r_arti; the info tour from r_help through both browsers to the credits, so that each browser
// follows the page that introduces it.
std::vector<ScreenDef> buildScreens(App& app) {
  std::vector<ScreenDef> list;
  list.push_back({"r_splash", {background("bg_splash"), place<SplashImage>(app, 960, 540)}});
  list.push_back(withBanner(app, menuScreen(app)));
  list.push_back(mbtiTest(app));
  list.push_back(withBanner(app, withResult(app, page(app, "r_hasil", "bg_mbti", {.detailButton = true}), 150)));
  list.push_back(withResult(app, page(app, "r_arti", "bg_pages", {.detailLabel = true})));
  list.push_back(withResult(app, page(app, "r_ciri", "bg_pages", {.back = true, .next = true})));
  list.push_back(withResult(app, page(app, "r_saranDanKerja", "bg_pages", {.back = true})));
  list.push_back(temperamentTest(app));
  list.push_back(withBanner(app, temperamentResult(app)));
  list.push_back(kokologyStory(app));
  list.push_back(withBanner(app, kokologyResult(app)));
  list.push_back(infoPage(app, "r_help", {.next = true}));
  for (const char* id : {"r_help1", "r_help2", "r_help3", "r_help4", "r_help5"}) {
    list.push_back(infoPage(app, id, {.back = true, .next = true}));
  }
  list.push_back(typeBrowser(app));
  list.push_back(infoPage(app, "r_help6", {.back = true, .next = true}));
  list.push_back(temperamentBrowser(app));
  list.push_back(infoPage(app, "r_help7", {.back = true, .next = true}));
  list.push_back(infoPage(app, "r_help8", {.back = true}));
  return list;
}

}  // namespace sel
