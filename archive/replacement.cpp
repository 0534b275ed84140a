#include "archive/replacement.h"

#include <array>
#include <cstdio>
#include <random>
#include <set>

#include "archive/endings.h"
#include "archive/paths.h"

namespace qta::archive {
namespace {

constexpr std::string_view content_extension = ".#RN";
constexpr std::string_view mark_extension = ".#RO";
constexpr std::size_t number_digits = 8;
constexpr int most_numbers_tried = 100;

// The two files of one replacement in a directory ("C:\DATA\").
struct Names {
  std::string content;
  std::string mark;
};

Names names_of(const std::string& directory, std::string_view number) {
  return {directory + std::string(number) + std::string(content_extension),
          directory + std::string(number) + std::string(mark_extension)};
}

std::string random_number() {
  std::array<char, number_digits + 1> digits{};
  std::snprintf(digits.data(), digits.size(), "%08X", static_cast<unsigned>(std::random_device()()));
  return digits.data();
}

bool is_number(std::string_view stem) {
  return stem.size() == number_digits && stem.find_first_not_of("0123456789ABCDEF") == std::string_view::npos;
}

DosResult<FileHandle> create_new(FileSystem& files, const std::string& path) {
  return files.create(path, Creation::must_be_new, Sharing::deny_all);
}

// The numbers that the directory's content and marks bear.
std::set<std::string> numbers_in(FileSystem& files, const std::string& directory) {
  std::set<std::string> numbers;
  for (const std::string_view extension : {content_extension, mark_extension}) {
    const auto found = files.find(directory + "????????" + std::string(extension), hidden_or_system);
    if (!found) continue;
    for (const DirectoryEntry& entry : *found) {
      const std::string stem = entry.name.substr(0, entry.name.find('.'));
      if (is_number(stem)) numbers.insert(stem);
    }
  }
  return numbers;
}

// A mark that can be removed has no owner. The number is then taken with a mark of one's own, so that
// nobody can begin a new replacement under it while its old content goes.
void clear_if_ownerless(FileSystem& files, const Names& names) {
  const DosError freed = files.remove(names.mark);
  if (failed(freed) && freed != DosError::file_not_found) return;
  auto mark = create_new(files, names.mark);
  if (!mark) return;
  static_cast<void>(files.remove(names.content));
  mark->reset();
  static_cast<void>(files.remove(names.mark));
}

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
  for (int attempt = 0; attempt < most_numbers_tried; ++attempt) {
    const Names names = names_of(directory, random_number());
    auto mark = create_new(files, names.mark);
    if (!mark && mark.error() == DosError::file_exists) continue;
    mark_ = {names.mark, require(std::move(mark), "creating", path)};
    auto content = create_new(files, names.content);
    if (content) {
      temporary_path_ = names.content;
      content_ = {path, std::move(*content)};
      return;
    }
    let_go();
    if (content.error() != DosError::file_exists) require(content.error(), "creating", path);
  }
  fail("Error creating " + path);
}

Replacement::~Replacement() {
  const CriticalErrorScope without_prompts(files_, nullptr);
  if (!temporary_path_.empty()) {
    content_.file.reset();
    static_cast<void>(files_.remove(temporary_path_));
  }
  let_go();
}

void Replacement::let_go() {
  if (!mark_.file) return;
  mark_.file.reset();
  static_cast<void>(files_.remove(mark_.path));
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
  const CriticalErrorScope without_prompts(files_, nullptr);
  let_go();
}

void clear_leftover_replacements(FileSystem& files, const std::string& directory) {
  const CriticalErrorScope without_prompts(files, nullptr);
  for (const std::string& number : numbers_in(files, directory))
    clear_if_ownerless(files, names_of(directory, number));
}

}  // namespace qta::archive
