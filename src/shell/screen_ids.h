/*
 * Gives code such as ResultElement the ids it passes to goToScreen. buildScreens writes the same
 * strings as literals, so an id changed here must be changed there too. The order of these
 * constants has no effect: next and previous follow the list that buildScreens returns.
 */
#pragma once
// Every screen's id, named once. Scripts and tests write the ids as they stand here.
#include <string_view>

namespace sel::screen {

inline constexpr std::string_view kSplash = "r_splash";
inline constexpr std::string_view kMenu = "menu";
inline constexpr std::string_view kMbtiTest = "r_tes_mbti";
inline constexpr std::string_view kMbtiResult = "r_hasil";
inline constexpr std::string_view kMeaning = "r_arti";
inline constexpr std::string_view kCharacteristics = "r_ciri";
inline constexpr std::string_view kAdvice = "r_saranDanKerja";
// The number in an id does not tell the test: r_tes1 leads to r_hasil2, and r_hasil belongs to
// r_tes_mbti.
inline constexpr std::string_view kTemperamentTest = "r_tes1";
inline constexpr std::string_view kTemperamentResult = "r_hasil2";
inline constexpr std::string_view kKokologyStory = "r_kokologi_tes";
inline constexpr std::string_view kKokologyResult = "r_hasil3";
inline constexpr std::string_view kAbout = "r_help";
inline constexpr std::string_view kAboutMbti = "r_help1";
inline constexpr std::string_view kExtraversion = "r_help2";
inline constexpr std::string_view kSensing = "r_help3";
inline constexpr std::string_view kThinking = "r_help4";
inline constexpr std::string_view kJudging = "r_help5";
inline constexpr std::string_view kTypeBrowser = "r_16Personality";
inline constexpr std::string_view kAboutPersonalityPlus = "r_help6";
inline constexpr std::string_view kTemperamentBrowser = "r_personality_plus";
inline constexpr std::string_view kAboutKokology = "r_help7";
inline constexpr std::string_view kCredits = "r_help8";

}  // namespace sel::screen
