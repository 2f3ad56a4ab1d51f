#include "engine/dialogs.h"

#include <algorithm>
#include <charconv>

#include "engine/letterbox.h"

namespace sel {
namespace {

constexpr float kCx = 960;
constexpr std::uint32_t kPanel = 0xFFFFFF;
constexpr std::uint32_t kPrimary = 0x0F766E;
constexpr std::uint32_t kSecondary = 0x334155;
constexpr std::uint32_t kKey = 0xE2E8F0;
constexpr std::uint32_t kField = 0xF3F7FB;
constexpr std::size_t kMaxEntry = 12;

RectCmd centred(float cx, float cy, float w, float h, float radius, std::uint32_t color) {
  return {cx - w / 2, cy - h / 2, w, h, radius, color, 1};
}

// Panel geometry: messages and questions share one panel, the prompt has a taller one. Every
// y below is given for the whole design height; Fit moves it clear of the bottom strip.
RectCmd panelRect(Dialogs::Kind k) {
  return k == Dialogs::Kind::Prompt ? centred(kCx, 540, 760, 960, 36, kPanel)
                                    : centred(kCx, 540, 1100, 480, 36, kPanel);
}

// A panel that would reach into the strip kept clear along the bottom edge (where a banner
// stands) moves up; one taller than the room above the strip is pressed together to fit it.
// The strip never takes more than half the screen.
struct Fit {
  float refTop = 0, top = 0, k = 1;
  [[nodiscard]] float y(float ry) const noexcept { return top + (ry - refTop) * k; }
  [[nodiscard]] RectCmd rect(RectCmd r) const noexcept {
    r.y = y(r.y);
    r.h *= k;
    return r;
  }
};

constexpr float kMargin = 20;
constexpr float kButtonTop = 640;  // of the buttons of a message or a question

Fit fitFor(Dialogs::Kind kind, float bottomInset) {
  const RectCmd ref = panelRect(kind);
  const float inset = std::clamp(bottomInset, 0.f, kDesignHeight / 2);
  const float roomBottom = kDesignHeight - inset - kMargin;
  const float room = roomBottom - kMargin;
  if (ref.y + ref.h <= roomBottom) return {ref.y, ref.y, 1};
  if (ref.h <= room) return {ref.y, roomBottom - ref.h, 1};
  return {ref.y, kMargin, room / ref.h};
}

// A message or question with more lines than its room between the panel's top and the buttons
// keeps its first lines and its last one; the line before the cut ends in an ellipsis. A long
// path so still shows where it starts and the file it ends in. The lines come back already
// broken, to be drawn without wrapping again; nothing changes for a text that fits.
constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

std::optional<std::string> shortenedToLines(LayoutCache& layouts, const std::string& text, const TextStyle& style,
                                            std::size_t maxLines) {
  const Layout& layout = layouts.get(style.font, text, style.wrapWidth);
  if (layout.lines.size() <= maxLines || maxLines < 2) return std::nullopt;
  std::string out;
  for (std::size_t k = 0; k + 2 < maxLines; ++k) {
    out += layout.lines[k].text;
    out += '\n';
  }
  // The line before the cut loses letters from its end until it holds the ellipsis too.
  std::string cut = layout.lines[maxLines - 2].text;
  cut += kEllipsis;
  while (cut.size() > kEllipsis.size() && measureLine(layouts.metrics(), style.font, cut) > style.wrapWidth) {
    std::size_t at = cut.size() - kEllipsis.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(cut[at]) & 0xC0) == 0x80) --at;
    cut.erase(at, cut.size() - kEllipsis.size() - at);
  }
  out += cut;
  out += '\n';
  out += layout.lines.back().text;
  return out;
}

Dialogs::Button digitButton(int d) {
  return static_cast<Dialogs::Button>(static_cast<int>(Dialogs::Button::D0) + d);
}

}  // namespace

void Dialogs::push(Dialog d) {
  queue_.push_back(std::move(d));
  if (queue_.size() == 1 && arrived_.empty()) activateFront();
}

void Dialogs::showMessage(std::string text) {
  Dialog d;
  d.kind = Kind::Message;
  d.text = std::move(text);
  push(std::move(d));
}

void Dialogs::askQuestion(std::string text, std::function<void(QuestionAnswer)> onAnswer, Lang lang) {
  Dialog d;
  d.kind = Kind::Question;
  d.text = std::move(text);
  d.lang = lang;
  d.onQuestion = std::move(onAnswer);
  push(std::move(d));
}

void Dialogs::promptInteger(std::string text, std::function<int()> defaultValue,
                            std::function<void(int)> onAnswer) {
  Dialog d;
  d.kind = Kind::Prompt;
  d.text = std::move(text);
  d.defaultValue = std::move(defaultValue);
  d.onInteger = std::move(onAnswer);
  push(std::move(d));
}

void Dialogs::activateFront() {
  if (queue_.empty() || queue_.front().active) return;
  Dialog& d = queue_.front();
  d.active = true;
  ++shownCount_;
  d.focus = d.kind == Kind::Question ? Button::No : Button::Ok;
  if (d.kind == Kind::Prompt) {
    d.def = d.defaultValue ? d.defaultValue() : 0;
    d.entry = std::to_string(d.def);
    d.fresh = true;
  }
}

bool Dialogs::holdsFrames() const noexcept {
  return holdRestOfFrame_ || (!queue_.empty() && queue_.front().kind == Kind::Prompt);
}

std::optional<Dialogs::Kind> Dialogs::kind() const noexcept {
  if (queue_.empty()) return std::nullopt;
  return queue_.front().kind;
}

const std::string* Dialogs::text() const noexcept {
  return queue_.empty() ? nullptr : &queue_.front().text;
}

Lang Dialogs::lang() const noexcept { return queue_.empty() ? Lang::Page : queue_.front().lang; }

const std::string* Dialogs::entry() const noexcept {
  if (queue_.empty() || queue_.front().kind != Kind::Prompt) return nullptr;
  return &queue_.front().entry;
}

void Dialogs::deliver() {
  holdRestOfFrame_ = false;
  auto answers = std::move(arrived_);
  arrived_.clear();
  for (auto& a : answers) a();
  activateFront();
}

// The front dialog goes; its answer waits for the next frame. A closed prompt keeps holding the
// frame it closed in, so a chain of prompts lets no frame logic run in between.
void Dialogs::close(std::function<void()> answer) {
  if (queue_.front().kind == Kind::Prompt) holdRestOfFrame_ = true;
  queue_.pop_front();
  pressed_.reset();
  if (answer) arrived_.push_back(std::move(answer));
  if (arrived_.empty()) activateFront();
}

std::optional<int> Dialogs::parseInteger(std::string_view s) noexcept {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  if (!s.empty() && s.front() == '+') {
    s.remove_prefix(1);
    if (!s.empty() && s.front() == '-') return std::nullopt;  // one sign only
  }
  if (s.empty()) return std::nullopt;
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

void Dialogs::type(Button b) {
  Dialog& d = queue_.front();
  if (b == Button::Erase) {
    if (d.fresh) d.entry.clear();
    else if (!d.entry.empty()) d.entry.pop_back();
  } else if (b == Button::Minus) {
    if (d.fresh || d.entry.empty()) d.entry = "-";
    else if (d.entry.front() == '-') d.entry.erase(0, 1);
    else if (d.entry.size() < kMaxEntry) d.entry.insert(0, 1, '-');
  } else {
    const char digit = static_cast<char>('0' + (static_cast<int>(b) - static_cast<int>(Button::D0)));
    if (d.fresh) d.entry.clear();
    if (d.entry.size() < kMaxEntry) d.entry.push_back(digit);
  }
  d.fresh = false;
}

// One place decides what each button does to the dialog on screen.
void Dialogs::press(Button b) {
  if (queue_.empty() || !queue_.front().active) return;
  Dialog& d = queue_.front();
  switch (d.kind) {
    case Kind::Message:
      if (b == Button::Ok || b == Button::Cancel) close(nullptr);
      return;
    case Kind::Question: {
      if (b != Button::Yes && b != Button::No && b != Button::Cancel) return;
      const QuestionAnswer a = b == Button::Yes  ? QuestionAnswer::Yes
                               : b == Button::No ? QuestionAnswer::No
                                                 : QuestionAnswer::None;
      auto cb = std::move(d.onQuestion);
      close(cb ? std::function<void()>([cb, a] { cb(a); }) : nullptr);
      return;
    }
    case Kind::Prompt: {
      if (b == Button::Ok || b == Button::Cancel) {
        const int v = b == Button::Ok ? parseInteger(d.entry).value_or(d.def) : d.def;
        auto cb = std::move(d.onInteger);
        close(cb ? std::function<void()>([cb, v] { cb(v); }) : nullptr);
      } else if (b != Button::Yes && b != Button::No) {
        type(b);
      }
      return;
    }
  }
}

bool Dialogs::answer(Button b, std::string* why) {
  if (queue_.empty() || !queue_.front().active) {
    if (why) *why = "no dialog is shown";
    return false;
  }
  const Kind k = queue_.front().kind;
  const bool fits = (k == Kind::Message && (b == Button::Ok || b == Button::Cancel)) ||
                    (k == Kind::Question && (b == Button::Yes || b == Button::No ||
                                             b == Button::Cancel)) ||
                    (k == Kind::Prompt && (b == Button::Ok || b == Button::Cancel));
  if (!fits) {
    if (why) *why = "the dialog on screen cannot take that answer";
    return false;
  }
  press(b);
  return true;
}

bool Dialogs::enter(std::string_view text, std::string* why) {
  if (queue_.empty() || queue_.front().kind != Kind::Prompt || !queue_.front().active) {
    if (why) *why = "no integer prompt is shown";
    return false;
  }
  queue_.front().entry = std::string(text.substr(0, 64));
  queue_.front().fresh = false;
  press(Button::Ok);
  return true;
}

void Dialogs::keyDown(Key k) {
  if (queue_.empty()) return;
  const Kind kind = queue_.front().kind;
  if (const int d = digitOf(k); d >= 0) return press(digitButton(d));
  switch (k) {
    case Key::Minus: return press(Button::Minus);
    case Key::Enter: return press(queue_.front().focus);
    case Key::Space: if (kind == Kind::Message) press(Button::Ok); return;
    case Key::Escape: return press(Button::Cancel);
    case Key::Back: {
      // Backspace edits a typed entry; on anything else it is the phone's Back: close.
      const Dialog& d = queue_.front();
      if (kind == Kind::Prompt && !d.fresh && !d.entry.empty()) return press(Button::Erase);
      return press(Button::Cancel);
    }
    default: return;
  }
}

void Dialogs::moveFocus(int step) {
  if (!active()) return;
  const std::vector<ButtonRect> all = buttons();
  const auto n = static_cast<int>(all.size());
  int at = 0;
  while (at < n && all[static_cast<std::size_t>(at)].button != queue_.front().focus) ++at;
  at = ((at + step) % n + n) % n;
  queue_.front().focus = all[static_cast<std::size_t>(at)].button;
}

void Dialogs::setFocus(Button b) {
  if (!active()) return;
  for (const ButtonRect& r : buttons()) {
    if (r.button == b) queue_.front().focus = b;
  }
}

std::optional<Dialogs::Button> Dialogs::focus() const noexcept {
  if (!active()) return std::nullopt;
  return queue_.front().focus;
}

RectCmd Dialogs::panel() const {
  if (queue_.empty()) return {};
  return fitFor(queue_.front().kind, bottomInset_).rect(panelRect(queue_.front().kind));
}

RectCmd Dialogs::field() const {
  if (queue_.empty()) return {};
  return fitFor(queue_.front().kind, bottomInset_).rect(centred(kCx, 210, 640, 120, 20, kField));
}

std::vector<Dialogs::ButtonRect> Dialogs::buttons() const {
  std::vector<ButtonRect> out;
  if (queue_.empty()) return out;
  const Kind kind = queue_.front().kind;
  switch (kind) {
    case Kind::Message:
      out.push_back({Button::Ok, centred(kCx, kButtonTop + 50, 300, 100, 50, kPrimary), "OK"});
      break;
    case Kind::Question:
      out.push_back({Button::No, centred(kCx - 200, kButtonTop + 50, 300, 100, 50, kSecondary), "TIDAK"});
      out.push_back({Button::Yes, centred(kCx + 200, kButtonTop + 50, 300, 100, 50, kPrimary), "YA"});
      break;
    case Kind::Prompt: {
      for (int d = 1; d <= 9; ++d) {
        const float cx = kCx + static_cast<float>((d - 1) % 3 - 1) * 220;
        const float cy = 380 + static_cast<float>((d - 1) / 3) * 125;
        out.push_back({digitButton(d), centred(cx, cy, 200, 105, 24, kKey), std::to_string(d)});
      }
      out.push_back({Button::Minus, centred(kCx - 220, 755, 200, 105, 24, kKey), "-"});
      out.push_back({Button::D0, centred(kCx, 755, 200, 105, 24, kKey), "0"});
      out.push_back({Button::Erase, centred(kCx + 220, 755, 200, 105, 24, kKey), "HAPUS"});
      out.push_back({Button::Cancel, centred(kCx - 160, 920, 290, 100, 50, kSecondary), "BATAL"});
      out.push_back({Button::Ok, centred(kCx + 160, 920, 290, 100, 50, kPrimary), "OK"});
      break;
    }
  }
  const Fit fit = fitFor(kind, bottomInset_);
  for (ButtonRect& b : out) b.rect = fit.rect(b.rect);
  return out;
}

std::optional<Dialogs::Button> Dialogs::hit(float x, float y) const {
  for (const auto& b : buttons()) {
    const RectCmd& r = b.rect;
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return b.button;
  }
  return std::nullopt;
}

void Dialogs::pointerDown(float x, float y) { pressed_ = hit(x, y); }

void Dialogs::pointerUp(float x, float y) {
  const auto b = hit(x, y);
  if (b && pressed_ && *b == *pressed_) {
    pressed_.reset();
    press(*b);
  }
  pressed_.reset();
}

void Dialogs::draw(Canvas& c) const {
  // The next dialog comes up when the answer before it has been handed over.
  if (queue_.empty() || !queue_.front().active) return;
  const Dialog& d = queue_.front();
  const Fit fit = fitFor(d.kind, bottomInset_);
  c.rect({0, 0, kDesignWidth, kDesignHeight, 0, kBlack, 0.45f});
  const RectCmd panel = fit.rect(panelRect(d.kind));
  RectCmd shadow = panel;
  shadow.y += 10;
  shadow.color = kBlack;
  shadow.alpha = 0.18f;
  c.rect(shadow);
  c.rect(panel);

  TextStyle body{FontId::Soal, kBlack, HAlign::Center, VAlign::Middle, 980, 44};
  if (d.kind == Kind::Prompt) {
    body.wrapWidth = 660;
    c.text(kCx, panel.y + 70 * fit.k, d.text, body);
    c.rect(field());
    const std::string shownEntry = d.entry.empty() ? " " : d.entry;
    TextStyle field{FontId::Big, d.fresh ? kPrimary : kBlack, HAlign::Center, VAlign::Middle};
    c.text(kCx, fit.y(210), shownEntry, field);
  } else {
    // The block is centred on 480; it keeps clear of the buttons below by a margin.
    const float centre = fit.y(480);
    const float room = 2 * (fit.y(kButtonTop - kMargin) - centre);
    const auto lines = static_cast<std::size_t>(std::max(room / body.lineSpacing, 1.f));
    if (const auto shortened = shortenedToLines(c.layouts(), d.text, body, lines)) {
      TextStyle unwrapped = body;
      unwrapped.wrapWidth = -1;
      c.text(kCx, centre, *shortened, unwrapped);
    } else {
      c.text(kCx, centre, d.text, body);
    }
  }
  for (const auto& b : buttons()) {
    RectCmd r = b.rect;
    const bool light = r.color == kKey;
    if (pressed_ && *pressed_ == b.button) r.alpha = 0.7f;
    c.rect(r);
    c.text(r.x + r.w / 2, r.y + r.h / 2, b.caption,
           {FontId::Soal, light ? kBlack : kWhite, HAlign::Center, VAlign::Middle});
  }
}

}  // namespace sel
