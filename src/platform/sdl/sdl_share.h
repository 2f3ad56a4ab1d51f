#pragma once
// Keeping a result card on the desktop, which has no share sheet: the card is drawn with the
// software renderer on a surface of its own size and written as a PNG into the user's pictures
// folder. Only when the user asks; nothing is sent anywhere.
// Implements: the folder lookup (XDG_PICTURES_DIR, from the environment or from user-dirs.dirs,
// else ~/Pictures), the PNG, a fresh name for every card. A card is written whole or not at all:
// into a temporary file of the folder first, then linked under the first free name by an
// operation that fails rather than replace anything, so two savers at once, a crash mid-write or
// a link planted under the card's name can neither overwrite a file nor leave half a card.
// Does not: hand the picture to another program.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/services.h"
#include "text/font_set.h"

namespace sel {

class SdlSharing final : public Sharing {
 public:
  // Cards go into `folder` when one is given (the tests' own), else into the user's pictures folder.
  SdlSharing(const FontSet& fonts, std::filesystem::path spriteDir, std::optional<std::filesystem::path> folder = {})
      : fonts_(fonts), spriteDir_(std::move(spriteDir)), folder_(std::move(folder)) {}
  ShareOutcome share(const ShareCard& card) override;

 private:
  const FontSet& fonts_;
  std::filesystem::path spriteDir_;
  std::optional<std::filesystem::path> folder_;
};

// Draws `card` on a surface of its size with the software renderer and writes it as a PNG.
bool writeCardPng(const ShareCard& card, const FontSet& fonts, const std::filesystem::path& spriteDir,
                  const std::filesystem::path& path, std::string& why);

// The pictures folder named by the text of a user-dirs.dirs file ("$HOME/..." or an absolute
// path, in double quotes), or nothing when the text names none.
[[nodiscard]] std::optional<std::filesystem::path> picturesFolderIn(std::string_view userDirs,
                                                                    const std::filesystem::path& home);
// The text of a user-dirs.dirs file, when it is a regular file of at most kUserDirsLimit bytes:
// a link to a device or a pipe is neither read without end nor waited on.
inline constexpr std::size_t kUserDirsLimit = 64 * 1024;
[[nodiscard]] std::optional<std::string> readUserDirs(const std::filesystem::path& file);
// Where this user keeps pictures: $XDG_PICTURES_DIR, else the one user-dirs.dirs names (in
// $XDG_CONFIG_HOME or ~/.config), else ~/Pictures; nothing without a home. A relative path in
// either variable is ignored, as for every XDG variable.
[[nodiscard]] std::optional<std::filesystem::path> picturesFolder();

// A file written under a name of its own: where it went, or why it could not be.
struct NewFile {
  std::optional<std::filesystem::path> path;
  std::string why;
};
// Fills a new file in `folder` through `write`, which gets the open stream and says whether it
// wrote all it meant to, and gives it the name `name`.png, or the first free of `name`-2.png,
// `name`-3.png and on. The file has that name only once it is whole and synced; until then it is
// a hidden temporary file of the folder, removed again on any failure. Nothing under the name
// taken, not even a link, is replaced or followed.
[[nodiscard]] NewFile writeNewPng(const std::filesystem::path& folder, std::string_view name,
                                  const std::function<bool(std::FILE*, std::string&)>& write);

}  // namespace sel
