// What a frame costs: one core frame on each family of screens with the layout cache warm, a
// layout cache miss, and one frame through the SDL back end on the software renderer. And what
// the check of the app's files adds to every start.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "app/asset_check.h"
#include "content/content.h"
#include "engine/presenter.h"
#include "kokology/kokology.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "script/session.h"

namespace sel {
namespace {

// The app brought to a screen with the state that makes it draw its most.
std::unique_ptr<Session> onScreen(const std::string& screen, const std::function<void(AppState&)>& setup) {
  auto s = std::make_unique<Session>();
  s->start();
  while (s->rt.currentScreen() != "menu") s->frame();
  setup(s->app.state);
  s->rt.goToScreen(screen);
  s->frame();
  while (s->rt.dialogs().answer(Dialogs::Button::Ok)) s->frame();
  setup(s->app.state);
  s->frames(3);
  return s;
}

// The Kokology story with the most text, story and answers together.
int longestStory() {
  int best = 1;
  std::size_t most = 0;
  for (int n = 1; n <= kKokologyStories; ++n) {
    const KokologyStory* st = kokologyStory(n);
    std::size_t size = st->story.size();
    for (const auto& a : st->answers) size += a.size();
    if (size > most) most = size, best = n;
  }
  return best;
}

// The MBTI type whose three pages carry the most text.
std::string heaviestType() {
  std::string best;
  std::size_t most = 0;
  for (const auto& [key, fields] : mbtiTypes()) {
    std::size_t size = 0;
    for (const auto& [name, text] : fields) size += text.size();
    if (size > most) most = size, best = key;
  }
  return best;
}

struct ScreenCase {
  const char* name;
  const char* screen;
  std::function<void(AppState&)> setup;
};

const std::vector<ScreenCase>& screenCases() {
  static const std::vector<ScreenCase> cases{
      {"menu", "menu", [](AppState&) {}},
      {"mbti_test", "r_tes_mbti", [](AppState& s) { s.soal = 30, s.play = 1; }},
      {"mbti_result", "r_hasil", [](AppState& s) { s.play = 1, s.i = 9, s.e = 6; }},
      {"meaning_page", "r_arti", [](AppState& s) { s.hasil = heaviestType(); }},
      {"advice_page", "r_saranDanKerja", [](AppState& s) { s.hasil = heaviestType(); }},
      {"temperament_meaning", "r_arti", [](AppState& s) { s.hasil = "MELANKOLIS"; }},
      {"temperament_test", "r_tes1", [](AppState& s) { s.soal = 20; }},
      {"temperament_result", "r_hasil2", [](AppState& s) { s.jwbB = 20; }},
      {"kokology_story", "r_kokologi_tes", [](AppState& s) { s.soal = longestStory(); }},
      {"kokology_reading", "r_hasil3", [](AppState& s) { s.soal = 2, s.jawab = 4; }},
      {"type_browser", "r_16Personality", [](AppState&) {}},
      {"info_page", "r_help6", [](AppState&) {}},
  };
  return cases;
}

void BM_CoreFrame(benchmark::State& state) {
  const ScreenCase& c = screenCases()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.name);
  auto s = onScreen(c.screen, c.setup);
  for (auto _ : state) {
    s->frame();
    benchmark::DoNotOptimize(s->rt.drawList().data());
  }
}
BENCHMARK(BM_CoreFrame)->DenseRange(0, 11);

// Every text of the page laid out again, as on the first frame of a screen.
void BM_CoreFrameLayoutMiss(benchmark::State& state) {
  auto s = onScreen("r_arti", [](AppState& st) { st.hasil = heaviestType(); });
  for (auto _ : state) {
    s->rt.layouts().clear();
    s->frame();
  }
}
BENCHMARK(BM_CoreFrameLayoutMiss);

// One frame drawn by the SDL back end on the software renderer at 1920 x 1080, caches warm.
void BM_SoftwareSdlFrame(benchmark::State& state) {
  const ScreenCase& c = screenCases()[static_cast<std::size_t>(state.range(0))];
  state.SetLabel(c.name);
  auto s = onScreen(c.screen, c.setup);
  SoftwareShooter shooter(s->fonts, assetDir() / "sprites");
  std::string why;
  shooter.shoot(s->rt.drawList(), "", why);
  for (auto _ : state) {
    s->frame();
    shooter.shoot(s->rt.drawList(), "", why);
  }
}
BENCHMARK(BM_SoftwareSdlFrame)->Arg(0)->Arg(3)->Arg(8)->Unit(benchmark::kMillisecond);

// The check of every file against the manifest at start: as it runs (sizes, and the hash of a
// file changed since the build), and with every file hashed (the files cached by the system).
void BM_AssetCheck(benchmark::State& state) {
  const bool everyHash = state.range(0) != 0;
  state.SetLabel(everyHash ? "every file hashed" : "at start");
  const AssetFolders folders = installedAssets();
  for (auto _ : state) benchmark::DoNotOptimize(checkAssets(folders, everyHash));
}
BENCHMARK(BM_AssetCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The MBTI test's first frame in a 1280 x 720 window on the software renderer, its intro dialog
// up (a dimmed screen, a panel with its shadow, a button): drawn whole, caches warm.
void BM_SoftwareDialogFrame(benchmark::State& state) {
  auto s = std::make_unique<Session>();
  s->start();
  while (s->rt.currentScreen() != "menu") s->frame();
  s->rt.goToScreen("r_tes_mbti");
  s->frames(2);
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    SdlRenderer sdl(r, s->fonts, assetDir() / "sprites");
    for (auto _ : state) {
      sdl.render(s->rt.drawList(), 1280, 720);
      SDL_RenderFlush(r);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}
BENCHMARK(BM_SoftwareDialogFrame)->Unit(benchmark::kMillisecond);

// One change of the meaning page's shining DETAIL label in a 1280 x 720 window on the software
// renderer, as the window's loop makes it: the steps to the label's next image, the presenter's
// comparison with the picture on show, the changed part drawn again. Arg 1: opaque pictures kept
// in the window surface's layout, as a window's renderer keeps them; 0: in their own.
void BM_ShiningLabelChange(benchmark::State& state) {
  auto s = onScreen("r_arti", [](AppState& st) { st.hasil = heaviestType(); });
  state.SetLabel(state.range(0) ? "pictures in the output's layout" : "pictures in their own layout");
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    SdlRenderer sdl(r, s->fonts, assetDir() / "sprites");
    if (state.range(0)) sdl.setOutputFormat(SDL_PIXELFORMAT_RGB888);
    Presenter presenter;
    const DrawList ads;
    long pixels = 0;
    for (auto _ : state) {
      do {
        s->frame();
      } while (!s->rt.pictureChanged());
      const Picture p{s->rt.drawList(), 0, ads, 1280, 720};
      const std::optional<Redraw> redraw = presenter.plan(p, s->fonts);
      presenter.shown(p);
      if (!redraw) continue;
      const SDL_Rect area{redraw->area.x, redraw->area.y, redraw->area.w, redraw->area.h};
      sdl.render(s->rt.drawList(), 1280, 720, &area);
      SDL_RenderFlush(r);
      pixels = static_cast<long>(area.w) * area.h;
    }
    state.counters["pixels drawn"] = static_cast<double>(pixels);
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}
BENCHMARK(BM_ShiningLabelChange)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The menu, then the MBTI test's first picture, drawn whole in a window of the given width and
// 720 high, one after the other with the same renderer, as a user goes back and forth: each
// screen's background must come from the cache, not be rasterised again.
void BM_MenuAndTestRevisited(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)), h = 720;
  auto s = onScreen("menu", [](AppState&) {});
  const DrawList menu = s->rt.drawList();
  s->rt.goToScreen("r_tes_mbti");
  s->frames(2);
  const DrawList test = s->rt.drawList();
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    SdlRenderer sdl(r, s->fonts, assetDir() / "sprites");
    sdl.setOutputFormat(SDL_PIXELFORMAT_RGB888);
    for (auto _ : state) {
      sdl.render(menu, w, h);
      SDL_RenderFlush(r);
      sdl.render(test, w, h);
      SDL_RenderFlush(r);
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}
BENCHMARK(BM_MenuAndTestRevisited)->Arg(1280)->Arg(1600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sel

BENCHMARK_MAIN();
