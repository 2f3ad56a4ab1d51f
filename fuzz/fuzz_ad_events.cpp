// The ad controller on event records made from arbitrary bytes: missing fields, loaded values
// that are no flag, other senders, near misses of the type names and huge strings, handed over
// directly and through the frame's poll, against the recording ad service. A record from another
// sender or without a type changes nothing; the flags stay 0 or 1; each record makes at most one
// call of the service, and only a loaded banner moves the banner.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "ads/ad_controller.h"
#include "platform/recording/recording.h"

namespace {

// The first five entries must stay in front: type() picks from indices 0 to 4 when it wants a name
// to lengthen by one byte. A new name goes before the near misses, and that bound grows with it.
constexpr std::array<const char*, 9> kTypes{"banner_load", "interstitial_load", "interstitial_closed",
                                            "rewardedvideo_adloaded", "rewardedvideo_loadfailed",
                                            "Banner_load", "banner_load ", "", "rewardedvideo"};

std::string type(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return kTypes[in.ConsumeIntegralInRange<std::size_t>(0, kTypes.size() - 1)];
    case 1: {
      std::string s = kTypes[in.ConsumeIntegralInRange<std::size_t>(0, 4)];
      s.push_back(static_cast<char>(in.ConsumeIntegral<std::uint8_t>()));  // a NUL or any byte after it
      return s;
    }
    case 2: {
      const std::string piece = in.ConsumeRandomLengthString(16);
      std::string s;
      // The piece is repeated until n is used up, so the length is rounded up to whole pieces: n =
      // 20 with 16 bytes gives two rounds and 32 bytes. The min keeps the unsigned n from wrapping
      // below zero, and an empty piece has to end the loop because it would never lower n.
      for (std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 1 << 16); n > 0 && !piece.empty(); n -= std::min(n, piece.size())) s += piece;
      return s;
    }
    default: return in.ConsumeRandomLengthString(64);
  }
}

template <typename T, typename F>
std::optional<T> maybe(FuzzedDataProvider& in, F&& make) {
  // One draw in four leaves the field out. Once the input has run dry the provider returns the
  // lower bound, 0, so the remaining fields are missing too.
  if (in.ConsumeIntegralInRange<int>(0, 3) == 0) return std::nullopt;
  return make();
}

sel::AdEvent record(FuzzedDataProvider& in) {
  sel::AdEvent e;
  e.id = maybe<int>(in, [&] {
    // The real id stands twice so that half of the picks from this table reach the controller's
    // own handling; the others are one too high or negated.
    constexpr std::array<int, 4> near{sel::kAdNotificationId, sel::kAdNotificationId, sel::kAdNotificationId + 1, -sel::kAdNotificationId};
    return in.ConsumeBool() ? near[in.ConsumeIntegralInRange<std::size_t>(0, 3)] : in.ConsumeIntegral<int>();
  });
  e.type = maybe<std::string>(in, [&] { return type(in); });
  e.loaded = maybe<int>(in, [&] { return in.ConsumeBool() ? in.ConsumeIntegralInRange<int>(0, 1) : in.ConsumeIntegral<int>(); });
  return e;
}

struct Flags {
  int interstitial, rewarded, viewed;
  bool operator==(const Flags&) const = default;
};
Flags flags(const sel::AdController& c) { return {c.interstitial_loaded, c.rewarded_loaded, c.rewarded_viewed}; }

void checkFlags(const sel::AdController& c) {
  for (const int f : {c.interstitial_loaded, c.rewarded_loaded, c.rewarded_viewed}) {
    if (f != 0 && f != 1) __builtin_trap();
  }
}

void handleOne(sel::AdController& c, sel::RecordingAdService& ads, const sel::AdEvent& e) {
  const Flags before = flags(c);
  const std::size_t calls = ads.calls.size();
  c.handle(e);
  // A missing id compares unequal to the number, so it counts as another sender. Only the presence
  // of a type is asked for here: an empty or misspelt one still counts as ours and may pass the
  // next check with changes.
  const bool ours = e.id == sel::kAdNotificationId && e.type;
  if (!ours && (flags(c) != before || ads.calls.size() != calls)) __builtin_trap();
  if (ads.calls.size() > calls + 1) __builtin_trap();
  // Exactly one new call means that back() is the one this record made. The type can be
  // dereferenced because a record without one has already trapped above if it added a call, so
  // this check must stay after that one. A missing loaded value is not equal to 1.
  if (ads.calls.size() == calls + 1 && ads.calls.back().rfind("move_banner", 0) == 0 &&
      !(*e.type == "banner_load" && e.loaded == 1)) {
    __builtin_trap();
  }
  checkFlags(c);
}

std::string status(FuzzedDataProvider& in) {
  constexpr std::array<const char*, 5> known{"Ready", "Not Ready", "ready", "Ready ", ""};
  return in.ConsumeBool() ? known[in.ConsumeIntegralInRange<std::size_t>(0, known.size() - 1)]
                          : in.ConsumeRandomLengthString(32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  sel::RecordingAdService ads;
  sel::RecordingDevice device;
  device.ios = in.ConsumeBool();
  device.width = in.ConsumeIntegral<int>();
  device.height = in.ConsumeIntegral<int>();
  sel::AdController c(ads, device);
  // The flags must hold 0 or 1 straight from the constructor, before any record arrives.
  checkFlags(c);
  for (int steps = 0; in.remaining_bytes() > 0 && steps < 200; ++steps) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: handleOne(c, ads, record(in)); break;
      case 1: {
        // Up to eight records wait for a single poll, which must empty the queue. The limit of one
        // call for each record is checked only in handleOne, where the records come singly.
        for (int n = in.ConsumeIntegralInRange<int>(0, 8); n > 0; --n) ads.pending.push_back(record(in));
        ads.interstitialReady = status(in);
        ads.rewardedReady = status(in);
        c.poll();
        if (!ads.pending.empty()) __builtin_trap();
        checkFlags(c);
        break;
      }
      case 2:
        device.width = in.ConsumeIntegral<int>();
        device.height = in.ConsumeIntegral<int>();
        break;
      default:
        ads.bannerW = in.ConsumeFloatingPoint<float>();
        ads.bannerH = in.ConsumeFloatingPoint<float>();
        break;
    }
  }
  return 0;
}
