#include "platform/sdl/music_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <system_error>

namespace sel {
namespace {

std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

// The header is walked chunk by chunk as far as the samples; every size is checked against the
// file's own, so a cut or forged header is refused rather than read past.
std::unique_ptr<WavLoop> WavLoop::open(const std::filesystem::path& file, std::string& why) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) {
    why = "it cannot be read";
    return nullptr;
  }
  if (size > static_cast<std::uintmax_t>(LONG_MAX)) {
    why = "it is too large";
    return nullptr;
  }
  std::unique_ptr<std::FILE, FileCloser> f(std::fopen(file.string().c_str(), "rb"));
  if (!f) {
    why = "it cannot be opened";
    return nullptr;
  }
  unsigned char head[12];
  if (std::fread(head, 1, sizeof head, f.get()) != sizeof head || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    why = "it is not a WAVE file";
    return nullptr;
  }
  std::uintmax_t at = sizeof head;
  int rate = 0, channels = 0;
  for (;;) {
    unsigned char chunk[8];
    if (size - at < sizeof chunk || std::fread(chunk, 1, sizeof chunk, f.get()) != sizeof chunk) {
      why = channels ? "it has no samples" : "it has no format";
      return nullptr;
    }
    at += sizeof chunk;
    const std::uint32_t length = le32(chunk + 4);
    if (length > size - at) {
      why = "a part of it runs past its end";
      return nullptr;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char format[16];
      if (length < sizeof format || std::fread(format, 1, sizeof format, f.get()) != sizeof format) {
        why = "its format is cut short";
        return nullptr;
      }
      const int tag = le16(format), ch = le16(format + 2), align = le16(format + 12), bits = le16(format + 14);
      const std::uint32_t hz = le32(format + 4);
      if (tag != 1 || bits != 16 || ch < 1 || ch > 2 || align != 2 * ch || hz < 8000 || hz > 192000) {
        why = "it is not 16-bit PCM in one or two channels";
        return nullptr;
      }
      rate = static_cast<int>(hz);
      channels = ch;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!channels) {
        why = "its samples come before their format";
        return nullptr;
      }
      const std::uint32_t whole = length - length % static_cast<std::uint32_t>(2 * channels);
      if (whole == 0) {
        why = "it has no samples";
        return nullptr;
      }
      return std::unique_ptr<WavLoop>(new WavLoop(f.release(), static_cast<long>(at), whole, rate, channels));
    }
    at += length + (length & 1u);  // each part is padded to an even size
    if (at > size || std::fseek(f.get(), static_cast<long>(at), SEEK_SET) != 0) {
      why = "a part of it runs past its end";
      return nullptr;
    }
  }
}

WavLoop::~WavLoop() { std::fclose(file_); }

bool WavLoop::read(std::uint8_t* out, std::size_t bytes) {
  while (bytes > 0 && !failed_) {
    const std::size_t part = std::min<std::size_t>(bytes, bytes_ - at_);
    if (std::fread(out, 1, part, file_) != part) {
      failed_ = true;
      break;
    }
    out += part;
    bytes -= part;
    at_ += static_cast<std::uint32_t>(part);
    if (at_ == bytes_) {
      at_ = 0;
      if (std::fseek(file_, start_, SEEK_SET) != 0) failed_ = true;
    }
  }
  if (bytes > 0) std::memset(out, 0, bytes);  // silence, in signed 16-bit samples
  return !failed_;
}

// -------------------------------------------------------------------------------------------

int MusicDevice::bufferFrames(int rate) noexcept {
  int frames = 1024;
  while (frames < 32768 && frames * 2 <= rate * 3 / 4) frames *= 2;
  return frames;
}

MusicDevice::~MusicDevice() { close(); }

void MusicDevice::close() {
  if (!id_) return;
  wake();  // closing waits for SDL's thread, which must be free to see it
  SDL_CloseAudioDevice(id_);
  id_ = 0;
  loops_.clear();
}

// The first loop is read straight into SDL's buffer; each further one into a part of its own,
// added with the sum held within the samples' range.
void SDLCALL MusicDevice::fill(void* self, Uint8* out, int bytes) {
  auto* device = static_cast<MusicDevice*>(self);
  const auto size = static_cast<std::size_t>(bytes);
  if (device->loops_.empty()) {
    std::memset(out, 0, size);
    return;
  }
  device->loops_.front().second->read(out, size);
  auto* sum = reinterpret_cast<std::int16_t*>(out);
  std::vector<std::int16_t>& part = device->part_;
  for (std::size_t k = 1; k < device->loops_.size(); ++k) {
    for (std::size_t done = 0; done < size / 2;) {
      const std::size_t n = std::min(part.size(), size / 2 - done);
      device->loops_[k].second->read(reinterpret_cast<std::uint8_t*>(part.data()), 2 * n);
      for (std::size_t i = 0; i < n; ++i) {  // little-endian samples, whatever the machine
        const int s = static_cast<Sint16>(SDL_SwapLE16(static_cast<Uint16>(sum[done + i]))) +
                      static_cast<Sint16>(SDL_SwapLE16(static_cast<Uint16>(part[i])));
        sum[done + i] = static_cast<std::int16_t>(SDL_SwapLE16(static_cast<Uint16>(std::clamp(s, -32768, 32767))));
      }
      done += n;
    }
  }
}

bool MusicDevice::play(std::string_view sound, std::unique_ptr<WavLoop>& loop, bool away) {
  if (!loop) return false;
  if (!id_) {
    SDL_AudioSpec want{};
    want.freq = loop->rate();
    want.format = AUDIO_S16LSB;  // as the file holds them
    want.channels = static_cast<Uint8>(loop->channels());
    want.samples = static_cast<Uint16>(bufferFrames(loop->rate()));
    want.callback = &MusicDevice::fill;
    want.userdata = this;
    SDL_AudioSpec got{};
    part_.assign(static_cast<std::size_t>(want.samples) * want.channels, 0);
    // The loop is there before SDL's thread starts, and the device is let go at once, so that
    // its first buffer is already music rather than a buffer of silence.
    loops_.emplace_back(std::string(sound), std::move(loop));
    id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (!id_) {
      loop = std::move(loops_.back().second);
      loops_.clear();
      return false;
    }
    rate_ = want.freq;
    channels_ = want.channels;
    if (away) rest();
    SDL_PauseAudioDevice(id_, 0);  // never paused again: it rests by its lock
    return true;
  }
  if (loop->rate() != rate_ || loop->channels() != channels_) return false;
  rest();
  loops_.emplace_back(std::string(sound), std::move(loop));
  return true;
}

// What the device was handed last still plays out (a real device's buffer is never taken back,
// not even by closing it); nothing after it.
void MusicDevice::stop(std::string_view sound) {
  for (auto it = loops_.begin(); it != loops_.end(); ++it) {
    if (it->first == sound) {
      rest();
      loops_.erase(it);
      return;
    }
  }
}

bool MusicDevice::playing(std::string_view sound) const noexcept {
  for (const auto& [name, loop] : loops_) {
    if (name == sound) return true;
  }
  return false;
}

void MusicDevice::settle(bool away) {
  if (loops_.empty() || away) {
    rest();
  } else {
    wake();
  }
}

}  // namespace sel
