#pragma once
// Which letter counter each answer of the MBTI test raises: for item N (1..60), box A and box B.
// Every item belongs to one dimension and its two boxes raise that dimension's two letters;
// the poles are not always on the same side.
#include <array>

#include "shell/app_state.h"

namespace sel {

struct ScoreKey {
  char a;
  char b;
};

inline constexpr std::array<ScoreKey, 60> kMbtiScoringKey{{
    {'p', 'j'}, {'i', 'e'}, {'j', 'p'}, {'t', 'f'}, {'e', 'i'}, {'n', 's'}, {'e', 'i'}, {'s', 'n'},
    {'f', 't'}, {'i', 'e'}, {'i', 'e'}, {'p', 'j'}, {'s', 'n'}, {'t', 'f'}, {'i', 'e'}, {'s', 'n'},
    {'t', 'f'}, {'n', 's'}, {'j', 'p'}, {'i', 'e'}, {'p', 'j'}, {'n', 's'}, {'t', 'f'}, {'j', 'p'},
    {'s', 'n'}, {'p', 'j'}, {'s', 'n'}, {'e', 'i'}, {'i', 'e'}, {'t', 'f'}, {'i', 'e'}, {'f', 't'},
    {'p', 'j'}, {'s', 'n'}, {'e', 'i'}, {'s', 'n'}, {'t', 'f'}, {'i', 'e'}, {'f', 't'}, {'p', 'j'},
    {'s', 'n'}, {'t', 'f'}, {'s', 'n'}, {'p', 'j'}, {'i', 'e'}, {'s', 'n'}, {'j', 'p'}, {'t', 'f'},
    {'f', 't'}, {'p', 'j'}, {'s', 'n'}, {'e', 'i'}, {'s', 'n'}, {'j', 'p'}, {'t', 'f'}, {'j', 'p'},
    {'t', 'f'}, {'t', 'f'}, {'p', 'j'}, {'e', 'i'},
}};

inline constexpr int kMbtiItems = 60;

// A counter as a percentage of its dimension's 15 items, rounded, not clamped.
[[nodiscard]] long long letterPercent(int counter) noexcept;

}  // namespace sel
