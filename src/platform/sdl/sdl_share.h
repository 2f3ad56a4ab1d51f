#pragma once
// Keeping a result card on the desktop, which has no share sheet: the card is drawn with the
// software renderer on a surface of its own size and written as a PNG into the user's pictures
// folder. Only when the user asks; nothing is sent anywhere.
// Implements: the folder lookup (XDG_PICTURES_DIR, from the environment or from user-dirs.dirs,
// else ~/Pictures), the PNG, a fresh name for every card (nothing is overwritten).
// Does not: hand the picture to another program.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "text/font_set.h"

namespace sel {

class SdlSharing final : public Sharing {
 public:
  SdlSharing(const FontSet& fonts, std::filesystem::path spriteDir)
      : fonts_(fonts), spriteDir_(std::move(spriteDir)) {}
  ShareOutcome share(const ShareCard& card) override;

 private:
  const FontSet& fonts_;
  std::filesystem::path spriteDir_;
};

// Draws `card` on a surface of its size with the software renderer and writes it as a PNG.
bool writeCardPng(const ShareCard& card, const FontSet& fonts, const std::filesystem::path& spriteDir,
                  const std::filesystem::path& path, std::string& why);

// The pictures folder named by the text of a user-dirs.dirs file ("$HOME/..." or an absolute
// path, in double quotes), or nothing when the text names none.
[[nodiscard]] std::optional<std::filesystem::path> picturesFolderIn(std::string_view userDirs,
                                                                    const std::filesystem::path& home);
// Where this user keeps pictures: $XDG_PICTURES_DIR, else the one user-dirs.dirs names (in
// $XDG_CONFIG_HOME or ~/.config), else ~/Pictures; nothing without a home.
[[nodiscard]] std::optional<std::filesystem::path> picturesFolder();
// `folder`/`name`.png, or `name`-2.png and on when that is taken.
[[nodiscard]] std::filesystem::path freshPngPath(const std::filesystem::path& folder, std::string_view name);

}  // namespace sel
