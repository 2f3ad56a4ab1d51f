#include "shell/app_state.h"

#include <sstream>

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
  int* const fields[] = {&soal, &i, &e, &s, &n, &t, &f, &j, &p, &jwbA, &jwbB, &jwbC, &jwbD, &jawab};
  for (std::size_t k = 0; k < std::size(fields); ++k) {
    if (kStateFields[k] == name) return fields[k];
  }
  if (name == "play") return &play;
  return nullptr;
}

std::string AppState::describe() const {
  std::ostringstream out;
  out << "soal=" << soal << " i=" << i << " e=" << e << " s=" << s << " n=" << n << " t=" << t
      << " f=" << f << " j=" << j << " p=" << p << " jwbA=" << jwbA << " jwbB=" << jwbB
      << " jwbC=" << jwbC << " jwbD=" << jwbD << " jawab=" << jawab << " hasil=\"" << hasil
      << "\" play=" << play;
  return out.str();
}

void applyReset(AppState& st, ResetRow row) noexcept {
  st.soal = 1;
  if (row.letters) st.i = st.e = st.s = st.n = st.t = st.f = st.j = st.p = 0;
  if (row.temperament) st.jwbA = st.jwbB = st.jwbC = st.jwbD = 0;
  st.hasil.clear();
  st.play = 0;
}

}  // namespace sel
