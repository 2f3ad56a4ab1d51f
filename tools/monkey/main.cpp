// selvarin_monkey [--seed N] [--events N] [--no-ads] [--no-window]: the monkey run from the
// command line. Without a seed it takes one from the clock and prints it first, so that any run
// can be replayed.
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string_view>

#include "monkey/monkey.h"

namespace {

bool number(const char* s, std::uint64_t& out) {
  const std::string_view v(s);
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  return ec == std::errc() && end == v.data() + v.size() && !v.empty();
}

int usage() {
  std::cerr << "usage: selvarin_monkey [--seed N] [--events N] [--no-ads] [--no-window]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  sel::MonkeyOptions options;
  options.events = 10'000'000;
  options.seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
  for (int k = 1; k < argc; ++k) {
    const std::string_view arg = argv[k];
    if (arg == "--no-ads") {
      options.ads = false;
      continue;
    }
    if (arg == "--no-window") {
      options.window = false;
      continue;
    }
    if (k + 1 >= argc) return usage();
    if (arg == "--seed" && number(argv[k + 1], options.seed)) ++k;  // NOLINT(bugprone-branch-clone): each option takes its value
    else if (arg == "--events" && number(argv[k + 1], options.events)) ++k;
    else return usage();
  }
  std::cout << "selvarin_monkey --seed " << options.seed << " --events " << options.events
            << (options.ads ? "" : " --no-ads") << (options.window ? "" : " --no-window") << std::endl;
  const sel::MonkeyResult r = sel::runMonkey(options);
  if (r.failure) {
    std::cout << sel::describe(*r.failure) << '\n' << sel::describe(r.summary) << std::endl;
    return 1;
  }
  std::cout << sel::describe(r.summary) << std::endl;
  return 0;
}
