#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "addon/library/internal_error.h"
#include "platform/file.h"

// Buffered, sequential access to a file. `module` is code 1 of the internal errors that they raise.

namespace qta::addon {

// The disk failed, as opposed to the file being too short.
struct ReadFailure : InternalError {};

class ByteReader {
 public:
  ByteReader(File& file, int module) : file_(file), module_(module) {}

  std::uint64_t position() const { return position_; }
  void seek(std::uint64_t position) { position_ = position; }
  void skip(std::size_t count) { position_ += count; }

  // The next bytes without moving on; short at the end of the file, and good until the next call.
  std::string_view peek(std::size_t count);
  // Raises RC_SHORTREAD when the file does not hold that many.
  std::string read(std::size_t count);

  // A line without its CR LF; nothing at the end of the file or at an end mark. What a line
  // has beyond `maximum` characters is the next line.
  std::optional<std::string> readline(std::size_t maximum);
  // Moves behind the next CR LF, or up to an end mark.
  void skipeol();

 private:
  File& file_;
  int module_;
  std::uint64_t position_ = 0;
  std::uint64_t buffer_start_ = 0;
  std::string buffer_;
};

// Writes a file from its start. What is written counts only after flush().
class ByteWriter {
 public:
  ByteWriter(File& file, int module) : file_(file), module_(module) {}

  std::uint64_t position() const { return flushed_ + buffer_.size(); }
  void write(std::string_view bytes);
  void flush();

 private:
  File& file_;
  int module_;
  std::uint64_t flushed_ = 0;
  std::string buffer_;
};

// Copies the whole of one file to a writer and flushes it.
void copy_contents(File& source, ByteWriter& destination, int module);

}  // namespace qta::addon
