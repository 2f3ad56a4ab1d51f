#pragma once
// The web app's content files: the page fetches them while the splash runs and hands each over.
// Until then contentFile() finds none, and as each table is parsed once, the first time it is
// asked for, nothing may ask before they are all in: the web app holds back the input that
// could lead off the menu (the splash and the menu read no content) until then.
#include <string>
#include <string_view>

namespace sel {

void receiveContentFile(std::string_view name, std::string text);
// Every file has been handed over; and whether that has happened.
void allContentReceived() noexcept;
[[nodiscard]] bool allContentIn() noexcept;

// Whether anything looked for a content file before they were all in (a fault that would leave
// a table empty for the whole run; the browser test asks).
[[nodiscard]] bool contentAskedTooEarly() noexcept;

}  // namespace sel
