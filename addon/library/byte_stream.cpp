/*
 * Gives sequential reading and writing over a file through one buffer each. Reads go through
 * peek(), which refills the buffer, while skip() and seek() only move the position. Writes collect
 * until a block is full and then go out behind the last one.
 */
#include "addon/library/byte_stream.h"

#include <algorithm>

#include "addon/library/file_access.h"

namespace qta::addon {
namespace {

constexpr std::size_t block_size = 16384;

}  // namespace

std::string_view ByteReader::peek(std::size_t count) {
  // The buffer is used only if it holds the whole range. A refill starts at position_, so the
  // substr() below stays in range even beyond the end of the file.
  if (position_ < buffer_start_ || position_ + count > buffer_start_ + buffer_.size()) {
    auto block = read_bytes(file_, position_, std::max(count, block_size));
    if (!block) throw ReadFailure{{module_, RC_SHORTREAD}};
    buffer_ = std::move(*block);
    buffer_start_ = position_;
  }
  return std::string_view(buffer_).substr(position_ - buffer_start_, count);
}

std::string ByteReader::read(std::size_t count) {
  std::string bytes(peek(count));
  if (bytes.size() < count) interror(module_, RC_SHORTREAD);
  skip(count);
  return bytes;
}

std::optional<std::string> ByteReader::readline(std::size_t maximum) {
  std::string_view line = peek(maximum);
  // The position does not pass an end mark, so later calls return nothing too.
  line = line.substr(0, line.find(end_mark));
  if (line.empty()) return std::nullopt;
  if (const std::size_t end = line.find(line_end); end != std::string_view::npos) {
    skip(end + line_end.size());
    return std::string(line.substr(0, end));
  }
  // The limit may cut CR LF in two. The CR is then left for the next call.
  if (line.size() == maximum && line.back() == '\r') line.remove_suffix(1);
  skip(line.size());
  return std::string(line);
}

void ByteReader::skipeol() {
  // Stopping in front of the end mark lets the next readline() see it.
  for (std::string_view next = peek(1); !next.empty() && next[0] != end_mark; next = peek(1)) {
    if (next[0] == '\r') return skip(line_end.size());
    skip(1);
  }
}

void ByteWriter::write(std::string_view bytes) {
  buffer_ += bytes;
  if (buffer_.size() >= block_size) flush();
}

void ByteWriter::flush() {
  if (buffer_.empty()) return;
  if (failed(write_bytes(file_, flushed_, buffer_))) interror(module_, RC_WRITEFAIL);
  // The count grows by what the buffer loses, so position() is unchanged by a flush.
  flushed_ += buffer_.size();
  buffer_.clear();
}

void copy_contents(File& source, ByteWriter& destination, int module) {
  ByteReader reader(source, module);
  for (auto block = reader.peek(block_size); !block.empty(); block = reader.peek(block_size)) {
    destination.write(block);
    reader.skip(block.size());
  }
  destination.flush();
}

}  // namespace qta::addon
