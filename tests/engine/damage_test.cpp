// Which part of the picture a frame changed, from two draw lists.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>

#include "engine/damage.h"
#include "engine/presenter.h"
#include "fake_metrics.h"

namespace sel {
namespace {

// Lines 40 tall, 30 of them above the baseline.
struct FixedMetrics final : test::FakeMetrics {
  FixedMetrics() : FakeMetrics(40) {}
};

constexpr SpriteInfo kTile{"tile", 2, 100, 50, 50, 25};

DrawCmd sprite(float x, float y, int frame = 0) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Sprite;
  c.sprite = {&kTile, frame, x, y};
  return c;
}

DrawCmd rect(float x, float y, float w, float h) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Rect;
  c.rect = {x, y, w, h};
  return c;
}

DrawCmd text(const char* t, float x, float baseline) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Text;
  c.text.text = t;
  c.text.lines = {{t, x, baseline, 10.0f * static_cast<float>(std::string_view(t).size())}};
  return c;
}

TEST(Damage, TheChangedAreaHoldsWhereEachChangedCommandWasAndIsNow) {
  const FixedMetrics m;
  const DrawList base{rect(0, 0, 1920, 1080), sprite(500, 500), text("abc", 100, 200)};
  struct Row {
    const char* what;
    DrawList after;
    std::optional<Box> area;  // nothing: the same picture
  };
  const std::vector<Row> rows{
      {"the same list", base, std::nullopt},
      {"a sprite moves", {base[0], sprite(600, 500), base[2]}, Box{450, 475, 650, 525}},
      {"a sprite changes its image in place", {base[0], sprite(500, 500, 1), base[2]}, Box{450, 475, 550, 525}},
      // The line's box reaches a quarter of its height past the glyphs' box on each side.
      {"a text changes", {base[0], base[1], text("abd", 100, 200)}, Box{90, 160, 140, 220}},
      {"a command is added on top", {base[0], base[1], base[2], rect(10, 20, 30, 40)}, Box{10, 20, 40, 60}},
      {"a command goes", {base[0], base[1]}, Box{90, 160, 140, 220}},
      {"an empty rectangle appears", {base[0], base[1], base[2], rect(5, 5, 0, 0)}, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const std::optional<Box> got = changedArea(base, r.after, m);
    ASSERT_EQ(got.has_value(), r.area.has_value());
    if (!got) continue;
    EXPECT_FLOAT_EQ(got->left, r.area->left);
    EXPECT_FLOAT_EQ(got->top, r.area->top);
    EXPECT_FLOAT_EQ(got->right, r.area->right);
    EXPECT_FLOAT_EQ(got->bottom, r.area->bottom);
  }
}

TEST(Damage, AMirroredSpriteAndAWrappedTextKeepTheirWholeBoxes) {
  const FixedMetrics m;
  DrawCmd mirrored = sprite(500, 500);
  mirrored.sprite.xscale = -2;
  const Box b = inkBox(mirrored, m);
  EXPECT_FLOAT_EQ(b.left, 400);
  EXPECT_FLOAT_EQ(b.right, 600);
  DrawCmd two = text("ab", 100, 200);
  two.text.lines.push_back({"longer", 50, 260, 60});
  const Box t = inkBox(two, m);
  EXPECT_FLOAT_EQ(t.left, 40);
  EXPECT_FLOAT_EQ(t.top, 160);
  EXPECT_FLOAT_EQ(t.right, 130);
  EXPECT_FLOAT_EQ(t.bottom, 280);
}

constexpr SpriteInfo kBackground{"bg", 1, 1920, 1080, 0, 0};

DrawCmd background(float x = 0, float y = 0) {
  DrawCmd c;
  c.kind = DrawCmd::Kind::Sprite;
  c.sprite = {&kBackground, 0, x, y};
  return c;
}

TEST(Damage, OnlyAFirstPictureOverTheWholeDesignIsTheBackdrop) {
  struct Case {
    const char* what;
    DrawList list;
    bool backdrop;
  };
  const Case cases[] = {
      {"a full-screen picture first", {background(), sprite(10, 10)}, true},
      {"nothing drawn", {}, false},
      {"a full-screen picture, but not first", {sprite(10, 10), background()}, false},
      {"a picture short of the right edge", {background(-5, 0)}, false},
      {"a rectangle first", {rect(0, 0, 1920, 1080)}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(backdrop(c.list) != nullptr, c.backdrop) << c.what;
}

TEST(Damage, TheBarsAreDrawnAgainOnlyWhenTheBackdropChanges) {
  EXPECT_TRUE(sameBackdrop({background(), sprite(10, 10)}, {background(), sprite(90, 90)}));
  DrawCmd other = background();
  other.sprite.alpha = 0.5f;
  EXPECT_FALSE(sameBackdrop({background()}, {other}));
  EXPECT_FALSE(sameBackdrop({background()}, {sprite(10, 10)}));
  EXPECT_TRUE(sameBackdrop({sprite(10, 10)}, {rect(0, 0, 5, 5)}));
}

// The presenter: what a back end draws again of each picture, and where a pointer lands.
std::optional<PixelRect> present(Presenter& p, const DrawList& app, const DrawList& ads = {}, int w = 1920,
                                 int h = 1080, float strip = 0) {
  const FixedMetrics m;
  const Picture picture{app, strip, ads, w, h};
  const std::optional<Redraw> r = p.plan(picture, m);
  p.shown(picture);
  if (!r) return std::nullopt;
  return r->area;
}

TEST(Presenter, DrawsWholeWhatItCannotNarrowAndElseOnlyWhatChanged) {
  const DrawList base{background(), rect(100, 100, 50, 50)};
  const DrawList moved{background(), rect(200, 100, 50, 50)};
  const PixelRect whole{0, 0, 1920, 1080};
  Presenter p;
  EXPECT_EQ(present(p, base), whole) << "the first picture";
  EXPECT_FALSE(p.differs({base, 0, {}, 1920, 1080}));
  EXPECT_EQ(present(p, base), std::nullopt) << "the same picture";
  EXPECT_EQ(present(p, moved), (PixelRect{98, 98, 154, 54})) << "where the rectangle was and is";
  EXPECT_EQ(present(p, moved, {rect(10, 1000, 20, 10)}), (PixelRect{8, 998, 24, 14})) << "the ad layer, in pixels";
  // At half size the design's change is halved; the ad layer stays in pixels.
  present(p, base, {}, 960, 540);
  EXPECT_EQ(present(p, moved, {}, 960, 540), (PixelRect{48, 48, 79, 29}));

  DrawList faded = base;  // another background: it shows in the bars as well
  faded[0].sprite.alpha = 0.5f;
  const struct {
    const char* what;
    std::function<std::optional<PixelRect>(Presenter&)> next;
    PixelRect area;
  } wholes[] = {
      {"a new size", [&](Presenter& q) { return present(q, moved, {}, 1280, 720); }, {0, 0, 1280, 720}},
      {"the banner's strip moves the design", [&](Presenter& q) { return present(q, moved, {}, 1920, 1080, 50); }, whole},
      {"a new background", [&](Presenter& q) { return present(q, faded); }, whole},
      {"the output lost its picture", [&](Presenter& q) { q.invalidate(); return present(q, moved); }, whole},
      {"an output that keeps no picture", [&](Presenter& q) { q.setKeepsPicture(false); return present(q, moved); }, whole},
  };
  for (const auto& c : wholes) {
    Presenter q;
    present(q, base);
    EXPECT_EQ(c.next(q), c.area) << c.what;
  }
}

// A pointer goes through the letterbox of the output as it is now, with the banner strip of the
// picture on show: not through a size cached by the last present.
TEST(Presenter, APointerIsMappedThroughTheOutputAsItIsNow) {
  Presenter p;
  const DesignPoint first = p.toDesign(960, 540, 960, 540);
  EXPECT_FLOAT_EQ(first.x, 1920) << "before anything is shown";
  present(p, {rect(0, 0, 1, 1)}, {}, 1920, 1080);
  const DesignPoint resized = p.toDesign(480, 270, 960, 540);
  EXPECT_FLOAT_EQ(resized.x, 960);
  EXPECT_FLOAT_EQ(resized.y, 540);
  present(p, {rect(0, 0, 1, 1)}, {}, 1920, 1080, 108);  // the design fitted above a banner
  const Letterbox l = letterboxFor(1920, 1080, 108);
  const DesignPoint above = p.toDesign(l.offX + 960 * l.scale, l.offY, 1920, 1080);
  EXPECT_FLOAT_EQ(above.x, 960);
  EXPECT_FLOAT_EQ(above.y, 0);
}

TEST(Presenter, PixelBoxesRoundOutwardsWithAMargin) {
  EXPECT_EQ(pixelBox({10.5f, 20.2f, 30.1f, 40.9f}), (PixelRect{8, 18, 25, 25}));
  EXPECT_EQ(pixelBox({100, 100, 200, 150}, Letterbox{0.5f, 10, 20}), (PixelRect{58, 68, 54, 29}));
  EXPECT_TRUE(intersect({0, 0, 10, 10}, {20, 20, 5, 5}).empty());
  EXPECT_EQ(unite({}, {1, 2, 3, 4}), (PixelRect{1, 2, 3, 4}));
}

}  // namespace
}  // namespace sel
