/*
 * Draws from the dice how the simulated ad service behaves and which extra records go through the
 * tap, and finds the interstitial's close captions by letting the service draw into a list of its
 * own. The three functions keep no state between calls. The results hang on the order of the
 * draws, so adding or moving one changes what the later ones give.
 */
#include "monkey/ads.h"

#include <array>
#include <sstream>

#include "engine/draw_list.h"

namespace sel::monkey {

std::string randomAdOptions(Dice& dice, SimulatedAdOptions& options) {
  static constexpr std::array<double, 5> delays{0, 1.0 / 60, 0.5, 1.5, 10};
  static constexpr std::array<double, 3> late{0, 0.2, 3};
  options.loadDelay = delays[dice.below(delays.size())];
  options.eventDelay = late[dice.below(late.size())];
  options.failLoads = dice.chance(0.25);
  options.foreignEvents = dice.chance(0.3);
  std::ostringstream t;
  t << "load " << options.loadDelay << " s, report " << options.eventDelay << " s later"
    << (options.failLoads ? ", failing" : "") << (options.foreignEvents ? ", with foreign records" : "");
  return t.str();
}

std::size_t injectAdRecords(Dice& dice, AdTap& tap) {
  static constexpr std::array<const char*, 8> types{"banner_load", "interstitial_load", "interstitial_closed",
                                                    "rewardedvideo_adloaded", "rewardedvideo_loadfailed",
                                                    "banner_clicked", "", "Interstitial_load"};
  // One call in twenty floods the tap with 50 to 499 records; the others send 1 to 3.
  const std::size_t n = dice.chance(0.05) ? 50 + dice.below(450) : 1 + dice.below(3);
  for (std::size_t k = 0; k < n; ++k) {
    AdEvent e;
    if (!dice.chance(0.05)) e.id = dice.chance(0.8) ? kAdNotificationId : static_cast<int>(dice.below(20000)) - 10000;
    if (!dice.chance(0.05)) e.type = types[dice.below(types.size())];
    if (dice.chance(0.8)) e.loaded = dice.chance(0.8) ? static_cast<int>(dice.below(2)) : static_cast<int>(dice.next());
    tap.inject(std::move(e));
  }
  return n;
}

std::vector<Point> closeControls(const SimulatedAdService& sim, LayoutCache& layouts) {
  DrawList list;
  Canvas c(list, layouts);
  sim.draw(c);
  std::vector<Point> out;
  for (const DrawCmd& d : list) {
    // A text without placed lines is passed over, since front() needs one.
    if (d.kind != DrawCmd::Kind::Text || d.text.text != kInterstitialCloseCaption || d.text.lines.empty()) continue;
    const PlacedLine& line = d.text.lines.front();
    // Half the width centres the point across, and 4 px above the baseline puts it on the letters.
    out.push_back({0, 0, kInterstitialCloseCaption, {}, line.x + line.width / 2, line.baseline - 4});
  }
  return out;
}

}  // namespace sel::monkey
