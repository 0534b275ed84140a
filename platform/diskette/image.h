#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/dos_error.h"

namespace qta::diskette {

// Inside this folder errors travel as exceptions; guarded() turns them back at its borders.
struct Fault {
  DosError error;
};

template <class Operation>
auto guarded(Operation operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (const Fault& fault) {
    return fault.error;
  }
}

// The image file or block device that is in a drive. It is locked while held, as a disk lies in one
// drive at a time; a missing image, or one that another station keeps, is not_ready.
class Image {
 public:
  explicit Image(std::string path);
  ~Image() { eject(); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  // False once the path names another disk, or none.
  bool still_in_drive() const;
  // Every later transfer is not_ready.
  void eject();

  std::uint64_t size() const { return size_; }
  void require_writable() const;
  // An image file takes the size; a device must be large enough.
  void take_size(std::uint64_t size);

  std::string read(std::uint64_t offset, std::size_t length) const;
  void write(std::uint64_t offset, std::string_view bytes);
  void sync();

 private:
  bool take_hold();
  void require_sectors(std::uint64_t offset, std::size_t length) const;

  std::string path_;
  int descriptor_ = -1;
  std::uint64_t size_ = 0;
  bool writable_ = false;
  bool is_device_ = false;
};

}  // namespace qta::diskette
