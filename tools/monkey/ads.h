#pragma once
// The monkey's side of the ad service: how the simulated service behaves from now, the records
// the monkey sends of its own, and where the interstitial's close control stands.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/text_layout.h"
#include "monkey/events.h"
#include "monkey/invariants.h"
#include "platform/simulated/simulated_ad_service.h"

namespace sel::monkey {

// Quick or late loads, failing ones, late reports, and reports from another sender beside the
// service's own. Sets `options`; returns them written out.
[[nodiscard]] std::string randomAdOptions(Dice& dice, SimulatedAdOptions& options);

// Records the app must take in its stride: every type, loaded or not or left out, other senders,
// no type at all; sometimes a flood of them. Hands them to the tap; returns how many.
std::size_t injectAdRecords(Dice& dice, AdTap& tap);

// The close controls the service draws, in display pixels.
[[nodiscard]] std::vector<Point> closeControls(const SimulatedAdService& sim, LayoutCache& layouts);

}  // namespace sel::monkey
