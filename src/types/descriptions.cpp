/*
 * Turns the content's loose fields into two catalogues and draws the description pages from them.
 * Each page routine looks `hasil` up as an MBTI type, and the meaning and advice pages then try it
 * as a temperament; a key found in neither draws nothing. The catalogues are built at the first
 * lookup and not changed afterwards, so the content must be in by then, and the pointers the find
 * functions return stay valid. The temperament picture is an element of its own, spawned once per
 * flag.
 */
#include "types/descriptions.h"

#include <map>

#include "content/content.h"
#include "shell/sprite_catalog.h"

namespace sel {
namespace {

const std::string& field(const EntryFields& f, const char* name) {
  // Static because a reference to it is returned. A field missing from the content thus reads as
  // empty text and is no error.
  static const std::string none;
  const auto it = f.find(name);
  return it == f.end() ? none : it->second;
}

// std::less<> lets find() take a string_view without building a string for each lookup, which the
// page routines do whenever they draw.
const std::map<std::string, MbtiDescription, std::less<>>& mbtiCatalogue() {
  static const auto cat = [] {
    std::map<std::string, MbtiDescription, std::less<>> out;
    for (const auto& [key, f] : mbtiTypes()) {
      // The values fill the struct by position, and all are strings: swapping two would compile
      // and show the wrong text under a heading. The order must stay that of MbtiDescription's
      // members.
      out[key] = {field(f, "nickname"), field(f, "description"), field(f, "characteristics"),
                  field(f, "advice"), field(f, "professions")};
    }
    return out;
  }();
  return cat;
}

const std::map<std::string, TemperamentDescription, std::less<>>& temperamentCatalogue() {
  static const auto cat = [] {
    std::map<std::string, TemperamentDescription, std::less<>> out;
    for (const auto& [key, f] : temperaments()) {
      // By position too: title, meaning, professions.
      out[key] = {field(f, "title"), field(f, "meaning"), field(f, "professions")};
    }
    return out;
  }();
  return cat;
}

constexpr float kMiddle = kDesignWidth / 2;

// A page text centred on its x and growing downwards from its y. Headings leave `wrap` at -1; long
// texts pass their width.
TextStyle centred(FontId font, float wrap = -1) {
  return {font, kBlack, HAlign::Center, VAlign::Top, wrap, kPageStep};
}

// Heights of the page lines, from the top of the screen.
constexpr float kCodeY = 40;
constexpr float kKnownAsY = 160;
constexpr float kNicknameY = 205;
constexpr float kDescriptionY = 250;
constexpr float kCharacteristicsY = 150;
constexpr float kAdviceHeadingY = 40;
constexpr float kAdviceY = 70;
constexpr float kProfessionsHeadingY = 710;
constexpr float kProfessionsY = 740;
// Leaves equal margins on both sides of the wrapped meaning text.
constexpr float kTemperamentLeft = (kDesignWidth - kWrapTemperamentMeaning) / 2;
constexpr float kTemperamentTop = 90;
constexpr float kTitleIndent = 110;

}  // namespace

const MbtiDescription* findMbtiDescription(std::string_view key) {
  const auto& cat = mbtiCatalogue();
  const auto it = cat.find(key);
  return it == cat.end() ? nullptr : &it->second;
}

const TemperamentDescription* findTemperamentDescription(std::string_view key) {
  const auto& cat = temperamentCatalogue();
  const auto it = cat.find(key);
  return it == cat.end() ? nullptr : &it->second;
}

// Returning after the type's texts keeps the temperament lookup for keys that are no type.
void drawMeaningPage(const App& app, Canvas& c) {
  const std::string& key = app.state.hasil;
  if (const MbtiDescription* d = findMbtiDescription(key)) {
    c.text(kMiddle, kCodeY, key, {FontId::Big, kBlack, HAlign::Center, VAlign::Top});
    c.text(kMiddle, kKnownAsY, kKnownAsHeading, centred(FontId::Soal));
    // Two English role names, each with its Indonesian gloss in parentheses.
    c.text(kMiddle, kNicknameY, d->nickname, centred(FontId::Soal), Lang::English);
    c.text(kMiddle, kDescriptionY, d->description, centred(FontId::Arti, kWrapDescription));
    return;
  }
  if (const TemperamentDescription* d = findTemperamentDescription(key)) {
    // The meaning's empty first line lies level with the title, which starts a little in.
    const TextStyle left{FontId::Soal, kBlack, HAlign::Left, VAlign::Top, -1, kPageStep};
    // Title and meaning start at the same height, so the indent moves only the title; the meaning
    // relies on its own first line being empty to stay clear of it.
    c.text(kTemperamentLeft + kTitleIndent, kTemperamentTop, d->title, left);
    c.text(kTemperamentLeft, kTemperamentTop, d->meaning,
           {FontId::Arti, kBlack, HAlign::Left, VAlign::Top, kWrapTemperamentMeaning, kPageStep});
  }
}

// A temperament draws no text here; placeTemperamentInfoPanel supplies its picture.
void drawCharacteristicsPage(const App& app, Canvas& c) {
  const std::string& key = app.state.hasil;
  if (const MbtiDescription* d = findMbtiDescription(key)) {
    c.text(kMiddle, kCodeY, std::string(kCharacteristicsHeading) + key, {FontId::Big, kBlack, HAlign::Center, VAlign::Top});
    c.text(kMiddle, kCharacteristicsY, d->characteristics, centred(FontId::Arti, kWrapDescription));
  }
}

void drawAdvicePage(const App& app, Canvas& c) {
  const std::string& key = app.state.hasil;
  if (const MbtiDescription* d = findMbtiDescription(key)) {
    c.text(kMiddle, kAdviceHeadingY, std::string(kAdviceHeading) + key, centred(FontId::Soal));
    c.text(kMiddle, kAdviceY, d->advice, centred(FontId::Arti, kWrapAdvice));
    // INFP's heading takes the list's empty first line; the others stand 30 higher.
    const float headingY = key == "INFP" ? kProfessionsY : kProfessionsHeadingY;
    c.text(kMiddle, headingY, std::string(kProfessionsHeading) + key, centred(FontId::Soal));
    c.text(kMiddle, kProfessionsY, d->professions, centred(FontId::Arti, kWrapAdvice));
    return;
  }
  if (const TemperamentDescription* d = findTemperamentDescription(key)) {
    // A temperament has no advice, so its professions take the place at the top where a type's
    // advice stands.
    c.text(kMiddle, kAdviceHeadingY, std::string(kProfessionsHeading) + key, centred(FontId::Soal));
    c.text(kMiddle, kAdviceY, d->professions, centred(FontId::Arti, kWrapAdvice));
  }
}

TemperamentInfoPanel::TemperamentInfoPanel() : Element("TemperamentInfoPanel") {
  sprite = &sel::sprite("spr_temperament_info");
}

bool temperamentInfoPanelDue(const App& app, bool placed) {
  // The flag is tested first, so once the panel is placed the catalogue is no longer searched.
  return !placed && findTemperamentDescription(app.state.hasil);
}

void placeTemperamentInfoPanel(App& app, bool& placed) {
  // Asking the same function that callers can ask keeps the forecast and the act in agreement.
  if (!temperamentInfoPanelDue(app, placed)) return;
  // The flag belongs to the caller and must outlast the frame: a fresh false each time would spawn
  // another panel each time.
  placed = true;
  app.rt.spawn(std::make_unique<TemperamentInfoPanel>(), kDesignWidth / 2, kDesignHeight / 2);
}

}  // namespace sel
