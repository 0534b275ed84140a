#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "support/text.h"

// Field types from which a record is declared exactly as it lies on the disk:
//
//   struct PriceRecord {
//     Text<8> item;     //  0
//     Double price;     //  8
//     Text<4> unused;   // 16
//   };
//   static_assert(sizeof(PriceRecord) == 20);
//
// None needs alignment, so there is no padding, and every byte read is written back, understood or not.
// A new record holds blanks in its texts and zeros in its numbers.

namespace qta {

static_assert(std::endian::native == std::endian::little, "numbers are stored low byte first");

// Text of a fixed width. Assigning pads it with blanks or cuts it; comparing ignores trailing blanks.
template <std::size_t Width>
class Text {
 public:
  Text() { std::memset(characters_, ' ', Width); }
  explicit Text(std::string_view text) { *this = text; }
  Text& operator=(std::string_view text) {
    const std::size_t used = text.size() < Width ? text.size() : Width;
    if (used > 0) std::memmove(characters_, text.data(), used);
    std::memset(characters_ + used, ' ', Width - used);
    return *this;
  }

  static constexpr std::size_t size() { return Width; }
  operator std::string_view() const { return view(); }
  std::string_view view() const { return {characters_, Width}; }
  std::span<char> span() { return characters_; }
  std::string str() const { return std::string(view()); }
  std::string trimmed() const { return trimmed_right(view()); }
  bool blank() const { return is_blank(view()); }

  char& operator[](std::size_t index) { return span()[index]; }
  char operator[](std::size_t index) const { return view()[index]; }

  bool operator==(std::string_view text) const { return trimmed() == trimmed_right(text); }
  template <std::size_t OtherWidth>
  bool operator==(const Text<OtherWidth>& other) const {
    return trimmed() == other.trimmed();
  }

 private:
  char characters_[Width];
};

// A number, low byte first, that reads and assigns as its plain type.
template <class Number>
class Stored {
 public:
  Stored() = default;
  Stored& operator=(Number value) {
    std::memcpy(bytes_, &value, sizeof value);
    return *this;
  }

  operator Number() const { return value(); }
  Number value() const {
    Number number;
    std::memcpy(&number, bytes_, sizeof number);
    return number;
  }

  Stored& operator+=(Number amount) { return *this = static_cast<Number>(value() + amount); }
  Stored& operator-=(Number amount) { return *this = static_cast<Number>(value() - amount); }

 private:
  char bytes_[sizeof(Number)] = {};
};

using Int16 = Stored<std::int16_t>;
using UInt16 = Stored<std::uint16_t>;
using Int32 = Stored<std::int32_t>;
using UInt32 = Stored<std::uint32_t>;
using Single = Stored<float>;
using Double = Stored<double>;

// Bytes that are zero in a new record.
template <std::size_t Width>
struct Zeros {
  char bytes[Width] = {};
};

template <class Record>
concept DiskRecord = std::is_trivially_copyable_v<Record> && alignof(Record) == 1;

template <DiskRecord Record>
std::string_view bytes_of(const Record& record) {
  return {reinterpret_cast<const char*>(&record), sizeof record};
}

template <DiskRecord Record>
std::span<char> writable_bytes_of(Record& record) {
  return {reinterpret_cast<char*>(&record), sizeof record};
}

// Fields beyond the end of `bytes` stay as in a new record; bytes beyond the record are passed over.
template <DiskRecord Record>
Record record_from(std::string_view bytes) {
  Record record{};
  bytes.copy(writable_bytes_of(record).data(), sizeof record);
  return record;
}

// A number at an offset of loose bytes. Reading beyond their end gives zero bytes; writing there throws.
template <class Number>
Number load(std::string_view bytes, std::size_t offset) {
  return offset < bytes.size() ? record_from<Stored<Number>>(bytes.substr(offset)).value() : Number{};
}

template <class Number>
void store(std::string& bytes, std::size_t offset, std::type_identity_t<Number> value) {
  static_cast<void>(bytes.at(offset + sizeof value - 1));
  std::memcpy(bytes.data() + offset, &value, sizeof value);
}

}  // namespace qta
