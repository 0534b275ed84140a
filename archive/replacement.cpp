#include "archive/replacement.h"

#include "archive/endings.h"
#include "archive/paths.h"

namespace qta::archive {
namespace {

void make_directories(FileSystem& files, const std::string& directory) {
  const std::string name = directory_name(directory);
  if (name != directory && !files.exists(name)) {
    make_directories(files, split_path(name).directory);
    require(files.make_directory(name), "creating directory", name);
  }
  require_directory(files, directory);
}

}  // namespace

Replacement::Replacement(FileSystem& files, const std::string& path) : files_(files) {
  const std::string directory = split_path(path).directory;
  make_directories(files, directory);
  auto temporary = require(files.create_unique(directory_name(directory)), "creating", path);
  temporary_path_ = temporary.path;
  content_ = {path, std::move(temporary.file)};
}

Replacement::~Replacement() {
  if (temporary_path_.empty()) return;
  const CriticalErrorScope without_prompts(files_, nullptr);
  content_.file.reset();
  static_cast<void>(files_.remove(temporary_path_));
}

void Replacement::commit(const DateTime& modified) {
  const std::string& path = content_.path;
  content_.finish(modified);
  const auto old = files_.describe(path);
  const bool guarded = old && !old->is_directory() && (old->attributes & attribute::read_only) != 0;
  if (guarded) require(files_.set_attributes(path, attribute::archive), "creating", path);
  const DosError error = files_.replace(temporary_path_, path);
  if (failed(error) && guarded) static_cast<void>(files_.set_attributes(path, old->attributes));
  require(error, "creating", path);
  temporary_path_.clear();
}

}  // namespace qta::archive
