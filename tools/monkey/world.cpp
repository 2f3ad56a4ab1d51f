/*
 * Builds the app over recording services and the chosen ad service, and empties call lists that
 * have grown long.
 */
#include "monkey/world.h"

namespace sel::monkey {

// The casts give both branches one common type; sim is built even with ads off.
World::World(const FontSet& fonts, bool ads, bool ios, const SimulatedAdOptions& options)
    : sim(1280, 720, options), tap(ads ? static_cast<AdService&>(sim) : static_cast<AdService&>(quiet)),
      assembly(Services{audio, browser, device, sharing}, tap, fonts) {
  device.width = 1280;
  device.height = 720;
  device.ios = ios;
}

// A list of 4096 entries stays; at 4097 it is emptied whole.
void World::forgetRecordings() {
  if (audio.calls.size() > 4096) audio.calls.clear();
  if (quiet.calls.size() > 4096) quiet.calls.clear();
  if (browser.links.size() > 4096) browser.links.clear();
}

}  // namespace sel::monkey
