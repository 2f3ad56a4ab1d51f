// The ad controller, the banner element, the menu's interstitial requests and the simulated
// ad service.
#include <gtest/gtest.h>

#include "support.h"

#include "ads/ad_config.h"
#include "engine/damage.h"
#include "engine/overlay.h"
#include "platform/simulated/simulated_ad_service.h"
#include "script/session.h"
#include "app/screens.h"

namespace sel {
namespace {

using namespace test;

int countOf(const std::vector<std::string>& calls, const std::string& op) {
  int n = 0;
  for (const auto& c : calls) n += c == op || c.rfind(op + " ", 0) == 0 ? 1 : 0;
  return n;
}

TEST(AdController, StartsTheServiceInOrderWithThePlatformsIds) {
  struct Row {
    bool ios;
    const char *app, *banner, *interstitial, *rewarded;
  };
  using namespace adconfig;
  const std::vector<Row> rows{
      {true, kIosAppId, kIosBannerId, kIosInterstitialId, kIosRewardedId},
      {false, kAndroidAppId, kAndroidBannerId, kAndroidInterstitialId, kAndroidRewardedId},
  };
  for (const Row& r : rows) {
    Session s;
    s.device.ios = r.ios;
    toMenu(s);
    ASSERT_TRUE(s.assembly.adControllerStarted());
    const AdController& ad = s.assembly.adController();
    EXPECT_EQ(ad.app_id, r.app);
    EXPECT_EQ(ad.banner_id, r.banner);
    EXPECT_EQ(ad.interstitial_id, r.interstitial);
    EXPECT_EQ(ad.rewarded_id, r.rewarded);
    EXPECT_EQ(ad.interstitial_loaded, 0);
    EXPECT_EQ(ad.rewarded_loaded, 0);
    EXPECT_EQ(ad.rewarded_viewed, 0);
    ASSERT_GE(s.ads.calls.size(), 3u);
    EXPECT_EQ(s.ads.calls[0], std::string("initialise ") + r.interstitial + " " + r.app);
    EXPECT_EQ(s.ads.calls[1], "load_interstitial");
    EXPECT_EQ(s.ads.calls[2], std::string("load_rewarded ") + r.rewarded);
    EXPECT_EQ(countOf(s.ads.calls, "initialise"), 1) << "one controller for the run";
  }
  EXPECT_STRNE(kIosBannerId, kAndroidBannerId);
}

TEST(AdController, PollingRaisesTheFlagsAndNeverLowersThem) {
  Session s;
  toMenu(s);
  AdController& ad = s.assembly.adController();
  s.ads.interstitialReady = "Ready";
  s.frame();
  EXPECT_EQ(ad.interstitial_loaded, 1);
  s.ads.interstitialReady = "Loading";
  s.ads.rewardedReady = "Ready";
  s.frame();
  EXPECT_EQ(ad.interstitial_loaded, 1);
  EXPECT_EQ(ad.rewarded_loaded, 1);
}

TEST(AdController, AnswersEachEventTypeAndIgnoresForeignOrIncompleteRecords) {
  struct Row {
    std::optional<int> id;
    const char* type;  // nullptr: the record has no type
    std::optional<int> loaded;
    std::vector<std::string> calls;  // asked of the service in answer
    int interstitialLoaded;
    int rewardedLoaded;
  };
  const std::vector<Row> rows{
      // A 320 x 50 banner on a 600 x 960 display goes to the bottom centre.
      {kAdNotificationId, "banner_load", 1, {"move_banner 140 910"}, 0, 0},
      {kAdNotificationId, "banner_load", 0, {}, 0, 0},
      {kAdNotificationId, "banner_load", std::nullopt, {}, 0, 0},
      {kAdNotificationId, "interstitial_load", 1, {}, 1, 0},
      {kAdNotificationId, "interstitial_load", 0, {}, 0, 0},
      {kAdNotificationId, "interstitial_closed", std::nullopt, {"load_interstitial"}, 0, 0},
      {kAdNotificationId, "rewardedvideo_adloaded", std::nullopt, {}, 0, 1},
      {kAdNotificationId, "rewardedvideo_loadfailed", std::nullopt, {"load_rewarded sim-unit/selvarin/rewarded"}, 0, 0},
      {1234, "interstitial_load", 1, {}, 0, 0},
      {std::nullopt, "interstitial_load", 1, {}, 0, 0},
      {kAdNotificationId, nullptr, 1, {}, 0, 0},
      {kAdNotificationId, "something_else", 1, {}, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.type ? r.type : "(no type)");
    Session s;
    s.device.width = 600;
    s.device.height = 960;
    toMenu(s);
    s.ads.calls.clear();
    AdEvent e;
    e.id = r.id;
    if (r.type) e.type = r.type;
    e.loaded = r.loaded;
    s.ads.pending.push_back(e);
    s.frame();
    EXPECT_EQ(s.ads.calls, r.calls);
    EXPECT_EQ(s.assembly.adController().interstitial_loaded, r.interstitialLoaded);
    EXPECT_EQ(s.assembly.adController().rewarded_loaded, r.rewardedLoaded);
  }
}

TEST(AdController, AFailedRewardedLoadIsRetriedOncePerFailure) {
  Session s;
  toMenu(s);
  s.ads.calls.clear();
  for (int k = 0; k < 3; ++k) s.ads.pending.push_back({kAdNotificationId, "rewardedvideo_loadfailed", std::nullopt});
  s.frame();
  EXPECT_EQ(countOf(s.ads.calls, "load_rewarded"), 3);
  s.frames(5);
  EXPECT_EQ(countOf(s.ads.calls, "load_rewarded"), 3) << "no retry without a new failure";
}

TEST(MenuInterstitials, MbtiAsksOnlyWhenOneIsReadyTheOthersEveryTime) {
  Session s;
  toMenu(s);
  AdController& ad = s.assembly.adController();
  s.ads.calls.clear();
  tap(s, "MbtiButton");
  EXPECT_EQ(countOf(s.ads.calls, "show_interstitial"), 0);
  EXPECT_EQ(ad.interstitial_loaded, 0);

  Session t;
  toMenu(t);
  t.assembly.adController().interstitial_loaded = 1;
  t.ads.calls.clear();
  tap(t, "MbtiButton");
  EXPECT_EQ(countOf(t.ads.calls, "show_interstitial"), 1);
  EXPECT_EQ(t.assembly.adController().interstitial_loaded, 0);

  for (const char* button : {"PersonalityPlusButton", "KokologyButton"}) {
    Session u;
    toMenu(u);
    u.assembly.adController().interstitial_loaded = 1;
    u.ads.calls.clear();
    Element* e = find(u, button);
    const Box b = e->box();
    const float x = (b.left + b.right) / 2, y = (b.top + b.bottom) / 2;
    // Two taps in one frame: both ask, the flag is neither read nor cleared.
    u.frame({{InputEvent::Type::PointerDown, x, y}, {InputEvent::Type::PointerUp, x, y},
             {InputEvent::Type::PointerDown, x, y}, {InputEvent::Type::PointerUp, x, y}});
    EXPECT_EQ(countOf(u.ads.calls, "show_interstitial"), 2) << button;
    EXPECT_EQ(u.assembly.adController().interstitial_loaded, 1);
  }
}

TEST(Banner, ShownAndAddedWhereItStandsHiddenOnTheTemperamentTestAndTheStories) {
  Session s;
  toMenu(s);
  // On the menu the banner comes after the three buttons that hide it, so it shows.
  const auto& calls = s.ads.calls;
  const auto lastHide = std::find(calls.rbegin(), calls.rend(), "hide_banner");
  const auto lastShow = std::find(calls.rbegin(), calls.rend(), "show_banner");
  ASSERT_NE(lastShow, calls.rend());
  EXPECT_LT(lastShow - calls.rbegin(), lastHide - calls.rbegin());
  EXPECT_EQ(countOf(calls, "add_banner sim-unit/selvarin/banner 6 960 1080"), 1);

  struct Row {
    const char* screen;
    bool hides;
  };
  for (const Row& r : {Row{"r_tes1", true}, Row{"r_kokologi_tes", true}, Row{"r_tes_mbti", false}}) {
    s.ads.calls.clear();
    s.rt.goToScreen(r.screen);
    s.frame();
    EXPECT_EQ(countOf(s.ads.calls, "hide_banner"), r.hides ? 1 : 0) << r.screen;
  }
  s.ads.calls.clear();
  s.rt.goToScreen("r_hasil");
  s.frame();
  while (s.rt.dialogs().answer(Dialogs::Button::Ok)) s.frame();  // the tests' intro messages
  EXPECT_EQ(countOf(s.ads.calls, "show_banner"), 1);
  tap(s, "BannerElement");
  EXPECT_EQ(countOf(s.ads.calls, "show_interstitial"), 1) << "a tap on the banner asks for one";
}

// --- the simulated service ------------------------------------------------------------------

TEST(SimulatedAds, LoadsAfterADelayShowsAndReportsTheClose) {
  SimulatedAdService ads(1280, 720);
  ads.initialise("i", "a");
  ads.loadInterstitial();
  EXPECT_EQ(ads.interstitialStatus(), "Not Ready");
  ads.advance(2);
  EXPECT_EQ(ads.interstitialStatus(), "Ready");
  auto events = ads.takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "interstitial_load");
  EXPECT_EQ(events[0].loaded, 1);
  ads.showInterstitial();
  EXPECT_TRUE(ads.interstitialShowing());
  EXPECT_TRUE(ads.pointer(10, 10, true)) << "it takes every touch";
  EXPECT_TRUE(ads.interstitialShowing()) << "but only its close control closes it";
  ads.backKey();
  EXPECT_FALSE(ads.interstitialShowing());
  events = ads.takeEvents();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, "interstitial_closed");
  EXPECT_EQ(events[0].id, kAdNotificationId);
}

// Both back ends send every input through OverlayInput first: while the interstitial is up it
// takes them all, and the app lets go of what it holds as the capture begins and ends.
TEST(SimulatedAds, TheOverlayTakesEveryInputWhileTheInterstitialIsUp) {
  using T = InputEvent::Type;
  std::vector<InputEvent> app;
  OverlayInput none;
  EXPECT_FALSE(none.route({T::KeyDown, 0, 0, Key::Back}));
  EXPECT_FALSE(none.follow(app));

  SimulatedAdService ads(1280, 720);
  OverlayInput overlay(&ads);
  EXPECT_FALSE(overlay.route({T::PointerDown, 10, 10})) << "nothing up: the app's";
  ads.initialise("i", "a");
  ads.loadInterstitial();
  ads.advance(2);
  ads.showInterstitial();
  EXPECT_TRUE(overlay.follow(app));
  EXPECT_FALSE(overlay.follow(app)) << "once per change";
  ASSERT_EQ(app.size(), 1u);
  EXPECT_EQ(app[0].type, T::Cancel) << "what the app held is let go";
  for (const InputEvent& e : {InputEvent{T::PointerDown, 10, 10}, InputEvent{T::PointerUp, 10, 10},
                              InputEvent{T::KeyDown, 0, 0, Key::Enter}, InputEvent{T::Cancel}}) {
    EXPECT_TRUE(overlay.route(e));
  }
  EXPECT_TRUE(overlay.route({T::KeyDown, 0, 0, Key::Back}, true));
  EXPECT_TRUE(ads.interstitialShowing()) << "a repeat of a Back held from before closes nothing";
  EXPECT_TRUE(overlay.route({T::KeyDown, 0, 0, Key::Back}));
  EXPECT_FALSE(ads.interstitialShowing());
  EXPECT_TRUE(overlay.follow(app));
  EXPECT_EQ(app.size(), 2u);
  EXPECT_FALSE(overlay.route({T::PointerDown, 10, 10}));
}

TEST(SimulatedAds, ABannerOfSizeKindSixFollowsTheDisplayDensity) {
  SimulatedAdService ads(1920, 960);
  EXPECT_FLOAT_EQ(ads.bannerWidth(), 640);
  EXPECT_FLOAT_EQ(ads.bannerHeight(), 100);
  ads.setDisplay(640, 360);
  EXPECT_FLOAT_EQ(ads.bannerWidth(), 320) << "never below the banner's own size";
  ads.setDisplay(720, 1280);
  EXPECT_FLOAT_EQ(ads.bannerWidth(), 480) << "the shorter side sets the density";
  ads.setDisplay(240, 320);
  EXPECT_FLOAT_EQ(ads.bannerWidth(), 240) << "never wider than the display";
}

// Every part of the test interstitial stays inside the display, however small, and its close
// control is one a finger can hit.
TEST(SimulatedAds, TheInterstitialFitsEveryDisplayDownTo320x240) {
  FontSet fonts(assetDir() / "fonts");
  LayoutCache layouts(fonts);
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {1280, 720}, {3840, 2160}, {360, 760}, {480, 300}, {480, 270}, {320, 240}, {640, 360}, {2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SimulatedAdService ads(w, h);
    ads.initialise("i", "a");
    ads.loadInterstitial();
    ads.advance(2);
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShowing());
    DrawList list;
    Canvas c(list, layouts);
    ads.draw(c);
    const auto W = static_cast<float>(w), H = static_cast<float>(h);
    const RectCmd* card = nullptr;
    const RectCmd* close = nullptr;
    std::vector<std::string> texts;
    for (const DrawCmd& d : list) {
      if (d.kind == DrawCmd::Kind::Rect) {
        const RectCmd& r = d.rect;
        EXPECT_GE(r.x, 0);
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.x + r.w, W + 0.01f);
        EXPECT_LE(r.y + r.h, H + 0.01f);
        if (r.color == 0xFFF7E8) card = &r;
        if (r.color == 0x334155) close = &r;
      }
    }
    ASSERT_NE(card, nullptr);
    ASSERT_NE(close, nullptr);
    EXPECT_GE(close->h, 48) << "big enough for a finger";
    for (const DrawCmd& d : list) {
      if (d.kind != DrawCmd::Kind::Text) continue;
      texts.push_back(d.text.text);
      const FontId f = d.text.style.font;
      // A label sits inside its control; the rest inside the card.
      const RectCmd& box = d.text.text == "TUTUP" ? *close : *card;
      for (const PlacedLine& l : d.text.lines) {
        SCOPED_TRACE(l.text);
        EXPECT_GE(l.x, box.x);
        EXPECT_LE(l.x + l.width, box.x + box.w + 0.01f);
        EXPECT_GE(l.baseline - fonts.ascent(f), box.y - 0.01f);
        EXPECT_LE(l.baseline - fonts.descent(f), box.y + box.h + 0.01f);
      }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"TUTUP", "IKLAN UJI", "Iklan layar penuh untuk pengujian"}));
    EXPECT_TRUE(ads.pointer(close->x + close->w / 2, close->y + close->h / 2, true));
    EXPECT_FALSE(ads.interstitialShowing()) << "the drawn control is the one that closes it";
  }
}

// The counter prompt and the other dialogs stand above the banner at any window size: a phone's
// banner is a view above the app, so drawing over it would not show.
TEST(Banner, DialogsKeepClearOfTheBannerAtEveryWindowSize) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{
           {1280, 720}, {640, 360}, {480, 270}, {320, 240}, {360, 760}, {2560, 1080}, {1920, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Session s;
    s.device.width = w;
    s.device.height = h;
    SimulatedAdService sizes(w, h);  // the banner size a phone's service gives for this display
    s.ads.bannerW = sizes.bannerWidth();
    s.ads.bannerH = sizes.bannerHeight();
    toMenu(s);
    s.rt.goToScreen("r_hasil");
    s.frame();
    s.ads.pending.push_back({kAdNotificationId, "banner_load", 1});
    s.frame();
    // Where the controller put the banner, in design units.
    const std::string& moved = s.ads.calls.back();
    ASSERT_EQ(moved.rfind("move_banner ", 0), 0u) << moved;
    const float bannerY = std::stof(moved.substr(moved.rfind(' ') + 1));
    const Letterbox l = s.rt.letterbox(static_cast<float>(w), static_cast<float>(h));
    const float bannerTop = l.designY(bannerY);
    for (const bool prompt : {true, false}) {
      SCOPED_TRACE(prompt ? "the counter prompt" : "a question");
      if (prompt) {
        s.frame({{InputEvent::Type::KeyDown, 0, 0, Key::Ctrl}, {InputEvent::Type::KeyUp, 0, 0, Key::Ctrl}});
      } else {
        s.rt.confirmBackToMenu();
      }
      s.frame();
      ASSERT_TRUE(s.rt.dialogs().shown());
      int drawn = 0;
      for (const DrawCmd& d : s.rt.drawList()) {
        if (d.pass != Pass::Dialog) continue;
        if (d.kind == DrawCmd::Kind::Rect && d.rect.w < kDesignWidth) {
          ++drawn;
          EXPECT_LE(d.rect.y + d.rect.h, bannerTop + 0.01f);
          EXPECT_GE(d.rect.y, 0);
        }
        if (d.kind == DrawCmd::Kind::Text) {
          for (const PlacedLine& line : d.text.lines) EXPECT_LE(line.baseline, bannerTop) << line.text;
        }
      }
      EXPECT_GT(drawn, 2);
      for (const auto& b : s.rt.dialogs().buttons()) EXPECT_LE(b.rect.y + b.rect.h, bannerTop) << b.caption;
      while (s.rt.dialogs().shown()) {
        ASSERT_TRUE(s.rt.dialogs().answer(prompt ? Dialogs::Button::Cancel : Dialogs::Button::No));
        s.frame();
      }
    }
  }
}

// While a banner shows, the design is fitted into the display above the banner's strip: on every
// screen that holds one, at a landscape window, a phone's landscape and a portrait window, all
// that the frame draws lies above the banner, and a touch on the banner is the banner's. Once
// the banner is hidden, the design has the whole display again.
TEST(Banner, EveryScreenWithABannerIsDrawnAboveItsStrip) {
  for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1280, 720}, {915, 412}, {412, 915}, {2400, 1080}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    Session s;
    s.device.width = w;
    s.device.height = h;
    SimulatedAdService sizes(w, h);
    s.ads.bannerW = sizes.bannerWidth();
    s.ads.bannerH = sizes.bannerHeight();
    const auto W = static_cast<float>(w), H = static_cast<float>(h);
    toMenu(s);
    int withBanner = 0;
    for (const ScreenDef& screen : s.rt.screens()) {
      s.rt.goToScreen(screen.id);
      s.frame();
      if (!find(s, "BannerElement")) continue;
      SCOPED_TRACE(screen.id);
      while (s.rt.dialogs().shown() && s.rt.dialogs().answer(Dialogs::Button::Ok)) s.frame();  // a test's intro
      ++withBanner;
      EXPECT_EQ(s.rt.bannerStrip(), 0) << "not before it has loaded";
      s.ads.pending.push_back({kAdNotificationId, "banner_load", 1});
      s.frame();
      ASSERT_FLOAT_EQ(s.rt.bannerStrip(), s.ads.bannerH);
      s.frame();  // the banner's box follows the next frame
      const Letterbox l = s.rt.letterbox(W, H);
      const float bannerTop = H - s.ads.bannerH;
      EXPECT_LE(kDesignHeight * l.scale + l.offY, bannerTop + 0.5f) << "the design box";
      EXPECT_GE(l.offX, -0.5f);
      EXPECT_LE(kDesignWidth * l.scale + l.offX, W + 0.5f);
      const SpriteCmd* ground = backdrop(s.rt.drawList());  // it goes on into the bars, on purpose
      for (const DrawCmd& d : s.rt.drawList()) {
        const Box b = inkBox(d, s.fonts);
        if (b.right <= b.left || (d.kind == DrawCmd::Kind::Sprite && &d.sprite == ground)) continue;
        EXPECT_LE(b.bottom * l.scale + l.offY, bannerTop + 0.5f) << (d.kind == DrawCmd::Kind::Text ? d.text.text : "");
      }
      // A touch on the middle of the banner, mapped as a back end maps it, is a tap on the banner.
      s.ads.calls.clear();
      const float x = l.designX(W / 2), y = l.designY(H - s.ads.bannerH / 2);
      s.frame({{InputEvent::Type::PointerDown, x, y}, {InputEvent::Type::PointerUp, x, y}});
      EXPECT_EQ(countOf(s.ads.calls, "show_interstitial"), 1);
      EXPECT_EQ(s.rt.currentScreen(), screen.id);
    }
    EXPECT_EQ(withBanner, 4) << "the menu and the three results";
    s.rt.goToScreen("r_tes1");  // its control hides the banner
    s.frames(2);
    EXPECT_EQ(s.rt.bannerStrip(), 0);
    const Letterbox whole = s.rt.letterbox(W, H);
    EXPECT_FLOAT_EQ(whole.scale, std::min(W / kDesignWidth, H / kDesignHeight));
  }
}

// With every load failing the app runs as it does without ads: nothing is shown, no flag rises,
// and the rewarded retry waits for each failure report.
TEST(SimulatedAds, WhenEveryLoadFailsNothingShowsAndRetriesAreSpaced) {
  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingDevice device;
  NullSharing sharing;
  FontSet fonts(assetDir() / "fonts");
  SimulatedAdService ads(1920, 1080, {.failLoads = true, .foreignEvents = true});
  AppAssembly app(Services{audio, browser, device, sharing}, ads, fonts);
  Runtime& rt = app.runtime();
  app.start();
  for (int k = 0; k < 600; ++k) {
    ads.advance(1.0 / 60);
    rt.frame({});
  }
  EXPECT_EQ(rt.currentScreen(), "menu");
  EXPECT_EQ(app.adController().interstitial_loaded, 0);
  EXPECT_EQ(app.adController().rewarded_loaded, 0);
  DrawList layer;
  Canvas c(layer, rt.layouts());
  ads.draw(c);
  EXPECT_TRUE(layer.empty());
}

}  // namespace
}  // namespace sel
