#pragma once
// The platform services the core calls. Each back end gives a real implementation; the
// recording back end gives one that remembers every call for the tests.
#include <string>
#include <string_view>

namespace sel {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void play(std::string_view sound, bool loop) = 0;
  virtual void stop(std::string_view sound) = 0;  // every copy that is playing
  [[nodiscard]] virtual bool isPlaying(std::string_view sound) const = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void openUrl(std::string_view url, std::string_view target) = 0;
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  [[nodiscard]] virtual int displayWidth() const = 0;   // pixels
  [[nodiscard]] virtual int displayHeight() const = 0;  // pixels
  [[nodiscard]] virtual bool isIos() const = 0;
};

}  // namespace sel
