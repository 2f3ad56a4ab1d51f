// One frame through the SDL back end on the software renderer: real pixels, no display.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/assets.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "script/session.h"
#include "engine/damage.h"
#include "engine/presenter.h"
#include "temperament/temperament.h"
#include "types/browsers.h"

namespace sel {
namespace {

int luminance(std::uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

// A surface with a software renderer drawing into it, both let go at the end of the scope.
struct SoftTarget {
  SoftTarget(int w, int h, Uint32 format)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)), renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~SoftTarget() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SoftTarget(const SoftTarget&) = delete;
  SoftTarget& operator=(const SoftTarget&) = delete;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// The pixels of two surfaces of one size and layout whose colours (alpha aside) differ.
std::size_t differingPixels(const SDL_Surface* a, const SDL_Surface* b) {
  std::size_t differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(a->pixels) + y * a->pitch);
    const auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(b->pixels) + y * b->pitch);
    for (int x = 0; x < a->w; ++x) differing += (ra[x] & 0xFFFFFF) != (rb[x] & 0xFFFFFF) ? 1 : 0;
  }
  return differing;
}

TEST(SdlRender, TheMenuFrameHasItsBackgroundButtonsAndText) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.frame();
  SoftwareShooter shooter(s.fonts, assetDir() / "sprites");
  std::string why;
  ASSERT_TRUE(shooter.shoot(s.rt.drawList(), "", why)) << why;
  // The light background fills the screen; the MBTI button is teal at its centre.
  EXPECT_GT(luminance(shooter.pixel(960, 1000)), 600);
  const std::uint32_t button = shooter.pixel(1010, 520);
  EXPECT_LT(luminance(button), 400);
  EXPECT_GT(button & 0xFF, (button >> 16) & 0xFF) << "teal: more blue than red";
  // Some dark glyph pixels of the title row: the text was drawn, not just boxes.
  int dark = 0;
  for (int x = 1160; x < 1360; ++x) {
    for (int y = 60; y < 100; ++y) dark += luminance(shooter.pixel(x, y)) < 200 ? 1 : 0;
  }
  EXPECT_GT(dark, 100);
}

// A shot is drawn into its own background picture, or, with the backgrounds the build
// rasterised, drawn and written a band of rows at a time; either way the file, and the frame a
// shot without a file keeps, must hold exactly the pixels a plain full render makes. The screens
// have what a band could cut: a dialog's rounded panel, sprites SDL scales (the answer tiles), a
// long paragraph.
TEST(SdlRender, AShotHoldsThePixelsOfAFullRender) {
  struct Row {
    const char* name;
    const char* screen;  // nullptr: the menu, as the app starts
    const char* hasil;
    bool answerIntro;
  };
  for (const Row& row : {Row{"menu", nullptr, "", false}, Row{"intro dialog", "r_tes_mbti", "", false},
                         Row{"answer tiles", "r_tes1", "", true}, Row{"meaning page", "r_arti", "ENFJ", false}}) {
    Session s;
    s.start();
    while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
    if (row.screen) {
      s.app.state.hasil = row.hasil;
      s.rt.goToScreen(row.screen);
      s.frames(2);
      if (row.answerIntro) {
        while (s.rt.dialogs().answer(Dialogs::Button::Ok)) s.frame();
      }
    }
    s.frame();
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(plain);
    {
      SdlRenderer sdl(r, s.fonts, assetDir() / "sprites");
      sdl.render(s.rt.drawList(), 1920, 1080);
      SDL_RenderFlush(r);
    }
    for (const bool built : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (built ? ", the build's background" : ", the background rasterised"));
      const std::string png = (std::filesystem::temp_directory_path() / "selvarin-shot-test.png").string();
      SoftwareShooter shooter(s.fonts, assetDir() / "sprites", built ? frameDir() : std::filesystem::path{});
      std::string why;
      ASSERT_TRUE(shooter.shoot(s.rt.drawList(), png, why)) << why;
      SDL_Surface* read = IMG_Load(png.c_str());
      ASSERT_NE(read, nullptr) << IMG_GetError();
      SDL_Surface* file = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
      ASSERT_EQ(file->w, 1920);
      ASSERT_EQ(file->h, 1080);
      ASSERT_TRUE(shooter.shoot(s.rt.drawList(), "", why)) << why;
      std::size_t inFile = 0, inMemory = 0;
      for (int y = 0; y < 1080; ++y) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(plain->pixels) + y * plain->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(file->pixels) + y * file->pitch);
        for (int x = 0; x < 1920; ++x) {
          inFile += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF) ? 1 : 0;
          inMemory += (a[x] & 0xFFFFFF) != (shooter.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
      }
      EXPECT_EQ(inFile, 0u);
      EXPECT_EQ(inMemory, 0u);
      SDL_FreeSurface(file);
      SDL_FreeSurface(read);
      std::filesystem::remove(png);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(plain);
  }
}

// On a screen wider than 16:9 (a 20:9 phone) the bars beside the design box show the screen's
// light background, not black; the design box is drawn as before.
TEST(SdlRender, TheBarsOfAWideScreenShowTheBackground) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.frame();
  const int w = 2400, h = 1080;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    SdlRenderer sdl(r, s.fonts, assetDir() / "sprites");
    sdl.render(s.rt.drawList(), w, h);
  }
  const auto pixel = [out](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) + y * out->pitch)[x];
  };
  for (const int x : {5, 200, w - 200, w - 5}) {
    for (const int y : {5, 540, 1075}) EXPECT_GT(luminance(pixel(x, y)), 600) << "bar pixel " << x << "," << y;
  }
  EXPECT_LT(luminance(pixel(240 + 1010, 520)), 400) << "the MBTI button stays in the design box";
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

// Rounded rectangles are filled once into a texture and copied after: on the software renderer
// the copy must give exactly the pixels the triangles gave, blended (a shadow, a pressed button)
// or not, at fractional places (a 1280x720 window), in a window-like surface without alpha, and
// when only part of the output is drawn again.
TEST(SdlRender, ACachedRoundedRectangleHasThePixelsOfOneFilledInPlace) {
  Session s;
  DrawList list;
  const auto rect = [&list](RectCmd r) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Rect;
    c.rect = r;
    list.push_back(c);
  };
  for (int k = 0; k < 8; ++k) rect({k * 240.f, 0, 240, 1080, 0, 0x204060u + 0x1A0F07u * static_cast<unsigned>(k), 1});
  rect({0, 0, 1920, 1080, 0, 0x000000, 0.45f});
  rect({410.3f, 260.7f, 1100, 560, 28, 0x000000, 0.18f});
  rect({410.3f, 250.7f, 1100, 560, 28, 0xFFFFFF, 1});
  rect({505.5f, 700.25f, 420, 96, 24, 0x0F766E, 0.7f});
  rect({995.1f, 700.25f, 420, 96, 48, 0xE2E8F0, 1});
  rect({1800.6f, 1000.4f, 300, 200, 40, 0x7C3AED, 0.5f});  // past the edge
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1000, 700}}) {
      const SoftTarget direct(w, h, format), cached(w, h, format);
      SdlRenderer once(direct.renderer, s.fonts, assetDir() / "sprites");
      once.keepNothing();
      once.render(list, w, h);
      SDL_RenderPresent(direct.renderer);
      SdlRenderer kept(cached.renderer, s.fonts, assetDir() / "sprites");
      const SDL_Rect part{w / 3, h / 2, w / 5, h / 3};
      for (const SDL_Rect* area : {static_cast<const SDL_Rect*>(nullptr), static_cast<const SDL_Rect*>(nullptr), &part}) {
        kept.render(list, w, h, area);
        SDL_RenderPresent(cached.renderer);
        EXPECT_EQ(differingPixels(direct.surface, cached.surface), 0u)
            << w << "x" << h << " in " << SDL_GetPixelFormatName(format) << (area ? ", part drawn again" : "");
      }
    }
  }
}

// A screen's background reaches far past a window of the design's shape; the renderer keeps
// only the part the window shows, in the window's own pixel layout. The window must show what the
// whole picture drawn at its place shows: the picture rasterised whole, laid where it goes, its
// edge rows stretched over what lies beyond it (a portrait window), then the rest of the frame.
// (An opaque picture blended gives the same pixels as copied.)
TEST(SdlRender, TheBackgroundKeptAsTheShownPartDrawsAsTheWholePicture) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.frame();
  const DrawList menu = s.rt.drawList();
  s.app.state.hasil = "ENFJ";
  s.rt.goToScreen("r_arti");
  s.frames(3);
  const DrawList meaning = s.rt.drawList();
  for (const auto& [name, list] : {std::pair{"menu", &menu}, std::pair{"meaning page", &meaning}}) {
    const SpriteCmd* bg = backdrop(*list);
    ASSERT_NE(bg, nullptr) << name;
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1600, 720}, std::pair{720, 1280}}) {
      SCOPED_TRACE(std::string(name) + " at " + std::to_string(w) + "x" + std::to_string(h));
      const SoftTarget kept(w, h, SDL_PIXELFORMAT_RGB888), whole(w, h, SDL_PIXELFORMAT_RGB888);
      {
        SdlRenderer part(kept.renderer, s.fonts, assetDir() / "sprites");
        part.setOutputFormat(SDL_PIXELFORMAT_RGB888);
        part.render(*list, w, h);
        SDL_RenderFlush(kept.renderer);

        const Letterbox l = letterboxFor(static_cast<float>(w), static_cast<float>(h));
        const SDL_Rect at = SdlRenderer::spritePlace(*bg, l.scale, l.offX, l.offY);
        SDL_Surface* picture = rasteriseSprite(assetDir() / "sprites", *bg->sprite, bg->frame, at.w, at.h);
        ASSERT_NE(picture, nullptr);
        SDL_Rect to = at;
        SDL_BlitSurface(picture, nullptr, whole.surface, &to);
        const int r = at.x + at.w, b = at.y + at.h;
        const std::pair<SDL_Rect, SDL_Rect> edges[] = {{{0, 0, at.w, 1}, {at.x, 0, at.w, at.y}},
                                                       {{0, at.h - 1, at.w, 1}, {at.x, b, at.w, h - b}},
                                                       {{0, 0, 1, at.h}, {0, at.y, at.x, at.h}},
                                                       {{at.w - 1, 0, 1, at.h}, {r, at.y, w - r, at.h}}};
        for (auto [from, onto] : edges) {
          if (onto.w > 0 && onto.h > 0) SDL_BlitScaled(picture, &from, whole.surface, &onto);
        }
        SDL_FreeSurface(picture);
        SdlRenderer rest(whole.renderer, s.fonts, assetDir() / "sprites");
        rest.render(*list, w, h, nullptr, 1);
        SDL_RenderFlush(whole.renderer);
      }
      EXPECT_EQ(differingPixels(kept.surface, whole.surface), 0u);
    }
  }
}

// The shining DETAIL label drawn again change after change, as the window does (only the area
// that changed), through two rounds of its pictures: from the second round on its areas are
// copied as kept, and after every change the output equals the whole page drawn afresh.
TEST(SdlRender, AnAnimationCopiedAsKeptLooksAsTheWholePageDrawnAfresh) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.app.state.hasil = "ENFJ";
  s.rt.goToScreen("r_arti");
  s.frames(3);
  constexpr int w = 1280, h = 720;
  const SoftTarget out(w, h, SDL_PIXELFORMAT_RGB888), fresh(w, h, SDL_PIXELFORMAT_RGB888);
  {
    SdlRenderer window(out.renderer, s.fonts, assetDir() / "sprites");
    window.setOutputFormat(SDL_PIXELFORMAT_RGB888);
    Presenter presenter;
    const DrawList ads;
    int changes = 0;
    for (int step = 0; step < 80; ++step) {
      s.frame();
      const Picture p{s.rt.drawList(), 0, ads, w, h};
      if (!presenter.differs(p)) continue;
      const std::optional<Redraw> redraw = presenter.plan(p, s.fonts);
      presenter.shown(p);
      if (!redraw) continue;
      const SDL_Rect area{redraw->area.x, redraw->area.y, redraw->area.w, redraw->area.h};
      window.render(s.rt.drawList(), w, h, changes == 0 ? nullptr : &area);
      SDL_RenderFlush(out.renderer);
      ++changes;
      SdlRenderer whole(fresh.renderer, s.fonts, assetDir() / "sprites");
      whole.setOutputFormat(SDL_PIXELFORMAT_RGB888);
      whole.render(s.rt.drawList(), w, h);
      SDL_RenderFlush(fresh.renderer);
      ASSERT_EQ(differingPixels(out.surface, fresh.surface), 0u) << "after change " << changes;
    }
    EXPECT_GT(changes, 20) << "the label goes round its pictures more than twice";
    EXPECT_GT(window.compositesReused(), changes / 3) << "the second round and after copied as kept";
  }
}

TEST(SdlRender, AMissingSpriteFileDrawsNothingAndDoesNotStop) {
  Session s;
  SpriteInfo ghost{"spr_does_not_exist", 1, 100, 100, 50, 50};
  DrawList list(1);
  list[0].kind = DrawCmd::Kind::Sprite;
  list[0].sprite = {&ghost, 0, 500, 500};
  SoftwareShooter shooter(s.fonts, assetDir() / "sprites");
  std::string why;
  EXPECT_TRUE(shooter.shoot(list, "", why));
  EXPECT_EQ(shooter.pixel(500, 500) & 0xFFFFFF, 0u) << "only the black clear colour";
}

// --- the art against the layout --------------------------------------------------------------

// A background's picture at one unit a pixel, and for each row the colour most of the row has:
// the quiet base there, the decorations being what differs from it.
struct Backdrop {
  SDL_Surface* picture = nullptr;
  std::vector<std::uint32_t> base;
  float offX = 0, offY = 0;
};

Backdrop rasterised(const SpriteInfo& info) {
  Backdrop b;
  SDL_Surface* raw = rasteriseSprite(assetDir() / "sprites", info, 0, static_cast<int>(info.width),
                                     static_cast<int>(info.height));
  if (!raw) return b;
  b.picture = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  b.offX = info.originX;
  b.offY = info.originY;
  for (int y = 0; y < b.picture->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(b.picture->pixels) + y * b.picture->pitch);
    std::map<std::uint32_t, int> seen;
    for (int x = 0; x < b.picture->w; ++x) ++seen[row[x] & 0xFFFFFF];
    b.base.push_back(std::max_element(seen.begin(), seen.end(), [](auto& l, auto& r) { return l.second < r.second; })->first);
  }
  return b;
}

// Pixels of the box (design units) where the picture differs from its row's base.
int decorated(const Backdrop& b, const Box& box) {
  int n = 0;
  const int x0 = std::max(0, static_cast<int>(box.left)), x1 = std::min(1920, static_cast<int>(box.right));
  // The family band along the top edge, which the headings stand on, is the ground there.
  constexpr int kBand = 112;
  const int y0 = std::max(kBand, static_cast<int>(box.top)), y1 = std::min(1080, static_cast<int>(box.bottom));
  for (int y = y0; y < y1; ++y) {
    const int py = y + static_cast<int>(b.offY);
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const char*>(b.picture->pixels) + py * b.picture->pitch);
    const std::uint32_t base = b.base[static_cast<std::size_t>(py)];
    for (int x = x0; x < x1; ++x) {
      const std::uint32_t p = row[x + static_cast<int>(b.offX)];
      int d = 0;
      for (int shift : {0, 8, 16}) d += std::abs(static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((base >> shift) & 0xFF));
      n += d > 12 ? 1 : 0;
    }
  }
  return n;
}

// Every text line, panel and picture that a screen draws over its background stands on the
// background's quiet base: no decoration lies under it. Every screen is looked at in the states
// that change what it draws: each type and temperament on the description pages, each story,
// answer and reading of the quiz, each item of the two tests.
TEST(Art, NoDecorationLiesUnderATextPanelOrPicture) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  std::map<std::string, Backdrop> pictures;
  std::set<std::string> faults;
  const auto look = [&](const std::string& what) {
    const SpriteCmd* bg = backdrop(s.rt.drawList());
    if (!bg) return;
    const std::string name(bg->sprite->name);
    if (!pictures.count(name)) pictures[name] = rasterised(*bg->sprite);
    const Backdrop& b = pictures[name];
    ASSERT_NE(b.picture, nullptr) << name;
    const FontMetrics& m = s.fonts;
    // A caption or a bar on a button or a tile stands on that, not on the background.
    std::vector<Box> covers;
    const auto onCover = [&](const Box& x) {
      return std::any_of(covers.begin(), covers.end(), [&](const Box& c) {
        return x.left >= c.left && x.right <= c.right && x.top >= c.top && x.bottom <= c.bottom;
      });
    };
    for (const DrawCmd& d : s.rt.drawList()) {
      if (d.pass == Pass::Dialog || (d.kind == DrawCmd::Kind::Sprite && &d.sprite == bg)) continue;
      std::vector<std::pair<std::string, Box>> boxes;
      if (d.kind == DrawCmd::Kind::Text) {
        for (const PlacedLine& l : d.text.lines) {
          if (l.width > 0) boxes.push_back({"text \"" + l.text.substr(0, 30) + "\"", {l.x, l.baseline - m.ascent(d.text.style.font), l.x + l.width, l.baseline - m.descent(d.text.style.font)}});
        }
      } else if (d.kind == DrawCmd::Kind::Rect) {
        boxes.push_back({"a panel", {d.rect.x, d.rect.y, d.rect.x + d.rect.w, d.rect.y + d.rect.h}});
      } else {
        const std::string_view picture = d.sprite.sprite->name;
        // The pictures that let the background through round their figures (the menu's eye is
        // a decoration itself).
        if (picture == "spr_personality_char" || picture == "spr_temperament_info") {
          boxes.push_back({"picture " + std::string(picture), inkBox(d, m)});
        } else {
          covers.push_back(inkBox(d, m));
        }
      }
      for (const auto& [kind, box] : boxes) {
        if (onCover(box)) continue;
        const int n = decorated(b, box);
        if (n > 12) faults.insert(name + " " + what.substr(0, what.find(' ')) + ": " + kind.substr(0, kind.find(' ')) + " at " + std::to_string(static_cast<int>(box.left)) + "," + std::to_string(static_cast<int>(box.top)) + " (" + kind + ")");
      }
    }
  };
  const auto show = [&](const std::string& screen, const std::string& what, auto&& set) {
    set();
    s.rt.goToScreen(screen);
    s.frames(2);
    while (s.rt.dialogs().shown() && s.rt.dialogs().answer(Dialogs::Button::Ok)) s.frame();
    set();
    s.frame();
    look(screen + " " + what);
  };
  for (const ScreenDef& screen : s.rt.screens()) show(screen.id, "", [] {});
  std::vector<std::string> keys(std::begin(kTypeKeys), std::end(kTypeKeys));
  keys.insert(keys.end(), kTemperamentNames.begin(), kTemperamentNames.end());
  for (const std::string& key : keys) {
    for (const char* page : {"r_arti", "r_ciri", "r_saranDanKerja"}) {
      show(page, key, [&] { s.app.state.hasil = key; s.app.state.play = 0; });
    }
  }
  for (int n = 1; n <= 21; ++n) {
    show("r_kokologi_tes", std::to_string(n), [&] { s.app.state.soal = n; });
    for (int a = 1; a <= 4; ++a) {
      show("r_hasil3", std::to_string(n) + "/" + std::to_string(a), [&] { s.app.state.soal = n; s.app.state.jawab = a; });
    }
  }
  for (int n = 1; n <= 60; ++n) show("r_tes_mbti", std::to_string(n), [&] { s.app.state.soal = n; });
  for (int n = 1; n <= 40; ++n) show("r_tes1", std::to_string(n), [&] { s.app.state.soal = n; });
  for (int k = 0; k < 4; ++k) {
    show("r_hasil2", std::string(kTemperamentNames[static_cast<std::size_t>(k)]), [&] {
      int* counts[] = {&s.app.state.jwbA, &s.app.state.jwbB, &s.app.state.jwbC, &s.app.state.jwbD};
      for (int j = 0; j < 4; ++j) *counts[j] = j == k ? 20 : 6;
    });
  }
  for (auto& [name, b] : pictures) SDL_FreeSurface(b.picture);
  std::string all;
  for (const std::string& f : faults) all += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << faults.size() << " decorations under content:" << all;
}

}  // namespace
}  // namespace sel
