#pragma once
// The web back end: the app drawn on the page's Canvas2D and heard through its audio, through a
// handful of JavaScript calls (web/app.js holds their other half).
// Implements: drawing (sprites as SVG images, rectangles, text lines with the same font files as
// web fonts), only where the presenter says the picture changed; the screen's background in the
// bars around the design box; the page's loading indication while a picture the frame needs is
// still on its way (no screen is shown with a hole); the three sounds; links in a new tab;
// result cards to the share sheet (or a download); the layout of the page's mirror of the
// semantic tree over the canvas.
// Does not: native dialogs (the core draws its own); input (the composition takes the page's).
#include <string_view>

#include "engine/draw_list.h"
#include "engine/presenter.h"
#include "engine/services.h"

namespace sel {

class WebAudio final : public Audio {
 public:
  void play(std::string_view s, bool loop) override;
  void stop(std::string_view s) override;
  [[nodiscard]] bool isPlaying(std::string_view s) const override;
};

class WebBrowser final : public Browser {
 public:
  void openUrl(std::string_view url, std::string_view) override;
};

class WebDevice final : public DeviceInfo {
 public:
  [[nodiscard]] int displayWidth() const override;
  [[nodiscard]] int displayHeight() const override;
  [[nodiscard]] bool isIos() const override;
};

// A card is drawn on a canvas of its own and handed to the phone's share sheet, or downloaded
// where the browser has none (web/app.js).
class WebSharing final : public Sharing {
 public:
  ShareOutcome share(const ShareCard& card) override;
};

// The page's canvas: what it shows, drawn again only where the presenter says it changed. A
// canvas keeps its pixels between frames; it is cleared when its size is set, so a resize (the
// page calls sel_redraw) draws it all.
class WebCanvas {
 public:
  [[nodiscard]] int width() const;
  [[nodiscard]] int height() const;
  // Draws the picture when it differs from what the canvas shows (the app's list in design
  // units, the ad layer in canvas pixels); true when the canvas changed. While a picture of the
  // frame is missing the canvas keeps what it shows, under the loading indication.
  bool present(const DrawList& app, float bannerStrip, const DrawList& ads, const FontMetrics& metrics);
  // The canvas lost its pixels or was shown again: it is drawn whole next.
  void invalidate() noexcept { presenter_.invalidate(); }
  // The design as the canvas shows it, in the canvas as it is now; a canvas pixel's design point.
  [[nodiscard]] Letterbox letterbox() const;
  [[nodiscard]] DesignPoint toDesign(float x, float y) const;
  // A canvas pixel in the page's CSS pixels.
  [[nodiscard]] double cssX(double px) const;
  [[nodiscard]] double cssY(double py) const;
  // Lays the page's mirror of the tree over the canvas (in CSS pixels) when the design moved.
  void placeMirror();

 private:
  Presenter presenter_;
  bool waiting_ = false;  // the loading indication stands, for a picture the frame needs
  Letterbox mirrored_{0, 0, 0};
};

}  // namespace sel
