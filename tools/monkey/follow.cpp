#include "monkey/follow.h"

#include <cmath>
#include <string_view>

#include "mbti/scoring_key.h"
#include "monkey/invariants.h"
#include "shell/screen_ids.h"
#include "temperament/temperament.h"

namespace sel::monkey {

TestFollower::TestFollower(const Runtime& rt)
    : mbtiTest_(rt.screenIndexOf(screen::kMbtiTest)),
      mbtiResult_(rt.screenIndexOf(screen::kMbtiResult)),
      temperamentTest_(rt.screenIndexOf(screen::kTemperamentTest)),
      temperamentResult_(rt.screenIndexOf(screen::kTemperamentResult)),
      menu_(rt.screenIndexOf(screen::kMenu)) {}

void TestFollower::restart() {
  jumpAsked_ = mbtiClean_ = temperamentClean_ = false;
  lettersTrusted_ = true;
}

void TestFollower::jumped() {
  jumpAsked_ = true;
  mbtiClean_ = temperamentClean_ = false;
}

void TestFollower::promptSeen() {
  lettersTrusted_ = false;
  mbtiClean_ = false;
}

void TestFollower::lookBefore(const Runtime& rt, const AppState& st, const std::vector<InputEvent>& queued) {
  Before& b = before_;
  b.screen = rt.screenIndex();
  b.soal = st.soal;
  b.releases = 0;
  b.sides.clear();
  const bool mbti = b.screen == mbtiTest_, temperament = b.screen == temperamentTest_;
  const std::string_view prefix = mbti ? "MbtiAnswerBox" : "TemperamentAnswerTile";
  for (const InputEvent& e : queued) {
    // Enter on a focused control is a tap on it: a release the queue does not show, on a
    // control only the frame's focus moves decide, so its side is unknown.
    if (e.type == InputEvent::Type::KeyDown && e.key == Key::Enter) {
      ++b.releases;
      if (mbti || temperament) b.sides.push_back(-1);
      continue;
    }
    if (e.type != InputEvent::Type::PointerUp) continue;
    ++b.releases;
    if (!mbti && !temperament) continue;
    int side = -2;
    for (const auto& el : rt.elements()) {
      const std::string_view cls = el->className();
      if (!el->visible || !cls.starts_with(prefix) || cls.size() != prefix.size() + 1) continue;
      const Box box = el->box();
      const float cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
      const float dx = std::fabs(e.x - cx) / ((box.right - box.left) / 2);
      const float dy = std::fabs(e.y - cy) / ((box.bottom - box.top) / 2);
      // A press in the same frame grows a box, a release shrinks it: near its edge a release
      // may or may not land on it.
      if (dx < 0.8f && dy < 0.8f) side = side == -2 ? cls.back() - 'A' : -1;
      else if (dx < 1.25f && dy < 1.25f) side = -1;
    }
    if (side != -2) b.sides.push_back(side);
  }
}

// The answers given in the frame, by the side each went to and the key of its item. When every
// release over a box gave an answer they went in order; when some did not (a dialog took them,
// say), the frame cannot tell which counted, and its test is checked by its sums only.
void TestFollower::score(const AppState& st) {
  const int advanced = st.soal - before_.soal;
  if (advanced == 0) return;
  bool known = advanced == static_cast<int>(before_.sides.size());
  for (const int side : before_.sides) known = known && side >= 0;
  if (before_.screen == mbtiTest_ && mbtiKeyed_) {
    mbtiKeyed_ = known && before_.soal >= 1 && st.soal <= kMbtiItems + 1;
    for (int item = before_.soal; mbtiKeyed_ && item < st.soal; ++item) {
      const ScoreKey& key = kMbtiScoringKey[static_cast<std::size_t>(item - 1)];
      const int side = before_.sides[static_cast<std::size_t>(item - before_.soal)];
      ++expected_[static_cast<std::size_t>(mbtiLetterIndex(side == 0 ? key.a : key.b))];
    }
  }
  if (before_.screen == temperamentTest_ && temperamentKeyed_) {
    temperamentKeyed_ = known;
    for (const int side : before_.sides) {
      if (known) ++expectedCounts_[static_cast<std::size_t>(side)];
    }
  }
}

std::string TestFollower::checkKeyed(const AppState& st) const {
  if (mbtiClean_ && mbtiKeyed_) {
    if (std::string why = checkMbtiKey(st, expected_); !why.empty()) return why;
  }
  if (temperamentClean_ && temperamentKeyed_) return checkTemperamentKey(st, expectedCounts_);
  return {};
}

namespace {

bool lettersZero(const AppState& st) {
  return st.i == 0 && st.e == 0 && st.s == 0 && st.n == 0 && st.t == 0 && st.f == 0 && st.j == 0 && st.p == 0;
}

}  // namespace

std::string TestFollower::screenChanged(int from, int to, const AppState& st, const Dialogs& dialogs) {
  const bool jumped = jumpAsked_;
  jumpAsked_ = false;
  std::string why;
  const auto note = [&why](std::string w) {
    if (why.empty()) why = std::move(w);
  };
  if (from == mbtiTest_ && to == mbtiResult_ && !jumped && mbtiClean_ && st.soal > kMbtiItems) {
    ++mbtiTests;
    note(checkMbtiSums(st));
    if (mbtiKeyed_) {
      ++keyedTests;
      note(checkKeyed(st));
    }
  }
  if (from == temperamentTest_ && to == temperamentResult_ && !jumped && temperamentClean_ &&
      st.soal > kTemperamentItems) {
    ++temperamentTests;
    note(checkTemperamentSums(st));
    if (temperamentKeyed_) {
      ++keyedTests;
      note(checkKeyed(st));
    }
  }
  mbtiClean_ = to == mbtiTest_ && !jumped && lettersTrusted_ && st.soal == 1 && lettersZero(st);
  temperamentClean_ = to == temperamentTest_ && !jumped && st.soal == 1 && st.jwbA == 0 && st.jwbB == 0 &&
                      st.jwbC == 0 && st.jwbD == 0;
  mbtiKeyed_ = mbtiClean_;
  temperamentKeyed_ = temperamentClean_;
  expected_.fill(0);
  expectedCounts_.fill(0);
  if (to == menu_ && !dialogs.shown() && lettersZero(st)) lettersTrusted_ = true;
  return why;
}

}  // namespace sel::monkey
