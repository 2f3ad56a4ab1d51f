#include "content/received.h"

#include <deque>
#include <vector>

#include "content/sources.h"

namespace sel {
namespace {

// A deque never moves what it holds, so the views into it stay good as files arrive.
std::deque<std::string> gNames, gTexts;
std::vector<ContentFile> gFiles;
bool gComplete = false;
bool gAskedEarly = false;

}  // namespace

void receiveContentFile(std::string_view name, std::string text) {
  for (std::size_t k = 0; k < gNames.size(); ++k) {
    if (gNames[k] != name) continue;
    gTexts[k] = std::move(text);
    gFiles[k].text = gTexts[k];
    return;
  }
  gNames.emplace_back(name);
  gTexts.push_back(std::move(text));
  gFiles.push_back({gNames.back(), gTexts.back()});
}

void allContentReceived() noexcept { gComplete = true; }

bool allContentIn() noexcept { return gComplete; }

bool contentAskedTooEarly() noexcept { return gAskedEarly; }

std::span<const ContentFile> contentFiles() noexcept {
  if (!gComplete) gAskedEarly = true;
  return gFiles;
}

}  // namespace sel
