#pragma once
// The description catalogue of the 16 MBTI types and the 4 temperaments, and the three page
// routines that draw it. The result element of each page calls its routine; a routine draws
// only for a `hasil` that is one of the 20 keys (compared exactly, case and all).
#include <string>
#include <string_view>

#include "engine/draw_list.h"
#include "shell/app.h"

namespace sel {

struct MbtiDescription {
  std::string nickname, description, characteristics, advice, professions;
};
struct TemperamentDescription {
  std::string title, meaning, professions;
};

[[nodiscard]] const MbtiDescription* findMbtiDescription(std::string_view key);
[[nodiscard]] const TemperamentDescription* findTemperamentDescription(std::string_view key);

void drawMeaningPage(const App& app, Canvas& c);
void drawCharacteristicsPage(const App& app, Canvas& c);
void drawAdvicePage(const App& app, Canvas& c);

// The characteristics page of a temperament shows this picture instead of a text.
class TemperamentInfoPanel final : public Element {
 public:
  TemperamentInfoPanel();
};

// Places the one TemperamentInfoPanel of the characteristics page the first time it shows a
// temperament. The page's result element calls it every frame; `placed` is its own flag, so
// each visit of the page places the panel once.
void placeTemperamentInfoPanel(App& app, bool& placed);
// Whether placeTemperamentInfoPanel would place it now.
[[nodiscard]] bool temperamentInfoPanelDue(const App& app, bool placed);

// Layout of the pages.
inline constexpr float kPageStep = 60;
// The headings of the description pages; the three ending in a space take the type or
// temperament after them.
inline constexpr std::string_view kKnownAsHeading = "DIKENAL SEBAGAI";
inline constexpr std::string_view kCharacteristicsHeading = "CIRI-CIRI ";
inline constexpr std::string_view kAdviceHeading = "SARAN PENGEMBANGAN ";
inline constexpr std::string_view kProfessionsHeading = "PROFESI YANG COCOK UNTUK ";
inline constexpr float kWrapDescription = 1850;
inline constexpr float kWrapAdvice = 1890;
inline constexpr float kWrapTemperamentMeaning = 1600;

}  // namespace sel
