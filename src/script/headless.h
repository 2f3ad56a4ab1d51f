#pragma once
// The app without a window: an automation script, or a screenshot after some frames, with the
// pictures drawn by the SDL back end's software renderer.
#include <filesystem>

namespace sel {

// Exit status of the script: 0, 1 (failed expect) or 2 (malformed line, unreadable file).
int runScript(const std::filesystem::path& script);
// Runs `frames` frames headless and writes the last one as a PNG.
int runScreenshot(const std::filesystem::path& png, int frames);

}  // namespace sel
