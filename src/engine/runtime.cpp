#include "engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace sel {

Runtime::Runtime(Services services, const FontMetrics& metrics)
    : services_(services), sound_(services.audio), layouts_(metrics) {}

Runtime::~Runtime() = default;

void Runtime::setScreens(std::vector<ScreenDef> screens) { screens_ = std::move(screens); }

void Runtime::start() {
  if (screens_.empty()) throw std::logic_error("the screen list is empty");
  pending_ = 0;
  applyScreenChange();
}

const std::string& Runtime::currentScreen() const {
  static const std::string none;
  return current_ >= 0 ? screens_[static_cast<std::size_t>(current_)].id : none;
}

int Runtime::screenIndexOf(std::string_view id) const noexcept {
  for (std::size_t k = 0; k < screens_.size(); ++k) {
    if (screens_[k].id == id) return static_cast<int>(k);
  }
  return -1;
}

void Runtime::goToScreen(std::string_view id) {
  const int index = screenIndexOf(id);
  if (index < 0) throw std::invalid_argument("unknown screen: " + std::string(id));
  pending_ = index;
}

void Runtime::goToNextScreen() {
  if (current_ + 1 < static_cast<int>(screens_.size())) pending_ = current_ + 1;
}

void Runtime::goToPreviousScreen() {
  if (current_ > 0) pending_ = current_ - 1;
}

void Runtime::confirmBackToMenu() {
  if (backPresses_ != 0 && backAskedFor_ == backPresses_) return;
  backAskedFor_ = backPresses_;
  dialogs_.askQuestion(std::string(kBackToMenuQuestion), [this](QuestionAnswer a) {
    if (a == QuestionAnswer::Yes && !menu_.empty()) goToScreen(menu_);
  }, Lang::English);
}

void Runtime::frame(const std::vector<InputEvent>& input) {
  ++frames_;
  dialogs_.deliver();
  for (auto& d : deliverers_) d.deliver();
  handleInput(input);
  const bool held = dialogs_.holdsFrames();
  if (!held) stepAndAnimate();
  // A screen the frame leaves still runs its drawing handlers, in their place in the frame, but
  // its picture is never made: nobody would see it.
  draw(held || !pending_);
  if (!held && pending_) {
    applyScreenChange();
    draw(true);  // what is on show is always the screen the app is on
  }
  // The tree follows from what was drawn and where the focus is: a frame that drew the same
  // with the same focus leaves it as it was, and costs nothing to describe. Nor does a frame
  // whose only change is the next picture of an animation (a label that shines), unless what an
  // element says of itself changed with it.
  const DescribedFrom from{generation_, focus_, focusVisible_, dialogs_.focus()};
  std::optional<std::vector<ElementReading>> read;
  bool same = drawList_ == lastScene_;
  if (!same && sameButPictureFrames(drawList_, lastScene_)) same = *(read = readings()) == lastReadings_;
  if (from != describedFrom_ || !same) {
    describe();
    describedFrom_ = from;
    lastScene_ = drawList_;
    lastReadings_ = read ? std::move(*read) : readings();
  } else {
    treeChanged_ = false;
  }
  drawFocus();
  const float strip = bannerStrip_;
  if (bannerStripSource_) bannerStrip_ = std::max(0.f, bannerStripSource_());
  pictureChanged_ = drawList_ != lastPicture_ || strip != bannerStrip_;  // the design moved
  if (pictureChanged_) lastPicture_ = drawList_;
}

// A dialog on screen, or a prompt that has just closed in this frame, takes the input.
bool Runtime::dialogTakesInput() const noexcept { return dialogs_.shown() || dialogs_.holdsFrames(); }

template <typename F>
void Runtime::forEachReacting(F&& f) {
  // Handlers never add or remove elements, so indices stay valid through the loop.
  for (std::size_t k = 0; k < elements_.size(); ++k) {
    Element& e = *elements_[k];
    if (e.visible) f(e);
  }
}

// Input state machine of the pointer:
//   up   --down--> down   (press to every element under the pointer, or to the dialog)
//   down --move--> down   (remembers how far it went, for the tap)
//   down --up-->   up     (release over, release anywhere, then tap if short and still)
// A press taken by a dialog keeps its release for the dialog. A press that reached the elements
// before a dialog came up still gets its release anywhere, so nothing stays pressed.
void Runtime::handleInput(const std::vector<InputEvent>& input) {
  bool pressedNow[kKeyCount] = {};
  for (const InputEvent& e : input) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        // A touch or a click takes the focus away; so the ring shows only to the keyboard.
        focus_ = -1;
        focusVisible_ = false;
        pointerDown(e.x, e.y);
        break;
      case InputEvent::Type::PointerUp: pointerUp(e.x, e.y); break;
      case InputEvent::Type::PointerMove:
        if (pointerIsDown_) moved_ = std::max(moved_, std::hypot(e.x - pressX_, e.y - pressY_));
        break;
      case InputEvent::Type::KeyDown:
        if (!held_[static_cast<int>(e.key)]) pressedNow[static_cast<int>(e.key)] = true;
        keyEvent(e);
        break;
      case InputEvent::Type::KeyUp: keyEvent(e); break;
      case InputEvent::Type::Cancel: cancelInput(); break;
      case InputEvent::Type::Focus:
      case InputEvent::Type::Activate: focusEvent(e); break;
    }
  }
  // Keys still held that did not go down this frame: key down again.
  if (dialogTakesInput()) return;
  for (int k = 0; k < kKeyCount; ++k) {
    const Key key = static_cast<Key>(k);
    if (held_[k] && !pressedNow[k] && !keyToDialog_[k] && isElementKey(key)) {
      forEachReacting([key](Element& el) { el.onKeyDown(key); });
    }
  }
}

void Runtime::pointerDown(float x, float y) {
  pointerIsDown_ = true;
  upCancelled_ = false;
  pressX_ = x;
  pressY_ = y;
  moved_ = 0;
  pressFrame_ = frames_;
  pointerOnDialog_ = dialogTakesInput();
  if (pointerOnDialog_) {
    dialogs_.pointerDown(x, y);
    return;
  }
  pressedOn_.clear();
  forEachReacting([this, x, y](Element& el) {
    if (!el.box().contains(x, y)) return;
    pressedOn_.push_back(&el);
    el.onPress();
  });
}

void Runtime::pointerUp(float x, float y) {
  if (upCancelled_) {
    upCancelled_ = false;
    return;
  }
  const bool wasDown = pointerIsDown_;
  pointerIsDown_ = false;
  if (pointerOnDialog_ && wasDown) {
    pointerOnDialog_ = false;
    dialogs_.pointerUp(x, y);
    return;
  }
  const bool dialogUp = dialogTakesInput();
  if (dialogUp) {
    if (wasDown) forEachReacting([](Element& el) { el.onReleaseAnywhere(); });
    return;
  }
  const float travelled = std::max(moved_, std::hypot(x - pressX_, y - pressY_));
  const bool tap = wasDown && frames_ - pressFrame_ <= kTapMaxFrames && travelled <= kTapMaxDistance;
  std::vector<Element*> over;
  forEachReacting([&](Element& el) {
    if (el.box().contains(x, y)) over.push_back(&el);
  });
  for (Element* el : over) el->onReleaseOver();
  forEachReacting([](Element& el) { el.onReleaseAnywhere(); });
  // A tap belongs to an element that the touch both began and ended on.
  if (tap) {
    for (Element* el : over) {
      if (std::find(pressedOn_.begin(), pressedOn_.end(), el) != pressedOn_.end()) el->onTap();
    }
  }
  pressedOn_.clear();
}

void Runtime::keyEvent(const InputEvent& e) {
  const int k = static_cast<int>(e.key);
  const bool dialogUp = dialogTakesInput();
  if (e.type == InputEvent::Type::KeyDown) {
    if (held_[k]) return;  // the platform's own repeat: we repeat per frame ourselves
    held_[k] = true;
    if (e.key == Key::Back) ++backPresses_;
    keyToDialog_[k] = dialogUp;
    const int step = e.key == Key::Tab ? (held_[static_cast<int>(Key::Shift)] ? -1 : 1)
                     : e.key == Key::Left || e.key == Key::Up ? -1
                                                              : 1;
    if (isFocusKey(e.key)) focusVisible_ = true;
    if (dialogUp) {
      if (isFocusKey(e.key)) dialogs_.moveFocus(step);
      else dialogs_.keyDown(e.key);
    } else if (isFocusKey(e.key)) {
      moveFocus(step);
    } else if (e.key == Key::Enter) {
      if (focus_ >= 0) activate(focus_);
    } else if (isElementKey(e.key)) {
      forEachReacting([key = e.key](Element& el) { el.onKeyDown(key); });
    }
    return;
  }
  if (!held_[k]) return;
  held_[k] = false;
  const bool toDialog = keyToDialog_[k];
  keyToDialog_[k] = false;
  if (!toDialog && !dialogUp && isElementKey(e.key)) {
    forEachReacting([key = e.key](Element& el) { el.onKeyRelease(key); });
  }
}

// The releases went to something above the app: no key release and no release over or tap,
// but what was pressed hears its release anywhere, as when a dialog comes up. The pointer's next
// release, before any press, ends the gesture that was cancelled (or one that began above the
// app) and is no release at all.
void Runtime::cancelInput() {
  for (int k = 0; k < kKeyCount; ++k) held_[k] = keyToDialog_[k] = false;
  upCancelled_ = true;
  if (!pointerIsDown_) return;
  pointerIsDown_ = false;
  if (pointerOnDialog_) {
    pointerOnDialog_ = false;
    dialogs_.pointerCancel();
  } else {
    forEachReacting([](Element& el) { el.onReleaseAnywhere(); });
  }
  pressedOn_.clear();
}

// The tree of the last frame is what the user saw: the focus moves over its controls.
void Runtime::moveFocus(int step) {
  const std::vector<const SemanticNode*> controls = tree_.controls();
  const int none = static_cast<int>(controls.size());
  int at = none;
  for (int k = 0; k < none; ++k) {
    if (controls[static_cast<std::size_t>(k)]->id == focus_) at = k;
  }
  at = ((at + step) % (none + 1) + none + 1) % (none + 1);
  focus_ = at == none ? -1 : controls[static_cast<std::size_t>(at)]->id;
}

void Runtime::activate(int id) {
  const SemanticNode* n = tree_.control(id);
  if (!n) return;
  const float x = (n->box.left + n->box.right) / 2, y = (n->box.top + n->box.bottom) / 2;
  pointerDown(x, y);
  pointerUp(x, y);
}

// Only a control on show now takes the focus: the screen's, or the dialog's while one is up.
void Runtime::focusEvent(const InputEvent& e) {
  if (e.generation != generation_ || !tree_.control(e.target)) return;
  if (e.target >= kDialogButtonIds) {
    dialogs_.setFocus(static_cast<Dialogs::Button>(e.target - kDialogButtonIds));
  } else {
    focus_ = e.target;
  }
  if (e.type == InputEvent::Type::Activate) {
    if (e.target >= kDialogButtonIds) {
      // Through the dialog's own keys, as Enter would: its buttons are drawn, not elements.
      dialogs_.keyDown(Key::Enter);
    } else {
      activate(e.target);
    }
  } else {
    focusVisible_ = true;
  }
}

namespace {

std::string liveText(const std::vector<SemanticNode>& nodes) {
  std::string out;
  for (const SemanticNode& n : nodes) {
    if (n.live) out += (out.empty() ? "" : "\n") + (n.spoken.empty() ? n.name : n.spoken);
  }
  return out;
}

}  // namespace

// A new screen says what its live texts say, or else its first text, or else its title; on the
// same screen a change of the live texts is news (the next item, a result that came in).
std::vector<Runtime::ElementReading> Runtime::readings() const {
  std::vector<ElementReading> out;
  out.reserve(elements_.size());
  for (const auto& e : elements_) out.push_back({e->visible, e->box(), e->reading, e->semantics()});
  return out;
}

void Runtime::describe() {
  SemanticTree t;
  t.screen = currentScreen();
  t.generation = generation_;
  t.nodes = describeScreen(elements_, drawList_, spans_, layouts_.metrics());
  t.dialog = describeDialog(dialogs_);
  if (!t.dialog.empty()) {
    t.focus = dialogButtonId(*dialogs_.focus());
  } else {
    if (!t.control(focus_)) focus_ = -1;
    t.focus = focus_;
  }
  t.focusVisible = focusVisible_ && t.focus >= 0;
  std::string news = liveText(t.nodes);
  if (t.generation == tree_.generation && news == liveText(tree_.nodes)) {
    news.clear();
  } else if (news.empty()) {
    for (const SemanticNode& n : t.nodes) {
      if (n.role == SemanticNode::Role::Text) {
        news = n.name;
        break;
      }
    }
    if (news.empty() && current_ >= 0) news = screens_[static_cast<std::size_t>(current_)].title;
  }
  t.announcement = news.empty() ? tree_.announcement : news;
  t.announced = tree_.announced + (news.empty() ? 0 : 1);
  treeChanged_ = !(t == tree_);
  if (treeChanged_) tree_ = std::move(t);
}

// A ring round the focused control, light outside and dark inside so that it shows on every
// background, and above it (below, where the screen's edge is too close) the key that
// activates it.
namespace {

// A round stroke from one point to another, as dots close enough to read as one line: the
// draw list has filled rectangles only, rounded to circles here.
void dotLine(Canvas& c, float x0, float y0, float x1, float y1, float width, std::uint32_t color) {
  const float length = std::hypot(x1 - x0, y1 - y0);
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (width / 4))));
  for (int k = 0; k <= steps; ++k) {
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    c.rect({x0 + (x1 - x0) * t - width / 2, y0 + (y1 - y0) * t - width / 2, width, width, width / 2, color, 1});
  }
}

// The outline of a rounded rectangle, `width` thick inside the box (l, t)-(r, b).
void roundedRing(Canvas& c, float l, float t, float r, float b, float radius, float width, std::uint32_t color) {
  radius = std::clamp(radius, width, std::min(r - l, b - t) / 2);
  c.rect({l + radius, t, r - l - 2 * radius, width, 0, color, 1});
  c.rect({l + radius, b - width, r - l - 2 * radius, width, 0, color, 1});
  c.rect({l, t + radius, width, b - t - 2 * radius, 0, color, 1});
  c.rect({r - width, t + radius, width, b - t - 2 * radius, 0, color, 1});
  const float arc = radius - width / 2;
  const int steps = std::max(2, static_cast<int>(std::ceil(arc * 1.5708f / (width / 4))));
  const struct {
    float cx, cy, from;
  } corners[] = {{r - radius, t + radius, -1.5708f}, {r - radius, b - radius, 0},
                 {l + radius, b - radius, 1.5708f}, {l + radius, t + radius, 3.1416f}};
  for (const auto& k : corners) {
    for (int i = 0; i <= steps; ++i) {
      const float a = k.from + 1.5708f * static_cast<float>(i) / static_cast<float>(steps);
      const float x = k.cx + arc * std::cos(a), y = k.cy + arc * std::sin(a);
      c.rect({x - width / 2, y - width / 2, width, width, width / 2, color, 1});
    }
  }
}

}  // namespace

// The ring hugs the control's shape: the app's buttons and tiles are rounded rectangles with
// corners about a third of their height, and a square control (an arrow, the sound switch) is
// round. A control below the design (the banner, under a fitted design) is pointed at by the
// ring's upper half, standing on the design's lower edge above it. Beside the ring, a key cap
// with the Enter key's sign and what it does.
void Runtime::drawFocus() {
  if (!tree_.focusVisible) return;
  const SemanticNode* n = tree_.control(tree_.focus);
  if (!n) return;
  Canvas c(drawList_, layouts_);
  c.setPass(Pass::Dialog);
  constexpr float kGap = 6, kOuter = 12, kInner = 6;
  constexpr std::uint32_t kRing = 0x1D4ED8;
  const float w = n->box.right - n->box.left, h = n->box.bottom - n->box.top;
  const bool round = std::abs(w - h) <= 0.1f * std::max(w, h);
  const float radius = (round ? std::min(w, h) / 2 : std::min(w, h) * 0.34f) + kGap;
  const float l = std::max(0.f, n->box.left - kGap);
  const float t = std::clamp(n->box.top - kGap, 0.f, kDesignHeight - 4 * kOuter);
  const float r = std::min(kDesignWidth, n->box.right + kGap);
  const float b = std::max(std::min(kDesignHeight, n->box.bottom + kGap), t + 4 * kOuter);
  roundedRing(c, l, t, r, b, radius, kOuter, kWhite);
  roundedRing(c, l + kOuter - kInner, t + kOuter - kInner, r - kOuter + kInner, b - kOuter + kInner,
              radius - (kOuter - kInner), kInner, kRing);
  const TextStyle hint{FontId::Small, kWhite, HAlign::Left, VAlign::Middle};
  constexpr float kIcon = 34, kPad = 18, hh = 48;
  const float textW = layouts_.get(hint.font, kFocusHint, 0).lines.front().width;
  const float hw = kPad + kIcon + 10 + textW + kPad;
  const float hx = std::clamp(r - hw, 0.f, kDesignWidth - hw);
  const float hy = t >= hh + 4 ? t - hh - 4 : std::min(b + 4, kDesignHeight - hh);
  c.rect({hx, hy, hw, hh, hh / 2, kRing, 1});
  // The Enter key's sign: down from the top right, then left, with an arrowhead.
  const float ix = hx + kPad, iy = hy + hh / 2, stroke = 5;
  dotLine(c, ix + kIcon, iy - 12, ix + kIcon, iy + 4, stroke, kWhite);
  dotLine(c, ix + kIcon, iy + 4, ix + 4, iy + 4, stroke, kWhite);
  dotLine(c, ix + 4, iy + 4, ix + 14, iy - 6, stroke, kWhite);
  dotLine(c, ix + 4, iy + 4, ix + 14, iy + 14, stroke, kWhite);
  c.text(ix + kIcon + 10, iy, kFocusHint, hint);
}

void Runtime::spawn(std::unique_ptr<Element> e, float x, float y) {
  e->x = x;
  e->y = y;
  spawned_.push_back(std::move(e));
}

void Runtime::stepAndAnimate() {
  for (std::size_t k = 0; k < elements_.size(); ++k) elements_[k]->onStep();
  auto joining = std::move(spawned_);
  spawned_.clear();
  for (auto& e : joining) {
    elements_.push_back(std::move(e));
    elements_.back()->onCreate();
    elements_.back()->onScreenStart();
  }
  for (std::size_t k = 0; k < elements_.size(); ++k) {
    if (elements_[k]->advanceAnimation()) elements_[k]->onAnimationEnd();
  }
}

void Runtime::draw(bool record) {
  drawList_.clear();
  spans_.clear();
  Canvas canvas(drawList_, layouts_);
  canvas.setRecording(record);
  const auto pass = [&](Pass p, auto drawOne) {
    canvas.setPass(p);
    for (std::size_t k = 0; k < elements_.size(); ++k) {
      if (!elements_[k]->visible) continue;
      const std::size_t begin = drawList_.size();
      drawOne(*elements_[k]);
      if (drawList_.size() > begin) spans_.push_back({k, begin, drawList_.size()});
    }
  };
  pass(Pass::Main, [&](const Element& e) { e.drawMain(canvas); });
  pass(Pass::Late, [&](const Element& e) { e.drawLate(canvas); });
  pass(Pass::Overlay, [&](const Element& e) { e.drawOverlay(canvas); });
  canvas.setPass(Pass::Dialog);
  dialogs_.draw(canvas);
}

// A start or creation handler may ask for yet another screen; that change follows at once. The
// bound keeps two screens that send the app to each other from hanging it.
void Runtime::applyScreenChange() {
  for (int guard = 0; pending_ && guard < 16; ++guard) {
    const int next = *pending_;
    pending_.reset();
    enter(next);
  }
  pending_.reset();
}

// --- rest -------------------------------------------------------------------------------------

Due animationDue(const Element& e) noexcept {
  if (e.sprite == nullptr || e.imageSpeed == 0) return std::nullopt;
  const auto frames = static_cast<float>(e.sprite->frames);
  float index = e.imageIndex;
  const float shown = std::floor(index);
  for (int n = 1; n < kAnimationHorizon; ++n) {
    index += e.imageSpeed;
    if (index >= frames || index < 0 || std::floor(index) != shown) return n;
  }
  return kAnimationHorizon;
}

// A held key repeats its key down every frame; a prompt holds up handlers and animation alike.
Due Runtime::stepsUntilChange() {
  if (current_ < 0 || pending_ || !spawned_.empty() || !dialogs_.settled()) return 1;
  for (const Deliverer& d : deliverers_) {
    if (d.hasWork && d.hasWork()) return 1;
  }
  if (!dialogTakesInput()) {
    for (int k = 0; k < kKeyCount; ++k) {
      if (held_[k] && !keyToDialog_[k] && isElementKey(static_cast<Key>(k))) return 1;
    }
  }
  if (dialogs_.holdsFrames()) return std::nullopt;
  Due due;
  for (const auto& e : elements_) {
    if (e->stepHasWork()) return 1;
    due = sooner(due, animationDue(*e));
  }
  return due;
}

void Runtime::skipSteps(int n) {
  if (n <= 0) return;
  frames_ += static_cast<std::uint64_t>(n);
  if (!dialogs_.holdsFrames()) {
    for (const auto& e : elements_) {
      if (e->sprite == nullptr || e->imageSpeed == 0) continue;
      for (int k = 0; k < n; ++k) (void)e->advanceAnimation();
    }
  }
  pictureChanged_ = false;
  treeChanged_ = false;
}

void Runtime::enter(int index) {
  for (const auto& e : elements_) e->onScreenEnd();
  for (auto& e : elements_) e.reset();  // in creation order, whatever the library's clear() does
  elements_.clear();
  spawned_.clear();
  pressedOn_.clear();
  current_ = index;
  ++generation_;
  focus_ = -1;
  for (const Placement& p : screens_[static_cast<std::size_t>(index)].elements) {
    std::unique_ptr<Element> e = p.make();
    e->x = p.x;
    e->y = p.y;
    e->reading = p.reading;
    elements_.push_back(std::move(e));
    elements_.back()->onCreate();
  }
  for (std::size_t k = 0; k < elements_.size(); ++k) elements_[k]->onScreenStart();
}

}  // namespace sel
