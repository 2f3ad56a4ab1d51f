#pragma once
// Small helpers the behaviour tests share: finding elements, touching them, walking to the menu,
// and reading what the last frame drew or played.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/screens.h"
#include "info/info.h"
#include "script/session.h"

namespace sel::test {

// The K-th element of a class on the current screen, in layout order, or nullptr.
inline Element* find(Session& s, std::string_view cls, int k = 1) {
  int seen = 0;
  for (const auto& e : s.rt.elements()) {
    if (e->className() == cls && ++seen == k) return e.get();
  }
  return nullptr;
}

inline Element* findLabel(Session& s, std::string_view cls, std::string_view label) {
  for (const auto& e : s.rt.elements()) {
    if (e->className() == cls && e->label() == label) return e.get();
  }
  return nullptr;
}

// A pointer event at the centre of an element's box.
inline InputEvent at(InputEvent::Type t, const Element& e) {
  const Box b = e.box();
  return {t, (b.left + b.right) / 2, (b.top + b.bottom) / 2};
}
inline InputEvent down(const Element& e) { return at(InputEvent::Type::PointerDown, e); }
inline InputEvent up(const Element& e) { return at(InputEvent::Type::PointerUp, e); }

// Press and release on the element in one frame: a tap.
inline void tapElement(Session& s, const Element& e) { s.frame({down(e), up(e)}); }

inline void tap(Session& s, std::string_view cls) {
  Element* e = find(s, cls);
  ASSERT_NE(e, nullptr) << cls << " on " << s.rt.currentScreen();
  tapElement(s, *e);
}

// Runs the real app from its splash to the menu.
inline void toMenu(Session& s) {
  s.start();
  for (int k = 0; k < 200 && s.rt.currentScreen() != "menu"; ++k) s.frame();
  ASSERT_EQ(s.rt.currentScreen(), "menu");
}

// The ids of the app's screen list, in its order.
inline std::vector<std::string> listedScreens() {
  Session s;
  std::vector<std::string> out;
  for (const ScreenDef& d : buildScreens(s.app)) out.push_back(d.id);
  return out;
}

// The screens that show an info page, in the list's order.
inline std::vector<std::string> infoPageScreens() {
  std::vector<std::string> out;
  for (const std::string& id : listedScreens()) {
    if (infoText(id)) out.push_back(id);
  }
  return out;
}

// The screen before `id` in the list.
inline std::string screenBefore(std::string_view id) {
  const std::vector<std::string> list = listedScreens();
  const auto it = std::find(list.begin(), list.end(), id);
  return it == list.begin() || it == list.end() ? std::string() : *(it - 1);
}

// Half the way from a font's ascent to its descent: where a line's glyphs have their middle,
// from the baseline.
inline float glyphMiddle(const Session& s, FontId f) { return (s.fonts.ascent(f) + s.fonts.descent(f)) / 2; }

// Whether the last frame drew this text as a whole.
inline bool drew(const Session& s, std::string_view t) {
  const DrawList& list = s.rt.drawList();
  return std::any_of(list.begin(), list.end(),
                     [&](const DrawCmd& c) { return c.kind == DrawCmd::Kind::Text && c.text.text == t; });
}

// How often a sound operation ("play", "loop", "stop") was asked for a sound.
inline int sounds(const Session& s, std::string_view op, std::string_view sound) {
  int n = 0;
  for (const auto& c : s.audio.calls) n += c.op == op && c.sound == sound ? 1 : 0;
  return n;
}

// The lines of a stored text, split at its CR LF breaks.
inline std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t k = text.find("\r\n", start);
    out.push_back(text.substr(start, k == std::string::npos ? std::string::npos : k - start));
    if (k == std::string::npos) return out;
    start = k + 2;
  }
}

// A content loader refuses `text`, and its message names the place: "FILE line N:".
template <typename Parse>
void expectRefusedAt(Parse parse, const char* text, const std::string& place) {
  SCOPED_TRACE(text);
  try {
    (void)parse(text);
    ADD_FAILURE() << "taken";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(place), std::string::npos) << e.what();
  }
}

// Length in characters, not bytes.
inline std::size_t chars(std::string_view s) { return decodeUtf8(s).size(); }

}  // namespace sel::test
