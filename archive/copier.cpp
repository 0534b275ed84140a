/*
 * Copies byte ranges between open files and turns a failed file operation into the error exit of
 * the utilities. A NamedFile keeps the path beside the handle so that the failure can name the
 * file. Copier::copy first has the target's file copy straight from the source's, and where that
 * is not supported goes on through buffer_ from the offset reached.
 */
#include "archive/copier.h"

#include <algorithm>

#include "archive/endings.h"

namespace qta::archive {
namespace {

// Through memory: small enough to stay in the processor's cache between the read and the write.
constexpr std::size_t block_bytes = 256 * 1024;
// In the host: large enough that the calls cost nothing beside the copying, small enough for Ctrl-C to act.
constexpr std::uint64_t host_block_bytes = 16 * 1024 * 1024;

}  // namespace

NamedFile NamedFile::open(FileSystem& files, const std::string& path) {
  return {path, require(files.open(path, {Access::read, Sharing::deny_none}), "opening", path)};
}

std::uint64_t NamedFile::size() const { return require(file->size(), "reading", path); }

DateTime NamedFile::modified() const { return require(file->modified(), "reading", path); }

void NamedFile::write_at(std::uint64_t offset, std::string_view bytes) const {
  require(file->write_at(offset, bytes), "writing", path);
}

// The handle is gone afterwards, so no method that uses the file may follow.
void NamedFile::finish(const DateTime& modified) {
  require(file->set_modified(modified), "writing", path);
  require(file->close(), "closing", path);
  file.reset();
}

Copier::Copier(Operator& person) : person_(person) {}

void Copier::copy(const NamedFile& source, std::uint64_t from, const NamedFile& target, std::uint64_t to,
                  std::uint64_t length) {
  person_.allow_interruption();
  std::uint64_t done = 0;
  for (bool in_host = true; in_host && done < length;) {
    const std::uint64_t block = std::min(host_block_bytes, length - done);
    const auto copied = target.file->copy_from(*source.file, from + done, to + done, block);
    // This code is no failure here: it sends the rest, from `done` on, to the loop through memory.
    if (copied.error() == DosError::invalid_function) {
      in_host = false;
      continue;
    }
    require(copied.error(), "writing", target.path);
    if (*copied != block) fail("Error reading " + source.path);
    done += block;
    person_.allow_interruption();
  }
  // Made at the first need and kept for later copies.
  if (buffer_.empty() && done < length) buffer_.resize(block_bytes);
  for (; done < length; person_.allow_interruption()) {
    // The last block is cut to what is left: 600 KiB go as 256, 256 and 88 KiB.
    const std::span<char> block(buffer_.data(), std::min<std::uint64_t>(buffer_.size(), length - done));
    if (require(source.file->read_at(from + done, block), "reading", source.path) != block.size())
      fail("Error reading " + source.path);
    target.write_at(to + done, {block.data(), block.size()});
    done += block.size();
  }
}

void pass_on_attributes(FileSystem& files, const std::string& path, Attributes attributes) {
  if (attributes != attribute::normal) require(files.set_attributes(path, attributes), "closing", path);
}

}  // namespace qta::archive
