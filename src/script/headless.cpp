/*
 * Runs the app without a window, under a script or for a number of frames that end in one picture,
 * and returns a process exit status with the reason for a failure on stderr. Each function owns a
 * Session for the length of its call and draws with a SoftwareShooter made from that session's
 * fonts. The session is declared first, so it outlives the shooter.
 */
#include "script/headless.h"

#include <fstream>
#include <iostream>
#include <memory>

#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_share.h"
#include "script/script.h"
#include "script/session.h"

namespace sel {

int runScript(const std::filesystem::path& script) {
  std::error_code error;
  // Opening a directory as a stream succeeds on some platforms, so it is ruled out first.
  if (std::filesystem::is_directory(script, error)) {
    std::cerr << "selvarin: cannot read the script " << script.string() << ": it is a directory\n";
    return 2;
  }
  std::ifstream in(script);
  if (!in) {
    std::cerr << "selvarin: cannot read the script " << script.string() << '\n';
    return 2;
  }
  try {
    Session session;
    // Made at the first shot and kept for later ones, so a script without shots does not build it.
    std::unique_ptr<SoftwareShooter> shooter;
    ScriptRunner runner(
        session,
        [&](const DrawList& list, const std::string& path, std::string& why) {
          if (!shooter) shooter = std::make_unique<SoftwareShooter>(session.fonts, assetDir() / "sprites", frameDir());
          return shooter->shoot(list, path, why);
        },
        std::cout);
    runner.setCardShooter([&](const ShareCard& card, const std::string& path, std::string& why) {
      return writeCardPng(card, session.fonts, assetDir() / "sprites", path, why);
    });
    const ScriptResult r = runner.run(in);
    if (r.status != 0) std::cerr << script.string() << ": " << r.message << '\n';
    return r.status;
  } catch (const std::exception& e) {
    std::cerr << "selvarin: " << e.what() << '\n';
    return 2;
  }
}

int runScreenshot(const std::filesystem::path& png, int frames) {
  try {
    Session session;
    session.frames(frames);
    SoftwareShooter shooter(session.fonts, assetDir() / "sprites", frameDir());
    std::string why;
    if (!shooter.shoot(session.rt.drawList(), png.string(), why)) {
      std::cerr << "selvarin: " << why << '\n';
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "selvarin: " << e.what() << '\n';
    return 1;
  }
}

}  // namespace sel
