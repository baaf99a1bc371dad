#pragma once
// How the weapon targets turn one fuzz input into a field description file and a game
// executable. The executable must be long (the name records alone end at byte 112806) while a
// fuzz input stays short, so its length is given up front and its bytes repeat the input's
// tail.
//
//   bytes 0..2   executable length, big-endian, at most kLongestGame
//   bytes 3..4   field description file length N, big-endian
//   N bytes      the field description file
//   the rest     what the target itself takes, then the executable's bytes, repeated
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <vector>

#include "fileio/byte_string.hpp"
#include "weapons/files/field_table.hpp"
#include "weapons/files/weapon_table.hpp"

namespace murvo::fuzz {

inline constexpr std::size_t kLongestGame = std::size_t{1} << 18;

class GameInput {
 public:
  // The members are initialised in their order of declaration, so the length is taken from
  // the first bytes of the input before the field file's.
  GameInput(const std::uint8_t* data, std::size_t size)
      : data_(data), size_(size), game_length_(TakeGameLength()) {
    const std::size_t cfg_length = Byte() << 8 | Byte();
    field_file_ = Take(cfg_length);
  }

  const ByteString& field_file() const { return field_file_; }
  // Bytes the target needs before the executable's.
  ByteString Take(std::size_t count) {
    const std::size_t n = std::min(count, size_ - at_);
    ByteString bytes(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return bytes;
  }
  // The executable, from whatever is left.
  ByteString Game() const {
    const std::size_t tail = size_ - at_;
    if (tail == 0) {
      ByteString game(game_length_, '\0');
      for (std::size_t i = 0; i < game.size(); ++i) game[i] = AsChar(static_cast<std::uint8_t>(i));
      return game;
    }
    ByteString game;
    game.reserve(game_length_ + tail);
    const ByteView pattern(reinterpret_cast<const char*>(data_ + at_), tail);
    while (game.size() < game_length_) game.append(pattern);
    game.resize(game_length_);
    return game;
  }

 private:
  std::size_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::size_t TakeGameLength() {
    const std::size_t high = Byte();
    const std::size_t middle = Byte();
    return (high << 16 | middle << 8 | Byte()) % (kLongestGame + 1);
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t game_length_;
  ByteString field_file_;
};

// The bytes a channel read would give: the file's, then zeros past its end.
inline ByteString BytesAt(const ByteString& file, std::int64_t position, std::size_t count) {
  ByteString bytes(count, '\0');
  for (std::size_t i = 0; i < count; ++i) {
    const std::int64_t index = position - 1 + static_cast<std::int64_t>(i);
    if (index >= 0 && index < static_cast<std::int64_t>(file.size())) {
      bytes[i] = file[static_cast<std::size_t>(index)];
    }
  }
  return bytes;
}

// The position of every value, weapon by weapon and field by field, exactly as it comes.
template <typename Visit>
void ForEachSlot(const FieldTable& fields, Visit visit) {
  for (int weapon = 1; weapon <= kWeaponCount; ++weapon) {
    for (int number = 1; number <= fields.LoadedCount(); ++number) {
      const FieldDescriptor& field = fields.Field(number);
      visit(number, weapon, std::int64_t{weapon} * field.size + field.offset, field.size);
    }
  }
}

}  // namespace murvo::fuzz
