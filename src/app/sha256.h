#pragma once
// SHA-256 (FIPS 180-4), for checking the app's files against the hashes the build recorded.
// Fed in pieces of any size; the digest comes out once, as 64 lower-case hex digits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sel {

class Sha256 {
 public:
  Sha256() noexcept;
  void update(const void* data, std::size_t size) noexcept;
  void update(std::string_view bytes) noexcept { update(bytes.data(), bytes.size()); }
  // Ends the message; the object is spent afterwards.
  [[nodiscard]] std::string hex() noexcept;

 private:
  void block(const std::uint8_t* p) noexcept;

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes so far
};

[[nodiscard]] inline std::string sha256Hex(std::string_view bytes) {
  Sha256 s;
  s.update(bytes);
  return s.hex();
}

}  // namespace sel
