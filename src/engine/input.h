#pragma once
#include <cstdint>

namespace sel {

// Keys the core understands. Elements hear Back, Space and Ctrl; the rest exist so that the
// integer prompt can be typed into on a keyboard.
enum class Key : std::uint8_t {
  Back,  // the phone's Back button; Backspace on a desktop
  Space,
  Ctrl,
  Enter,
  Escape,
  Minus,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
};
inline constexpr int kKeyCount = static_cast<int>(Key::Digit9) + 1;

[[nodiscard]] constexpr bool isElementKey(Key k) noexcept {
  return k == Key::Back || k == Key::Space || k == Key::Ctrl;
}
[[nodiscard]] constexpr int digitOf(Key k) noexcept {
  return k >= Key::Digit0 && k <= Key::Digit9 ? static_cast<int>(k) - static_cast<int>(Key::Digit0)
                                               : -1;
}

// One raw event from the platform, in design units for pointer positions. Cancel says that
// something above the app (an ad, say) has taken the input, or given it back: the releases of
// whatever is held now will not reach the app, so it lets go of every key and the pointer.
struct InputEvent {
  enum class Type : std::uint8_t { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Cancel };
  Type type = Type::PointerMove;
  float x = 0;
  float y = 0;
  Key key = Key::Back;
};

}  // namespace sel
