/*
 * Chooses the monkey's next event from the dice and the situation, and supplies what such an event
 * needs: a key, an entry, a window size or a point. nextEvent settles the kind and, where it
 * applies, the dialog button or the number of frames; the rest is drawn by the functions after it.
 * A point carries window pixels and design coordinates, kept in step through the letterbox. Events
 * are logged in a ring of kRecent slots and become text only when upTo asks for them.
 */
#include "monkey/events.h"

#include <cmath>
#include <sstream>

#include "engine/draw_list.h"
#include "shell/screen_ids.h"

namespace sel::monkey {

// --- which event comes next -------------------------------------------------------------------

namespace {

using Kind = Choice::Kind;

Choice of(Kind k) { return Choice{k}; }

Choice answerWith(Dialogs::Button b) {
  Choice c{Kind::Answer};
  c.button = b;
  return c;
}

// One draw from 0 to 999 is split into bands, so a band's width is its share in thousandths: 290
// to 499 makes 21% taps. A band whose condition does not hold is not drawn again but ends as
// frames, as 700 does when no dialog is up.
Choice wildEvent(Dice& dice, const Situation& s) {
  const std::uint64_t r = dice.below(1000);
  if (r < 110) return of(Kind::Press);
  if (r < 180) return of(Kind::Move);
  if (r < 290) return of(Kind::Release);
  if (r < 500) return of(Kind::Tap);
  if (r < 550) return of(Kind::KeyDown);
  if (r < 600) return of(Kind::KeyUp);
  if (r < 620) return of(Kind::KeyHold);
  if (r < 650) return of(Kind::DialogKey);  // any time: with a dialog up, the interstitial, or neither
  if (s.dialog) {
    // Any of four button values, whether or not this dialog offers it.
    if (r < 690) return answerWith(static_cast<Dialogs::Button>(dice.below(4)));
    if (r < 720 && *s.dialog == Dialogs::Kind::Prompt) return of(Kind::Enter);
  }
  if (r >= 780 && r < 785) return of(Kind::Jump);
  if (s.window && r >= 785 && r < 800) return of(Kind::Window);
  if (s.ads && r >= 800 && r < 815) return of(Kind::Ads);
  // The two chances multiply: 1 in 1000 times 0.02 is one restart in 50,000 wild events.
  if (r == 999 && dice.chance(0.02)) return of(Kind::Restart);
  Choice c{Kind::Frames};
  // Mostly a single frame, otherwise a run of 2 to 90.
  c.frames = dice.chance(0.85) ? 1 : 2 + static_cast<int>(dice.below(89));
  return c;
}

// An open dialog is dealt with first, then the focus targets, and only when there are neither does
// the choice fall back to a wild event.
Choice diligentEvent(Dice& dice, const Situation& s) {
  if (s.dialog) {
    switch (*s.dialog) {
      case Dialogs::Kind::Message: return answerWith(Dialogs::Button::Ok);
      case Dialogs::Kind::Question:
        // The second chance applies to the 30% left over, so No gets 70% and Yes and Cancel 15%
        // each.
        return answerWith(dice.chance(0.7)   ? Dialogs::Button::No
                          : dice.chance(0.5) ? Dialogs::Button::Yes
                                             : Dialogs::Button::Cancel);
      case Dialogs::Kind::Prompt:
        if (dice.chance(0.5)) return of(Kind::Enter);
        return answerWith(dice.chance(0.5) ? Dialogs::Button::Ok : Dialogs::Button::Cancel);
    }
  }
  if (s.focusTargets) return of(Kind::FocusTap);
  return wildEvent(dice, s);
}

}  // namespace

// Each condition is tested before its dice, so a situation that does not hold uses up no draw.
// Even a diligent monkey makes a wild choice 4% of the time, so its dialogs are not always
// answered in an orderly way.
Choice nextEvent(Dice& dice, const Situation& s) {
  if (s.paused && dice.chance(0.05)) return of(Kind::Resume);
  if (s.adUp && dice.chance(0.15)) return of(Kind::CloseAd);
  if (s.diligent && !dice.chance(0.04)) return diligentEvent(dice, s);
  return wildEvent(dice, s);
}

Key elementKey(Dice& dice) {
  // With the keys that move the focus and activate what has it.
  static constexpr std::array<Key, 10> keys{Key::Back, Key::Space, Key::Ctrl,  Key::Tab,   Key::Shift,
                                            Key::Enter, Key::Left, Key::Right, Key::Up, Key::Down};
  return keys[dice.below(keys.size())];
}

Key dialogKey(Dice& dice) {
  static constexpr std::array<Key, 16> keys{
      Key::Digit0, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::Digit5, Key::Digit6, Key::Digit7,
      Key::Digit8, Key::Digit9, Key::Minus, Key::Enter, Key::Escape, Key::Back, Key::Space, Key::Tab};
  return keys[dice.below(keys.size())];
}

std::string randomEntry(Dice& dice) {
  const auto digits = [&dice](std::size_t n) {
    std::string s;
    for (std::size_t k = 0; k < n; ++k) s.push_back(static_cast<char>('0' + dice.below(10)));
    return s;
  };
  // Bare and doubled signs, blanks, letters and hexadecimal, then both limits of a 32-bit int and
  // the first value beyond each.
  static const std::array<const char*, 16> odd{
      "", "-", "+", "+-5", "--3", "-+4", "abc", "12a", " 42 ", "\t7", "1 2", "0x10",
      "2147483647", "-2147483648", "2147483648", "-2147483649"};
  switch (dice.below(6)) {
    case 0: return digits(1 + dice.below(3));
    case 1: return digits(10 + dice.below(30));  // far past any int
    // Up to 11 digits after the sign, so entries fall on both sides of the ten-digit int limits.
    case 2: return (dice.below(2) ? "-" : "+") + digits(1 + dice.below(11));
    case 3: return odd[dice.below(odd.size())];
    case 4: {
      std::string s;
      // Printable ASCII, codes 32 to 126. The length, 0 to 79, is drawn once before the loop.
      for (std::size_t n = dice.below(80); n > 0; --n) s.push_back(static_cast<char>(32 + dice.below(95)));
      return s;
    }
    default: return digits(1 + dice.below(2));
  }
}

Size windowSize(Dice& dice) {
  static constexpr std::array<Size, 12> kSizes{{{1280, 720}, {1920, 1080}, {800, 600}, {600, 960}, {2400, 1080},
                                                {320, 480}, {1, 1}, {1, 1080}, {1920, 1}, {3, 2}, {4000, 300},
                                                {1279, 721}}};
  // The added 1 keeps a drawn size from being zero in either direction.
  return dice.chance(0.6) ? kSizes[dice.below(kSizes.size())]
                          : Size{1 + static_cast<int>(dice.below(3000)), 1 + static_cast<int>(dice.below(2000))};
}

// --- where the pointer goes -------------------------------------------------------------------

Point onWindow(Dice& dice, const Letterbox& l, Point p) {
  // Maps the design point to the window, rounds down to whole pixels half of the time, and then
  // recomputes the design point from the pixel. Without that last step the two would disagree: at
  // scale 0.5 with no offset, design 101 lands on 50.5, is cut to 50 and reads back as 100.
  p.px = p.x * l.scale + l.offX;
  p.py = p.y * l.scale + l.offY;
  if (dice.chance(0.5)) p.px = std::floor(p.px), p.py = std::floor(p.py);
  p.x = l.designX(p.px);
  p.y = l.designY(p.py);
  return p;
}

Point centreOf(Dice& dice, const Letterbox& l, const Element& e) {
  const Box b = e.box();
  return onWindow(dice, l, {(b.left + b.right) / 2, (b.top + b.bottom) / 2, e.className(), {}});
}

namespace {

// Anywhere in the window, its letterbox bars, outside it, or at coordinates no screen has.
Point windowPixel(Dice& dice, const Letterbox& l, int width, int height) {
  static constexpr std::array<float, 8> extreme{-1e9f, 1e9f, -3.4e38f, 3.4e38f, -1, 0, 65535, -65536};
  Point p{0, 0, "window", {}};
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  // Each axis draws its own extreme, so a huge x can meet an ordinary y.
  if (dice.chance(0.1)) {
    p.px = extreme[dice.below(extreme.size())];
    p.py = extreme[dice.below(extreme.size())];
  } else {
    // Reaches a quarter of the window past either side: for a width of 1280, from -320 up to 1600.
    p.px = dice.coord(1.5f * w) - 0.25f * w;
    p.py = dice.coord(1.5f * h) - 0.25f * h;
  }
  p.x = l.designX(p.px);
  p.y = l.designY(p.py);
  return p;
}

}  // namespace

Point pickPoint(Dice& dice, Runtime& rt, const Letterbox& l, bool window, int w, int h) {
  // One draw serves all the bands, so a band that does not apply passes its share on. With a
  // dialog up, 40% go to its buttons and 30% to elements; without one, elements get the full 70%.
  // Points outside the design area need a window and a draw of 85 or more.
  const std::uint64_t r = dice.below(100);
  if (rt.dialogs().shown() && r < 40) {
    const auto buttons = rt.dialogs().buttons();
    if (!buttons.empty()) {
      const auto& b = buttons[dice.below(buttons.size())];
      return onWindow(dice, l, {b.rect.x + b.rect.w / 2, b.rect.y + b.rect.h / 2, "dialog", b.caption});
    }
  }
  const auto& els = rt.elements();
  if (r < 70 && !els.empty()) return centreOf(dice, l, *els[dice.below(els.size())]);
  if (!window || r < 85) return onWindow(dice, l, {dice.coord(kDesignWidth), dice.coord(kDesignHeight), {}, {}});
  return windowPixel(dice, l, w, h);
}

// Screens not listed have no focus targets. Where the test is starts_with, classes that add a
// suffix to the name count as well.
bool focusTarget(std::string_view screen, std::string_view cls) {
  if (screen == screen::kMenu) return cls == "MbtiButton" || cls == "PersonalityPlusButton" || cls == "KokologyButton";
  if (screen == screen::kMbtiTest) return cls.starts_with("MbtiAnswerBox");
  if (screen == screen::kTemperamentTest) return cls.starts_with("TemperamentAnswerTile");
  if (screen == screen::kKokologyStory) return cls == "KokologyAnswerButton";
  if (screen == screen::kKokologyResult) return cls == "DetailButton";
  return false;
}

// --- the events as they went ------------------------------------------------------------------

namespace {

const char* keyName(Key k) {
  switch (k) {
    case Key::Back: return "back";
    case Key::Space: return "space";
    case Key::Ctrl: return "ctrl";
    case Key::Enter: return "enter";
    case Key::Escape: return "escape";
    case Key::Minus: return "minus";
    case Key::Tab: return "tab";
    case Key::Shift: return "shift";
    case Key::Left: return "left";
    case Key::Up: return "up";
    case Key::Right: return "right";
    case Key::Down: return "down";
    default: break;
  }
  static const std::array<const char*, 10> digits{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  // Whatever has no case above is taken for a digit and indexes this array, so a new key that is
  // not a digit needs its own case first.
  return digits[static_cast<std::size_t>(digitOf(k))];
}

const char* buttonName(Dialogs::Button b) {
  switch (b) {
    case Dialogs::Button::Ok: return "ok";
    case Dialogs::Button::Yes: return "yes";
    case Dialogs::Button::No: return "no";
    default: return "cancel";
  }
}

}  // namespace

std::string shortened(const std::string& s) {
  // Cuts to 77 characters plus three dots, so a long text comes to exactly 80 before the quotes.
  std::string out = s.size() > 80 ? s.substr(0, 77) + "..." : s;
  for (char& c : out) {
    // A line break inside the text would split the event over two lines of the log.
    if (c == '\r' || c == '\n') c = ' ';
  }
  return "\"" + out + "\"";
}

std::string formatted(const Logged& l) {
  std::ostringstream out;
  out << '#' << l.index << ' ';
  switch (l.act) {
    case Act::Press: out << "press"; break;
    case Act::Move: out << "move"; break;
    case Act::Release: out << "release"; break;
    case Act::Tap: out << "tap"; break;
    case Act::KeyDown: out << "key down " << keyName(l.key); break;
    case Act::KeyUp: out << "key up " << keyName(l.key); break;
    case Act::KeyHold: out << "key hold " << keyName(l.key); break;
    case Act::DialogKey: out << "dialog key " << keyName(l.key); break;
    case Act::Answer: out << "answer " << buttonName(l.button) << (l.taken ? "" : " (not taken)"); break;
    case Act::Enter: out << "enter " << shortened(l.text) << (l.taken ? "" : " (not taken)"); break;
    case Act::Jump: out << "go " << l.text; break;
    case Act::Frames: out << "frames"; break;
    case Act::Resize: out << "resize " << l.text; break;
    case Act::Pause: out << "pause"; break;
    case Act::Resume: out << "resume"; break;
    case Act::Blur: out << "focus lost"; break;
    case Act::AdRecord: out << "ad records " << l.text; break;
    case Act::AdOptions: out << "ad service " << l.text; break;
    case Act::CloseAd: out << "close the interstitial " << l.text; break;
    case Act::Restart: out << "restart " << l.text; break;
  }
  // Relies on the order of Act: the pointer acts stand first and end with Tap. A value put in
  // before Tap would be printed with coordinates too.
  if (l.act <= Act::Tap) {
    out << ' ' << l.x << ',' << l.y << " (window " << l.px << ',' << l.py << ')';
    if (!l.target.empty()) out << " on " << l.target;
    if (!l.text.empty()) out << " \"" << l.text << '"';
  }
  if (l.toAd) out << " to the interstitial";
  if (l.frames > 0) out << "  [" << l.frames << (l.frames == 1 ? " frame]" : " frames]");
  return out.str();
}

Logged& EventLog::start(std::uint64_t index, Act a) {
  Logged& l = at(index);
  // The slot may still hold an older event, whose text, target or frames would otherwise show up
  // in this one.
  l = Logged{};
  l.index = index;
  l.act = a;
  return l;
}

std::vector<std::string> EventLog::upTo(std::uint64_t index) const {
  std::vector<std::string> out;
  // Tested before subtracting, since the unsigned result would wrap early in a run. If kRecent
  // were 100, index 249 would start at 150 and index 5 at 0.
  const std::uint64_t first = index + 1 > kRecent ? index + 1 - kRecent : 0;
  for (std::uint64_t k = first; k <= index; ++k) out.push_back(formatted(recent_[k % kRecent]));
  return out;
}

}  // namespace sel::monkey
