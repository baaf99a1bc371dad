#include "terminal/terminal_charset.hpp"

#include <iconv.h>
#include <langinfo.h>

#include <array>
#include <clocale>
#include <cstring>
#include <memory>
#include <string>

#include "terminal/terminal_device.hpp"
#include "text/utf8.hpp"

namespace murvo {

namespace {

// One conversion from UTF-8 to a character set, closed with its owner.
class Converter {
 public:
  explicit Converter(iconv_t handle) : handle_(handle) {}
  ~Converter() { iconv_close(handle_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  std::optional<std::string> Encode(char32_t glyph) const {
    const Utf8Glyph encoded = EncodeUtf8Glyph(glyph);
    std::string utf8(encoded.bytes.data(), encoded.size);
    std::array<char, 16> converted{};
    char* in = utf8.data();
    std::size_t in_left = utf8.size();
    char* out = converted.data();
    std::size_t out_left = converted.size();
    // From the initial state, and back to it at the end: a stateful set's shift belongs to
    // this character.
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    if (iconv(handle_, &in, &in_left, &out, &out_left) == static_cast<std::size_t>(-1) ||
        iconv(handle_, nullptr, nullptr, &out, &out_left) == static_cast<std::size_t>(-1)) {
      return std::nullopt;
    }
    return std::string(converted.data(), converted.size() - out_left);
  }

 private:
  iconv_t handle_;
};

bool IsUtf8(const char* character_set) {
  return std::strcmp(character_set, "UTF-8") == 0;
}

}  // namespace

CharacterEncoder EncoderFor(const char* character_set) {
  if (IsUtf8(character_set)) return {};
  const iconv_t handle = iconv_open(character_set, "UTF-8");
  // iconv_open marks a failure with the address -1.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (handle == reinterpret_cast<iconv_t>(-1)) return {};
  const auto converter = std::make_shared<const Converter>(handle);
  return [converter](char32_t glyph) { return converter->Encode(glyph); };
}

CharacterEncoder UseLocaleCharacters() {
  // A locale that the environment names but the system lacks leaves the C locale, as the
  // C library itself does.
  std::setlocale(LC_CTYPE, "");
  const std::string name = std::setlocale(LC_CTYPE, nullptr);
  if (name == "C" || name == "POSIX") {
    for (const char* utf8 : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
      if (std::setlocale(LC_CTYPE, utf8) != nullptr) break;
    }
  }
  const char* character_set = nl_langinfo(CODESET);
  if (IsUtf8(character_set)) return {};
  CharacterEncoder encoder = EncoderFor(character_set);
  if (!encoder) {
    throw TerminalRefused(
        "this locale (LC_CTYPE=" + std::string(std::setlocale(LC_CTYPE, nullptr)) +
        ") has a character set the C library cannot convert to (" + character_set +
        "); run it in a locale such as C.UTF-8");
  }
  return encoder;
}

}  // namespace murvo
