#include "archive/copier.h"

#include <algorithm>

#include "archive/endings.h"

namespace qta::archive {
namespace {

// Small enough to stay in the processor's cache between the read and the write.
constexpr std::size_t block_bytes = 256 * 1024;

}  // namespace

NamedFile NamedFile::open(FileSystem& files, const std::string& path) {
  return {path, require(files.open(path, {Access::read, Sharing::deny_none}), "opening", path)};
}

std::uint64_t NamedFile::size() const { return require(file->size(), "reading", path); }

DateTime NamedFile::modified() const { return require(file->modified(), "reading", path); }

void NamedFile::write_at(std::uint64_t offset, std::string_view bytes) const {
  require(file->write_at(offset, bytes), "writing", path);
}

void NamedFile::finish(const DateTime& modified) {
  require(file->set_modified(modified), "writing", path);
  require(file->close(), "closing", path);
  file.reset();
}

Copier::Copier(Operator& person) : person_(person), buffer_(block_bytes) {}

void Copier::copy(const NamedFile& source, std::uint64_t from, const NamedFile& target, std::uint64_t to,
                  std::uint64_t length) {
  person_.allow_interruption();
  for (std::uint64_t done = 0; done < length; person_.allow_interruption()) {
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
