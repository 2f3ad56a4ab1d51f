#pragma once
#include <cstdint>

namespace sel {

// Keys the core understands. Elements hear Back, Space and Ctrl; the digits and the minus sign
// exist so that the integer prompt can be typed into on a keyboard, Tab, Shift and the arrows
// move the keyboard focus, and Enter activates what has it (or answers a dialog).
enum class Key : std::uint8_t {
  Back,  // the phone's Back button; Backspace on a desktop
  Space,
  Ctrl,
  Enter,
  Escape,
  Minus,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Tab, Shift, Left, Up, Right, Down,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Down) + 1;

[[nodiscard]] constexpr bool isElementKey(Key k) noexcept {
  return k == Key::Back || k == Key::Space || k == Key::Ctrl;
}
// The keys that move the focus: forward on Tab, Right and Down; back on Left and Up (and Tab with
// Shift held, which the runtime sees as a key of its own).
[[nodiscard]] constexpr bool isFocusKey(Key k) noexcept {
  return k == Key::Tab || k == Key::Left || k == Key::Up || k == Key::Right || k == Key::Down;
}
[[nodiscard]] constexpr int digitOf(Key k) noexcept {
  return k >= Key::Digit0 && k <= Key::Digit9 ? static_cast<int>(k) - static_cast<int>(Key::Digit0)
                                               : -1;
}

// One raw event from the platform, in design units for pointer positions. Cancel says that
// something above the app (an ad, a pinch of the page) has taken the input, or given it back:
// the releases of whatever is held now will not reach the app, so it lets go of every key and
// the pointer. Focus and Activate come from a screen reader or the page's own focus: they name
// a control of the semantic tree by its id, for the screen entered as `generation` (a stale one
// is dropped); Activate does what a tap on that control does.
struct InputEvent {
  enum class Type : std::uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Cancel, Focus, Activate };
  Type type = Type::PointerMove;
  float x = 0;
  float y = 0;
  Key key = Key::Back;
  int target = -1;
  std::uint64_t generation = 0;
};

}  // namespace sel
