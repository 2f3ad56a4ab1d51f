#pragma once
// The app's sound switch. Every sound the app plays passes it. Off, the device plays nothing,
// while the music rules go on beneath it: it keeps which loops would be playing, answers "is it
// playing" by them, and on again it starts those loops. It lives for one run; nothing of it is
// kept.
#include <set>
#include <string>
#include <string_view>

#include "engine/services.h"

namespace sel {

class MuteSwitch final : public Audio {
 public:
  explicit MuteSwitch(Audio& device) : device_(device) {}

  void play(std::string_view sound, bool loop) override {
    if (loop) loops_.insert(std::string(sound));
    if (!muted_) device_.play(sound, loop);  // a click while off is simply not heard
  }
  void stop(std::string_view sound) override {
    loops_.erase(std::string(sound));
    device_.stop(sound);
  }
  [[nodiscard]] bool isPlaying(std::string_view sound) const override {
    return muted_ ? loops_.count(std::string(sound)) != 0 : device_.isPlaying(sound);
  }

  void setMuted(bool muted) {
    if (muted == muted_) return;
    muted_ = muted;
    for (const std::string& loop : loops_) {
      if (muted) {
        device_.stop(loop);
      } else {
        device_.play(loop, true);
      }
    }
  }
  [[nodiscard]] bool muted() const noexcept { return muted_; }

 private:
  Audio& device_;
  std::set<std::string> loops_;  // the loops the app asked for and has not stopped
  bool muted_ = false;
};

}  // namespace sel
