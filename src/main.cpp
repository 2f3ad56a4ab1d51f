// selvarin: the app in a window, or headless for the automation script and screenshots. Here
// the app is put together with the back end it runs on.
#include <malloc.h>

#include <charconv>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/asset_check.h"
#include "app/assembly.h"
#include "app/assets.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_window.h"
#include "script/headless.h"
#include "script/script.h"

namespace {

constexpr const char* kHelp =
    "usage: selvarin [options]\n"
    "  (no options)                 open the app in a window\n"
    "  --headless --script FILE     run an automation script without a window;\n"
    "                               exit 0 at its end, 1 on a failed expect, 2 on a bad line\n"
    "  --screenshot FILE.png [N]    run N frames (default 120) headless and save the last\n"
    "  --no-ads                     run without any advertising\n"
    "  --list                       print the screen ids and the elements a script can tap\n"
    "  --help                       show this\n"
    "Every run first checks the app's files against its manifest: a damaged one exits 2.\n";

// Ten minutes of frames is more than any screen needs to settle.
constexpr int kMaxShotFrames = 36000;

bool frameCount(const std::string& s, int& frames) {
  int v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 1 || v > kMaxShotFrames) return false;
  frames = v;
  return true;
}

int runWindowed(bool ads) {
  sel::SdlDisplay display;
  if (!display.error().empty()) {
    std::cerr << "selvarin: " << display.error() << '\n';
    return 1;
  }
  try {
    const sel::FontSet fonts(sel::assetDir() / "fonts");
    sel::WindowedApp window(display.window(), display.renderer(), fonts,
                            {sel::assetDir() / "sprites", sel::soundDir()}, ads);
    sel::AppAssembly app(window.services(), window.adService(), fonts);
    window.attach(app.runtime());
    app.start();
    return window.run();
  } catch (const std::exception& e) {
    std::cerr << "selvarin: " << e.what() << '\n';
    return 1;
  }
}

// A damaged or swapped file of the app's stops it before anything is shown: better a message
// naming the file than a wrong font or a black screen. The first few problems are named.
bool assetsIntact() {
  constexpr std::size_t kShown = 8;
  const std::vector<std::string> problems = sel::checkAssets(sel::installedAssets());
  for (std::size_t k = 0; k < problems.size() && k < kShown; ++k) std::cerr << "selvarin: " << problems[k] << '\n';
  if (problems.size() > kShown) std::cerr << "selvarin: and " << problems.size() - kShown << " more files\n";
  if (!problems.empty()) std::cerr << "selvarin: reinstall the app (or rebuild it) to mend its files\n";
  return problems.empty();
}

int usage(const char* why) {
  std::cerr << "selvarin: " << why << "\n" << kHelp;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Large buffers (pictures, sounds) come straight from the system and go back to it when they
  // are freed, so the app's memory follows what it shows, not its high-water mark.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
  bool headless = false;
  bool ads = true;
  const char* script = nullptr;
  const char* shot = nullptr;
  int frames = 120;
  for (int k = 1; k < argc; ++k) {
    const std::string a = argv[k];
    if (a == "--help" || a == "-h") {
      std::cout << kHelp;
      return 0;
    }
    if (a == "--list") {
      std::cout << sel::scriptNames();
      return 0;
    }
    if (a == "--headless") {
      headless = true;
    } else if (a == "--no-ads") {
      ads = false;
    } else if (a == "--script" && k + 1 < argc) {
      script = argv[++k];
    } else if (a == "--screenshot" && k + 1 < argc) {
      shot = argv[++k];
      if (k + 1 < argc && std::strncmp(argv[k + 1], "--", 2) != 0) {
        const std::string n = argv[++k];
        if (!frameCount(n, frames)) return usage(("the frame count must be a whole number from 1 to " +
                                                  std::to_string(kMaxShotFrames) + ", not " + n).c_str());
      }
    } else {
      return usage(("unknown option " + a).c_str());
    }
  }
  if (script && !headless) return usage("--script runs only with --headless");
  if (!shot && !script && headless) return usage("--headless needs --script FILE");
  if (!assetsIntact()) return 2;
  if (script) return sel::runScript(script);
  if (shot) return sel::runScreenshot(shot, frames);
  return runWindowed(ads);
}
