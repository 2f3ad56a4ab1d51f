#include "shell/sprite_catalog.h"

#include <array>
#include <stdexcept>
#include <string>

namespace sel {
namespace {

// name, frames, width, height, origin x, origin y
constexpr std::array kSprites{
    // Backgrounds, one per family of screens; full screen, anchored top left.
    SpriteInfo{"bg_splash", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_menu", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_mbti", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_temperament", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_kokology", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_kokology_story", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_pages", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_info", 1, 1920, 1080, 0, 0},
    SpriteInfo{"bg_browser", 1, 1920, 1080, 0, 0},
    // Splash animation, centred on the screen.
    SpriteInfo{"spr_splash", 40, 800, 800, 400, 400},
    // Main menu buttons: four large, three small.
    SpriteInfo{"spr_btn_mbti", 1, 520, 140, 260, 70},
    SpriteInfo{"spr_btn_pplus", 1, 520, 140, 260, 70},
    SpriteInfo{"spr_btn_kokology", 1, 520, 140, 260, 70},
    SpriteInfo{"spr_btn_info", 1, 520, 140, 260, 70},
    SpriteInfo{"spr_btn_browser_pplus", 1, 400, 110, 200, 55},
    SpriteInfo{"spr_btn_browser_16", 1, 400, 110, 200, 55},
    SpriteInfo{"spr_btn_more", 1, 400, 110, 200, 55},
    // Navigation controls.
    SpriteInfo{"spr_menu_button", 1, 220, 90, 110, 45},
    SpriteInfo{"spr_share_button", 1, 240, 90, 120, 45},
    SpriteInfo{"spr_arrow_next", 8, 130, 130, 65, 65},
    SpriteInfo{"spr_arrow_back", 8, 130, 130, 65, 65},
    SpriteInfo{"spr_detail_label", 8, 320, 110, 160, 55},
    SpriteInfo{"spr_detail_button", 8, 260, 120, 130, 60},
    SpriteInfo{"spr_eye", 6, 420, 300, 210, 150},
    // Temperament characters: 0 Melankolis, 1 Sanguinis, 2 Koleris, 3 Plegmatis.
    SpriteInfo{"spr_personality_char", 4, 380, 380, 190, 190},
    // Answer elements of the three tests and the browser buttons.
    SpriteInfo{"spr_mbti_box", 1, 860, 120, 430, 60},
    SpriteInfo{"spr_pplus_tile", 1, 860, 140, 430, 70},
    SpriteInfo{"spr_kokology_answer", 1, 900, 140, 450, 70},
    SpriteInfo{"spr_type_button", 1, 260, 120, 130, 60},
    SpriteInfo{"spr_temperament_button", 1, 420, 130, 210, 65},
    // The four temperaments side by side, on the characteristics page of a temperament.
    SpriteInfo{"spr_temperament_info", 1, 1600, 760, 800, 380},
    // The result card's background, one frame per test: 0 MBTI, 1 Personality Plus, 2 Kokology.
    SpriteInfo{"bg_card", 3, 1080, 1350, 0, 0},
};

}  // namespace

const SpriteInfo* findSprite(std::string_view name) noexcept {
  for (const auto& s : kSprites) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

const SpriteInfo& sprite(std::string_view name) {
  if (const auto* s = findSprite(name)) return *s;
  throw std::invalid_argument("unknown sprite: " + std::string(name));
}

std::span<const SpriteInfo> allSprites() noexcept { return kSprites; }

}  // namespace sel
