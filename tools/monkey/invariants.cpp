#include "monkey/invariants.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string_view>

#include "ads/ad_config.h"
#include "content/content.h"
#include "info/info.h"
#include "kokology/kokology.h"
#include "mbti/clarity.h"
#include "mbti/mbti.h"
#include "mbti/scoring_key.h"
#include "monkey/events.h"
#include "shell/explain.h"
#include "shell/menu.h"
#include "shell/screen_ids.h"
#include "shell/test_control.h"
#include "temperament/temperament.h"
#include "types/browsers.h"
#include "types/descriptions.h"

namespace sel {

// --- the ad service -------------------------------------------------------------------------

void AdTap::initialise(std::string_view interstitialId, std::string_view appId) {
  initialised_ = true;
  interstitialId_ = interstitialId;
  appId_ = appId;
  inner_.initialise(interstitialId, appId);
}

void AdTap::loadInterstitial() {
  ++loadsSinceTake_;
  inner_.loadInterstitial();
}

void AdTap::showInterstitial() {
  ++showsThisFrame_;
  ++counts_.showRequests;
  inner_.showInterstitial();
}

void AdTap::loadRewardedVideo(std::string_view rewardedId) {
  rewardedId_ = rewardedId;
  inner_.loadRewardedVideo(rewardedId);
}

void AdTap::addBanner(std::string_view bannerId, int sizeKind, float x, float y) {
  bannerId_ = bannerId;
  bannerLoaded_ = false;
  inner_.addBanner(bannerId, sizeKind, x, y);
}

std::vector<AdEvent> AdTap::takeEvents() {
  std::vector<AdEvent> out = inner_.takeEvents();
  counts_.injected += injected_.size();
  for (AdEvent& e : injected_) out.push_back(std::move(e));
  injected_.clear();
  closesTaken_ = 0;
  loadsSinceTake_ = 0;
  for (const AdEvent& e : out) {
    ++counts_.records;
    if (e.id != kAdNotificationId || !e.type) {
      ++counts_.foreign;
      continue;
    }
    if (*e.type == "interstitial_closed") {
      ++closesTaken_;
      ++counts_.closes;
    }
    if (*e.type == "banner_load" && e.loaded == 1) bannerLoaded_ = true;
  }
  return out;
}

namespace {

bool near(float a, float b) { return std::fabs(a - b) <= 1.0f; }

std::string rectText(const RectCmd& r) {
  std::ostringstream out;
  out << r.w << "x" << r.h << " at " << r.x << "," << r.y;
  return out.str();
}

}  // namespace

std::string AdTap::endFrame(const DeviceInfo& device, const SimulatedAdService* sim, int releases, bool ios) {
  const int shows = showsThisFrame_;
  showsThisFrame_ = 0;
  if (closesTaken_ > loadsSinceTake_) {
    return std::to_string(closesTaken_) + " interstitial closed, " + std::to_string(loadsSinceTake_) +
           " new interstitial asked for";
  }
  closesTaken_ = 0;
  if (shows > releases) {
    return std::to_string(shows) + " interstitials asked for in a frame with " + std::to_string(releases) +
           " pointer releases";
  }
  using namespace adconfig;
  if (initialised_ && (appId_ != (ios ? kIosAppId : kAndroidAppId) ||
                       interstitialId_ != (ios ? kIosInterstitialId : kAndroidInterstitialId))) {
    return "the ad service was started with " + interstitialId_ + " and " + appId_ + " on " +
           (ios ? "iOS" : "Android");
  }
  if (!rewardedId_.empty() && rewardedId_ != (ios ? kIosRewardedId : kAndroidRewardedId)) {
    return "rewarded video " + rewardedId_ + " asked for on " + (ios ? "iOS" : "Android");
  }
  if (!bannerId_.empty() && bannerId_ != (ios ? kIosBannerId : kAndroidBannerId)) {
    return "banner " + bannerId_ + " added on " + (ios ? "iOS" : "Android");
  }
  if (!sim) return {};
  const bool up = sim->interstitialShowing();
  if (up && !showing_) {
    ++counts_.interstitials;
    if (shows == 0) return "an interstitial came up in a frame that asked for none";
  }
  showing_ = up;
  // Once the app has heard that the banner loaded, it stands at the bottom centre of the
  // display, inside it, whatever size the display has taken since (on a display lower than
  // the banner, only its top edge is let off).
  if (sim->bannerOnShow() && bannerLoaded_) {
    const RectCmd b = sim->bannerRect();
    const auto W = static_cast<float>(device.displayWidth()), H = static_cast<float>(device.displayHeight());
    const bool inside = b.x >= -0.5f && (b.y >= -0.5f || b.h > H) && b.x + b.w <= W + 0.5f && b.y + b.h <= H + 0.5f;
    if (!inside || !near(b.x + b.w / 2, W / 2) || !near(b.y + b.h, H)) {
      return "banner " + rectText(b) + " on a display of " + std::to_string(device.displayWidth()) + "x" +
             std::to_string(device.displayHeight()) + ", not at its bottom centre";
    }
  }
  return {};
}

// --- the numbers on screen ------------------------------------------------------------------

std::string mbtiTypeOf(const AppState& st) {
  std::string t;
  t += st.i > st.e ? 'I' : 'E';
  t += st.s > st.n ? 'S' : 'N';
  t += st.t > st.f ? 'T' : 'F';
  t += st.j > st.p ? 'J' : 'P';
  return t;
}

namespace {

// Written out again here rather than taken from the app, so that a slip in the app's own
// arithmetic shows: a letter's share of its 15 items, and a count's share of 40 (x 2.5, halves
// away from zero).
long long letterShare(int counter) { return std::llround(static_cast<double>(counter) * 100.0 / 15.0); }
long long temperamentShare(int count) {
  const long long five = 5LL * count;
  return (five + (five >= 0 ? 1 : -1)) / 2;
}

std::string strictTop(const AppState& st) {
  const int v[4] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
  for (int k = 0; k < 4; ++k) {
    int below = 0;
    for (int m = 0; m < 4; ++m) below += v[m] < v[k] ? 1 : 0;
    if (below == 3) return std::string(kTemperamentNames[static_cast<std::size_t>(k)]);
  }
  return {};
}

bool has(const Runtime& rt, std::string_view cls) {
  for (const auto& e : rt.elements()) {
    if (e->className() == cls) return true;
  }
  return false;
}

int counterOf(const AppState& st, char letter) {
  switch (letter) {
    case 'i': return st.i;
    case 'e': return st.e;
    case 's': return st.s;
    case 'n': return st.n;
    case 't': return st.t;
    case 'f': return st.f;
    case 'j': return st.j;
    default: return st.p;
  }
}

}  // namespace

std::string checkShownNumbers(Runtime& rt, const AppState& st) {
  const bool test = has(rt, "MbtiTestControl") || has(rt, "TemperamentTestControl");
  const bool mbti = has(rt, "MbtiResultPanel"), temperament = has(rt, "TemperamentResultPanel");
  int items = 0;
  for (const DrawCmd& c : rt.drawList()) {
    if (c.kind != DrawCmd::Kind::Text) continue;
    const std::string& t = c.text.text;
    if (t.starts_with(kItemLabel)) {
      ++items;
      if (t != std::string(kItemLabel) + std::to_string(st.soal)) return "\"" + t + "\" shown with soal " + std::to_string(st.soal);
      continue;
    }
    for (const ResultLine& l : kResultLines) {
      if (!t.starts_with(l.label)) continue;
      const std::string want = l.label + std::to_string(letterShare(counterOf(st, l.letter))) + "%";
      if (t != want) {
        std::string why = "\"" + t;
        why += "\" shown for ";
        why += l.letter;
        why += " = " + std::to_string(counterOf(st, l.letter));
        why += ", not \"" + want + "\"";
        return why;
      }
    }
    const int counts[] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string label(kTemperamentLabels[k]);
      if (!t.starts_with(label)) continue;
      const std::string want = label + std::to_string(temperamentShare(counts[k])) + "%";
      if (t != want) {
        std::string why = "\"" + t;
        why += "\" shown for a count of " + std::to_string(counts[k]);
        why += ", not \"" + want + "\"";
        return why;
      }
    }
  }
  if (test && items != 1) return std::to_string(items) + " item numbers shown on a test screen";
  // While a prompt holds the frames, nothing derives; the last frame's derivation stands.
  if (rt.dialogs().holdsFrames()) return {};
  if (mbti && !temperament && st.play == 1 && st.hasil != mbtiTypeOf(st)) {
    return "hasil " + st.hasil + " while the counters give " + mbtiTypeOf(st) + ": " + st.describe();
  }
  if (temperament && !mbti) {
    const std::string top = strictTop(st);
    if (!top.empty() && st.hasil != top) return "hasil " + st.hasil + " while the counts give " + top + ": " + st.describe();
  }
  return {};
}

std::string checkNothingHeldBeyond(const Runtime& rt, const std::array<bool, kKeyCount>& keys, bool pointerDown) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (rt.keyHeld(static_cast<Key>(k)) && !keys[static_cast<std::size_t>(k)]) {
      return "key " + std::to_string(k) + " still held by the app after it was let go";
    }
  }
  if (rt.pointerHeld() && !pointerDown) return "the pointer still held by the app after it was let go";
  return {};
}

// --- the monkey's checks ----------------------------------------------------------------------

int mbtiLetterIndex(char letter) {
  for (std::size_t k = 0; k < kMbtiLetters.size(); ++k) {
    if (kMbtiLetters[k] == letter) return static_cast<int>(k);
  }
  return 0;
}

namespace {

bool wholeNumberThen(std::string_view rest, bool percent) {
  if (percent) {
    if (rest.empty() || rest.back() != '%') return false;
    rest.remove_suffix(1);
  }
  if (!rest.empty() && rest.front() == '-') rest.remove_prefix(1);
  if (rest.empty()) return false;
  for (const char c : rest) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A test's progress or a page's place: "N / TOTAL".
bool progressText(std::string_view t) {
  const std::size_t slash = t.find(" / ");
  return slash != std::string_view::npos && wholeNumberThen(t.substr(0, slash), false) &&
         wholeNumberThen(t.substr(slash + 3), false);
}

bool finite(std::initializer_list<float> values) {
  for (const float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

const char* passName(Pass p) {
  switch (p) {
    case Pass::Main: return "main";
    case Pass::Late: return "late";
    case Pass::Overlay: return "overlay";
    case Pass::Dialog: return "dialog";
  }
  return "?";
}

using monkey::shortened;

}  // namespace

ScreenRules::ScreenRules(const std::vector<ScreenDef>& screens) {
  addContent(screens);
  addFixedTexts();
  // The element labels are the captions the app may draw.
  for (const ScreenDef& s : screens) {
    Layout l{s.id, {}};
    for (const Placement& p : s.elements) {
      const std::unique_ptr<Element> e = p.make();
      if (!e->label().empty()) add({e->label()});
      auto it = l.classes.begin();
      while (it != l.classes.end() && it->first != e->className()) ++it;
      if (it == l.classes.end()) l.classes.emplace_back(e->className(), 1);
      else ++it->second;
    }
    layouts_.push_back(std::move(l));
  }
}

void ScreenRules::add(std::initializer_list<std::string_view> texts) {
  for (const std::string_view t : texts) exact_.emplace(t);
}

// The statements, the stories, the descriptions and the info pages.
void ScreenRules::addContent(const std::vector<ScreenDef>& screens) {
  for (const StatementPair& p : mbtiStatements()) add({p.a, p.b});
  for (const TemperamentItem& item : temperamentItems()) exact_.insert(item.statements.begin(), item.statements.end());
  for (int n = 1; n <= kKokologyStories; ++n) {
    const KokologyStory* s = kokologyStory(n);
    if (!s) continue;
    add({s->story});
    exact_.insert(s->answers.begin(), s->answers.end());
    exact_.insert(s->meanings.begin(), s->meanings.end());
  }
  for (std::string_view key : kTypeKeys) {
    const std::string t(key);
    results_.insert(t);
    for (const std::string_view heading : {kCharacteristicsHeading, kAdviceHeading, kProfessionsHeading}) {
      add({std::string(heading) + t});
    }
    if (const MbtiDescription* d = findMbtiDescription(key)) {
      add({d->nickname, d->description, d->characteristics, d->advice, d->professions});
    }
  }
  for (std::string_view name : kTemperamentNames) {
    const std::string t(name);
    results_.insert(t);
    add({std::string(kProfessionsHeading) + t});
    if (const TemperamentDescription* d = findTemperamentDescription(name)) add({d->title, d->meaning, d->professions});
  }
  results_.insert("");
  for (const ScreenDef& s : screens) {
    if (infoText(s.id)) add({shownInfoText(s.id, AppConfig{})});
  }
}

// The UI texts the app writes itself, besides the captions of its elements, and the notes
// beside the results.
void ScreenRules::addFixedTexts() {
  add({kMenuTitle, kMenuDescription, kMbtiIntro, kTemperamentIntro, kKnownAsHeading, kBackToMenuQuestion, kFocusHint});
  // The counter prompts, "I " to "P ".
  for (const char letter : kMbtiLetters) add({std::string{static_cast<char>(letter - 'a' + 'A'), ' '}});
  // The captions of the dialogs' buttons, from a dialog of each kind.
  for (const Dialogs::Kind kind : {Dialogs::Kind::Message, Dialogs::Kind::Question, Dialogs::Kind::Prompt}) {
    Dialogs d;
    if (kind == Dialogs::Kind::Message) d.showMessage({});
    if (kind == Dialogs::Kind::Question) d.askQuestion({}, [](QuestionAnswer) {});
    if (kind == Dialogs::Kind::Prompt) d.promptInteger({}, [] { return 0; }, [](int) {});
    for (const Dialogs::ButtonRect& b : d.buttons()) add({b.caption});
  }
  numbered_.push_back({std::string(kItemLabel), false});
  for (const ResultLine& l : kResultLines) numbered_.push_back({l.label, true});
  for (std::string_view l : kTemperamentLabels) numbered_.push_back({std::string(l), true});
  // The letters at the ends of the MBTI result's bars.
  for (const char letter : kMbtiLetters) add({std::string{static_cast<char>(letter - 'a' + 'A')}});
  // The clarity words, the type next door, the explanations.
  for (const Clarity c : {Clarity::Tie, Clarity::Slight, Clarity::Moderate, Clarity::Clear}) add({clarityWord(c)});
  for (std::string_view key : kTypeKeys) add({noteText("neighbour", "label", key)});
  add({noteText("mbti", "explain"), noteText("temperament", "explain")});
}

std::string ScreenRules::checkScreen(const Runtime& rt) const {
  const int index = rt.screenIndex();
  if (index < 0 || index >= static_cast<int>(layouts_.size())) {
    return "no current screen (index " + std::to_string(index) + ")";
  }
  const Layout& layout = layouts_[static_cast<std::size_t>(index)];
  if (rt.currentScreen() != layout.id || rt.screens().size() != layouts_.size()) {
    return "the current screen " + rt.currentScreen() + " is not the list's " + layout.id;
  }
  std::array<int, 32> counts{};
  int panels = 0;
  for (const auto& e : rt.elements()) {
    const std::string_view cls = e->className();
    if (cls == "TemperamentInfoPanel" && layout.id == screen::kCharacteristics) {
      if (++panels > 1) return "two TemperamentInfoPanel on " + layout.id;
      continue;
    }
    std::size_t k = 0;
    while (k < layout.classes.size() && layout.classes[k].first != cls) ++k;
    if (k == layout.classes.size()) return std::string(cls) + " is alive on " + layout.id + ", whose layout has none";
    if (++counts[k] > layout.classes[k].second) {
      return std::to_string(counts[k]) + " " + std::string(cls) + " on " + layout.id + ", its layout has " +
             std::to_string(layout.classes[k].second);
    }
  }
  return {};
}

std::string ScreenRules::checkState(const AppState& st, bool lettersTrusted) const {
  if (st.soal < 1) return "soal fell to " + std::to_string(st.soal);
  if (lettersTrusted) {
    for (const char letter : kMbtiLetters) {
      const int v = *letterCounter(st, letter);
      if (v < 0 || v > 15) {
        return std::string("MBTI counter ") + letter + " = " + std::to_string(v) + ", outside 0..15: " + st.describe();
      }
    }
  }
  const std::pair<const char*, int> counts[] = {{"jwbA", st.jwbA}, {"jwbB", st.jwbB}, {"jwbC", st.jwbC}, {"jwbD", st.jwbD}};
  for (const auto& [name, v] : counts) {
    if (v < 0 || v > kTemperamentItems) {
      return std::string(name) + " = " + std::to_string(v) + ", outside 0..40: " + st.describe();
    }
  }
  if (!results_.contains(st.hasil)) return "hasil holds " + shortened(st.hasil) + ", no type or temperament";
  return {};
}

std::string ScreenRules::checkDrawList(Runtime& rt, const AppState& st) const {
  for (const DrawCmd& c : rt.drawList()) {
    switch (c.kind) {
      case DrawCmd::Kind::Sprite: {
        const SpriteCmd& s = c.sprite;
        if (!s.sprite) return "a sprite drawn without an image";
        if (!finite({s.x, s.y, s.xscale, s.yscale, s.alpha})) {
          return "sprite " + std::string(s.sprite->name) + " drawn at a coordinate or scale that is no number";
        }
        break;
      }
      case DrawCmd::Kind::Rect: {
        const RectCmd& r = c.rect;
        if (!finite({r.x, r.y, r.w, r.h, r.radius, r.alpha})) return "a rectangle with a coordinate or size that is no number";
        break;
      }
      case DrawCmd::Kind::Text:
        if (std::string why = checkText(rt, st, c); !why.empty()) return why;
        break;
    }
  }
  return {};
}

std::string ScreenRules::checkText(Runtime& rt, const AppState& st, const DrawCmd& c) const {
  const TextCmd& t = c.text;
  if (!finite({t.style.wrapWidth, t.style.lineSpacing, t.style.alpha})) return "text " + shortened(t.text) + " with a style that is no number";
  std::size_t from = 0;
  for (const PlacedLine& l : t.lines) {
    if (!finite({l.x, l.baseline, l.width})) return "text " + shortened(t.text) + " has a line at a place that is no number";
    // Laid-out lines are pieces of their text, in order.
    const std::size_t at = t.text.find(l.text, from);
    if (at == std::string::npos) return "line " + shortened(l.text) + " is no part of the text " + shortened(t.text);
    from = at + l.text.size();
  }
  if (!knownText(rt, st, c)) return "unknown text " + shortened(t.text) + " drawn in the " + passName(c.pass) + " pass";
  return {};
}

bool ScreenRules::knownText(Runtime& rt, const AppState& st, const DrawCmd& c) const {
  const std::string& t = c.text.text;
  if (exact_.contains(t) || t == st.hasil || progressText(t)) return true;
  // The prompt's field shows what has been typed, or a blank for nothing.
  const Dialogs& dialogs = rt.dialogs();
  if (c.pass == Pass::Dialog && dialogs.kind() == Dialogs::Kind::Prompt) {
    const std::string& entry = *dialogs.entry();
    if (t == (entry.empty() ? " " : entry)) return true;
  }
  for (const Numbered& n : numbered_) {
    if (t.starts_with(n.prefix) && wholeNumberThen(std::string_view(t).substr(n.prefix.size()), n.percent)) return true;
  }
  return false;
}

std::string checkPrompt(const Dialogs& dialogs) {
  if (dialogs.kind() != Dialogs::Kind::Prompt) return {};
  const std::string& entry = *dialogs.entry();
  if (entry.size() <= 12 && (entry.empty() || entry == "-" || wholeNumberThen(entry, false))) return {};
  return "the prompt's field holds " + shortened(entry);
}

std::string checkMbtiSums(const AppState& st) {
  std::ostringstream why;
  if (st.soal != kMbtiItems + 1) why << "soal " << st.soal << " instead of " << kMbtiItems + 1 << "; ";
  const std::pair<int, int> pairs[] = {{st.i, st.e}, {st.s, st.n}, {st.t, st.f}, {st.j, st.p}};
  const char* names[] = {"i+e", "s+n", "t+f", "j+p"};
  for (std::size_t k = 0; k < 4; ++k) {
    const int sum = pairs[k].first + pairs[k].second;
    if (sum != 15) why << names[k] << " = " << sum << " instead of 15; ";
  }
  if (why.str().empty()) return {};
  return "MBTI test answered from item 1 ended with " + why.str() + st.describe();
}

std::string checkTemperamentSums(const AppState& st) {
  const int sum = st.jwbA + st.jwbB + st.jwbC + st.jwbD;
  if (sum == kTemperamentItems && st.soal == kTemperamentItems + 1) return {};
  return "Personality Plus test answered from item 1 ended with jwbA+jwbB+jwbC+jwbD = " + std::to_string(sum) +
         " (40 items) and soal " + std::to_string(st.soal) + ": " + st.describe();
}

std::string checkMbtiKey(const AppState& st, const std::array<int, 8>& expected) {
  for (std::size_t k = 0; k < kMbtiLetters.size(); ++k) {
    const int v = *letterCounter(st, kMbtiLetters[k]);
    if (v != expected[k]) {
      return std::string("MBTI counter ") + kMbtiLetters[k] + " = " + std::to_string(v) + " where the key gives " +
             std::to_string(expected[k]) + " for the answers given: " + st.describe();
    }
  }
  return {};
}

std::string checkTemperamentKey(const AppState& st, const std::array<int, 4>& expected) {
  const int counts[] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
  for (std::size_t k = 0; k < 4; ++k) {
    if (counts[k] != expected[k]) {
      return std::string("jwb") + static_cast<char>('A' + k) + " = " + std::to_string(counts[k]) + " after " +
             std::to_string(expected[k]) + " answers in that column: " + st.describe();
    }
  }
  return {};
}

}  // namespace sel
