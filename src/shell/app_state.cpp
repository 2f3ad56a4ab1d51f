/*
 * Gives the shared state access by letter and by field name, a one-line text form, and the reset
 * the menu elements apply. The pointers it hands out lead into the caller's AppState, so a write
 * through them changes the shared state itself.
 */
#include "shell/app_state.h"

#include <string>

namespace sel {

int* letterCounter(AppState& st, char letter) noexcept {
  switch (letter) {
    case 'i': return &st.i;
    case 'e': return &st.e;
    case 's': return &st.s;
    case 'n': return &st.n;
    case 't': return &st.t;
    case 'f': return &st.f;
    case 'j': return &st.j;
    case 'p': return &st.p;
    default: return nullptr;
  }
}

int* AppState::intField(std::string_view name) noexcept {
  // Pairs by position with the first fourteen names of kStateFields, so both lists must keep one
  // order. `hasil` is a string and stands fifteenth, which is why `play`, after it, is matched
  // apart.
  int* const fields[] = {&soal, &i, &e, &s, &n, &t, &f, &j, &p, &jwbA, &jwbB, &jwbC, &jwbD, &jawab};
  for (std::size_t k = 0; k < std::size(fields); ++k) {
    if (kStateFields[k] == name) return fields[k];
  }
  if (name == "play") return &play;
  return nullptr;
}

// Plain appends rather than a string stream: the web build links no iostreams at all.
std::string AppState::describe() const {
  std::string out;
  const auto add = [&out](std::string_view name, int v) {
    if (!out.empty()) out += ' ';
    out.append(name).append("=").append(std::to_string(v));
  };
  add("soal", soal);
  const int letters[] = {i, e, s, n, t, f, j, p};
  const char* names[] = {"i", "e", "s", "n", "t", "f", "j", "p"};
  for (std::size_t k = 0; k < std::size(letters); ++k) add(names[k], letters[k]);
  add("jwbA", jwbA);
  add("jwbB", jwbB);
  add("jwbC", jwbC);
  add("jwbD", jwbD);
  add("jawab", jawab);
  out.append(" hasil=\"").append(hasil).append("\"");
  add("play", play);
  return out;
}

// `jawab` keeps its value here, while `soal`, `hasil` and `play` are put back whatever the row
// says.
void applyReset(AppState& st, ResetRow row) noexcept {
  st.soal = 1;
  if (row.letters) st.i = st.e = st.s = st.n = st.t = st.f = st.j = st.p = 0;
  if (row.temperament) st.jwbA = st.jwbB = st.jwbC = st.jwbD = 0;
  st.hasil.clear();
  st.play = 0;
}

}  // namespace sel
