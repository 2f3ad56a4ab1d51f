#pragma once
// The frame loop. One call of frame() is one logic frame at 60 per second:
//   1. deliver what arrived since the last frame (dialog answers, then the registered
//      deliverers such as the ad events)
//   2. input: pointer press, release over, release anywhere, tap; key down (every frame while
//      held) and key release; a cancel lets go of every key and the pointer without a release.
//      A dialog on screen takes the pointer and the keys.
//      While an integer prompt is up, steps 2-4 and 6 do not run: the frame logic waits.
//   3. every-frame handlers of every element, in creation order; elements spawned by them join
//      the screen here (creation handler, then screen start)
//   4. sprite animation, with animation end
//   5. drawing: main pass, late pass, overlay pass, then the dialogs (when a screen change is
//      asked for, the handlers run but their picture is not made: the new screen's is)
//   6. the screen change asked for during the frame, if any (the last request wins):
//      screen end of the old elements, destroy them, create the new ones (creation handlers in
//      layout order), then their screen-start handlers
//   7. the semantic tree of what is on show, and the focus ring above everything
//
// Keyboard focus: Tab, Shift+Tab and the arrows move it over the tree's controls in reading
// order, through one place with no focus between the last control and the first (where a page
// lets the focus leave for the browser). Enter on a focused control is a tap on its centre:
// a press and a release there, in the same frame. A pointer press takes the focus away; a new
// screen starts without one; a dialog keeps a focus of its own (engine/dialogs.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs.h"
#include "engine/draw_list.h"
#include "engine/element.h"
#include "engine/frame_clock.h"
#include "engine/input.h"
#include "engine/letterbox.h"
#include "engine/mute.h"
#include "engine/rest.h"
#include "engine/semantics.h"
#include "engine/services.h"

namespace sel {


using ElementFactory = std::function<std::unique_ptr<Element>()>;

struct Placement {
  ElementFactory make;
  float x = 0;
  float y = 0;
  int reading = 0;  // where its words stand in the reading order: by this first, then by rows
};

struct ScreenDef {
  std::string id;
  std::vector<Placement> elements;  // in creation order
  std::string title = {};  // what a screen reader hears on entering a screen that shows no words of its own
};

struct Services {
  Audio& audio;
  Browser& browser;
  DeviceInfo& device;
  Sharing& sharing;
};

// What the focus ring says beside a control, after the Enter key's sign: what that key does.
inline constexpr std::string_view kFocusHint = "Pilih";
// What the Back key asks on a screen that leaves for the menu only when told to.
inline constexpr std::string_view kBackToMenuQuestion = "BACK TO MENU ?";

// Tap gesture: a short press and release without much movement.
inline constexpr int kTapMaxFrames = 30;
inline constexpr float kTapMaxDistance = 30;

class Runtime {
 public:
  Runtime(Services services, const FontMetrics& metrics);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The screen list; order matters for goToNextScreen and goToPreviousScreen.
  void setScreens(std::vector<ScreenDef> screens);
  // Enters the first screen of the list, before the first frame.
  void start();
  void frame(const std::vector<InputEvent>& input);

  // Screen flow. A change is recorded and applied at the end of the frame; the last one wins.
  void goToScreen(std::string_view id);
  void goToNextScreen();
  void goToPreviousScreen();
  // Asks "BACK TO MENU ?" once per press of the Back key; Yes goes to the menu screen named here.
  void confirmBackToMenu();
  // What an element says of itself changed without a change of what it draws: the tree is
  // described again after this frame's drawing.
  void describeAgain() noexcept { describedFrom_ = {}; }
  void setMenuScreen(std::string_view id) { menu_ = id; }
  // Adds an element to the current screen once the frame's every-frame handlers are done; it
  // goes away with the screen.
  void spawn(std::unique_ptr<Element> e, float x, float y);

  [[nodiscard]] const std::string& currentScreen() const;
  [[nodiscard]] int screenIndex() const noexcept { return current_; }
  [[nodiscard]] int screenIndexOf(std::string_view id) const noexcept;
  [[nodiscard]] const std::vector<ScreenDef>& screens() const noexcept { return screens_; }
  [[nodiscard]] const std::vector<std::unique_ptr<Element>>& elements() const noexcept {
    return elements_;
  }
  [[nodiscard]] std::uint64_t frameCount() const noexcept { return frames_; }

  // Sounds, through the run's sound switch: muted, the music rules run on unheard.
  void playSound(std::string_view s) { sound_.play(s, false); }
  void loopSound(std::string_view s) { sound_.play(s, true); }
  void stopSound(std::string_view s) { sound_.stop(s); }
  [[nodiscard]] bool soundPlaying(std::string_view s) const { return sound_.isPlaying(s); }
  void setMuted(bool muted) { sound_.setMuted(muted); }
  [[nodiscard]] bool muted() const noexcept { return sound_.muted(); }

  [[nodiscard]] Dialogs& dialogs() noexcept { return dialogs_; }
  [[nodiscard]] Browser& browser() noexcept { return services_.browser; }
  [[nodiscard]] Sharing& sharing() noexcept { return services_.sharing; }
  [[nodiscard]] const DeviceInfo& device() const noexcept { return services_.device; }
  [[nodiscard]] const DrawList& drawList() const noexcept { return drawList_; }
  // Whether the last frame's picture differs from the one before it (the first frame's always
  // does). A back end need draw and present only such frames.
  [[nodiscard]] bool pictureChanged() const noexcept { return pictureChanged_; }
  [[nodiscard]] LayoutCache& layouts() noexcept { return layouts_; }
  [[nodiscard]] bool keyHeld(Key k) const noexcept { return held_[static_cast<int>(k)]; }
  // Whether the pointer went down and has not come up (or been cancelled) since.
  [[nodiscard]] bool pointerHeld() const noexcept { return pointerIsDown_; }
  // What the last frame showed, for screen readers and the keyboard; `semanticsChanged` says
  // whether it differs from the frame's before.
  [[nodiscard]] const SemanticTree& semantics() const noexcept { return tree_; }
  [[nodiscard]] bool semanticsChanged() const noexcept { return treeChanged_; }

  // Called at step 1 of every frame, after the dialog answers (the ad controller polls here).
  // `hasWork` says whether it has something to hand over; while it has, the loop keeps stepping.
  void addDeliverer(std::function<void()> f, std::function<bool()> hasWork = {}) {
    deliverers_.push_back({std::move(f), std::move(hasWork)});
  }

  // --- rest (engine/rest.h) ---
  // How many steps from now the first one is at which anything can differ from the last frame
  // (1: the very next); nothing when only input can change anything.
  [[nodiscard]] Due stepsUntilChange();
  // Counts `n` steps in which nothing can change (fewer than stepsUntilChange() says): the frame
  // count and every animation move as `n` frames would move them; nothing else runs.
  void skipSteps(int n);

  // The display pixels along the bottom edge that the ad banner takes while it shows (0 when
  // none does); the design is fitted above them. Asked of `source` at the end of every frame,
  // after the screen change, it holds for the frame's picture: a back end draws it, and maps
  // the pointer until the next, through `letterbox` of its display.
  void watchBannerStrip(std::function<float()> source) { bannerStripSource_ = std::move(source); }
  [[nodiscard]] float bannerStrip() const noexcept { return bannerStrip_; }
  [[nodiscard]] Letterbox letterbox(float w, float h) const noexcept { return letterboxFor(w, h, bannerStrip_); }

 private:
  [[nodiscard]] bool dialogTakesInput() const noexcept;
  void handleInput(const std::vector<InputEvent>& input);
  void pointerDown(float x, float y);
  void pointerUp(float x, float y);
  void keyEvent(const InputEvent& e);
  void cancelInput();
  void moveFocus(int step);
  void activate(int id);
  void focusEvent(const InputEvent& e);
  void describe();
  void drawFocus();
  void stepAndAnimate();
  void draw(bool record);
  void applyScreenChange();
  void enter(int index);
  template <typename F>
  void forEachReacting(F&& f);

  Services services_;
  MuteSwitch sound_;
  LayoutCache layouts_;
  Dialogs dialogs_;
  std::vector<ScreenDef> screens_;
  std::string menu_;
  std::vector<std::unique_ptr<Element>> elements_;
  std::vector<std::unique_ptr<Element>> spawned_;
  struct Deliverer {
    std::function<void()> deliver;
    std::function<bool()> hasWork;
  };
  std::vector<Deliverer> deliverers_;
  std::function<float()> bannerStripSource_;
  float bannerStrip_ = 0;
  DrawList drawList_;
  std::vector<DrawSpan> spans_;  // who drew what in drawList_
  SemanticTree tree_;
  bool treeChanged_ = true;
  std::uint64_t generation_ = 0;
  // What the tree was last described from, besides the list drawn before the focus ring.
  struct DescribedFrom {
    std::uint64_t generation = ~std::uint64_t{0};
    int focus = -1;
    bool focusVisible = false;
    std::optional<Dialogs::Button> dialogFocus;
    bool operator==(const DescribedFrom&) const = default;
  };
  DescribedFrom describedFrom_;
  DrawList lastScene_;
  // What the tree read of each element beside its drawing: a control's name can change with no
  // more than the frame of its picture (the sound switch).
  struct ElementReading {
    bool visible = false;
    Box box;
    int reading = 0;
    ElementSemantics semantics;
    bool operator==(const ElementReading&) const = default;
  };
  std::vector<ElementReading> lastReadings_;
  [[nodiscard]] std::vector<ElementReading> readings() const;
  int focus_ = -1;  // id of the screen's focused control
  bool focusVisible_ = false;
  DrawList lastPicture_;  // the last frame's list, to tell whether a frame changed anything
  bool pictureChanged_ = true;
  int current_ = -1;
  std::optional<int> pending_;
  std::uint64_t frames_ = 0;

  bool held_[kKeyCount] = {};
  bool keyToDialog_[kKeyCount] = {};  // this press went to a dialog: so do its repeats and release
  std::uint64_t backPresses_ = 0;      // counts Back key presses
  std::uint64_t backAskedFor_ = 0;     // the press the question was last asked for

  std::vector<const Element*> pressedOn_;  // under the pointer when it went down; for the tap
  bool pointerIsDown_ = false;
  bool pointerOnDialog_ = false;
  bool upCancelled_ = false;  // a cancel came since the last press: the next release is its own
  float pressX_ = 0, pressY_ = 0;
  float moved_ = 0;
  std::uint64_t pressFrame_ = 0;
};

}  // namespace sel
