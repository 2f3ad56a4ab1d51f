// selvarin: the app in a window, or headless for the automation script and screenshots.
#include <cstring>
#include <iostream>
#include <string>

#include "platform/sdl/sdl_app.h"

namespace {

constexpr const char* kHelp =
    "usage: selvarin [options]\n"
    "  (no options)                 open the app in a window\n"
    "  --headless --script FILE     run an automation script without a window;\n"
    "                               exit 0 at its end, 1 on a failed expect, 2 on a bad line\n"
    "  --screenshot FILE.png [N]    run N frames (default 120) headless and save the last\n"
    "  --no-ads                     run without any advertising\n"
    "  --help                       show this\n";

int usage(const char* why) {
  std::cerr << "selvarin: " << why << "\n" << kHelp;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (a == "--headless") {
      headless = true;
    } else if (a == "--no-ads") {
      ads = false;
    } else if (a == "--script" && k + 1 < argc) {
      script = argv[++k];
    } else if (a == "--screenshot" && k + 1 < argc) {
      shot = argv[++k];
      if (k + 1 < argc && argv[k + 1][0] != '-') frames = std::atoi(argv[++k]);
    } else {
      return usage(("unknown option " + a).c_str());
    }
  }
  if (script) {
    if (!headless) return usage("--script runs only with --headless");
    return sel::runScript(script);
  }
  if (shot) return sel::runScreenshot(shot, frames < 1 ? 1 : frames);
  if (headless) return usage("--headless needs --script FILE");
  return sel::runWindowed(ads);
}
