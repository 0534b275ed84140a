/*
 * Writes new file contents beside their targets and then puts them in place, one alone through
 * commit or a whole directory through place_together. Until hand_over is called, a Replacement
 * owns its temporary content and its destructor removes it, so an exception on the way leaves the
 * targets as they were. place_together holds the targets, settles what the caller asks for, writes
 * an intent that lists the renames, and only then carries them out. Once that intent may be on the
 * disk, the contents belong to it and no longer to the Replacement objects.
 */
#include "archive/replacement.h"

#include "archive/endings.h"
#include "archive/paths.h"

namespace qta::archive {
namespace {

// Works upwards until it meets a directory that exists or the root, where name equals directory,
// and creates the missing ones on the way back. The check at the end also catches a name that
// exists but is a file.
void make_directories(FileSystem& files, const std::string& directory) {
  const std::string name = directory_name(directory);
  if (name != directory && !files.exists(name)) {
    make_directories(files, split_path(name).directory);
    require(files.make_directory(name), "creating directory", name);
  }
  require_directory(files, directory);
}

bool is_absent(DosError error) {
  return error == DosError::file_not_found || error == DosError::path_not_found;
}

// Holds each file that is to be replaced to itself alone, so that nobody opens one before the intent is there
// to make them wait. One that another station has open ends the run.
std::vector<FileHandle> hold_targets(FileSystem& files, const std::string& directory,
                                     const std::vector<std::unique_ptr<Replacement>>& replacements) {
  std::vector<FileHandle> holds;
  for (const auto& replacement : replacements) {
    const std::string& target = replacement->target();
    auto held = files.open(target, {Access::read, Sharing::deny_all});
    if (held) {
      holds.push_back(std::move(*held));
    } else if (held.error() == DosError::sharing_violation) {
      fail("Another station has " + target + " open: nothing in " + directory_name(directory) +
           " was restored");
    } else if (!is_absent(held.error())) {
      // A target that is absent needs no hold, as the restore creates it; any other error ends the
      // run.
      require(held.error(), "opening", target);
    }
  }
  return holds;
}

// Whether the intent stands on the disk whole. One that is refused is taken back.
bool write_intent(FileSystem& files, const std::string& path, const ReplacementIntent& intent) {
  // must_be_new lets one station at a time restore into a directory: an intent that already exists
  // is left alone and ends the run.
  auto created = files.create(path, Creation::must_be_new, Sharing::deny_all);
  if (created.error() == DosError::file_exists)
    fail("Another station is restoring into " + directory_name(split_path(path).directory));
  FileHandle file = require(std::move(created), "creating", path);
  DosError error = file->write_at(0, intent.encoded());
  // Closing can fail too, and the intent counts as written only after it succeeds.
  if (!failed(error)) error = file->close();
  return !failed(error);
}

}  // namespace

Replacement::Replacement(FileSystem& files, const std::string& path) : files_(files) {
  const std::string directory = split_path(path).directory;
  make_directories(files, directory);
  mark_ = require(take_mark(files, directory), "creating", path);
  content_ = {path, require(files.create(mark_.content_path(), Creation::must_be_new, Sharing::deny_all),
                            "creating", path)};
}

Replacement::~Replacement() {
  if (handed_over_) return;
  const CriticalErrorScope without_prompts(files_, nullptr);
  // The content was opened with deny_all, so it is closed before it is removed. The mark goes
  // last, as it has to cover the content for as long as that exists.
  content_.file.reset();
  static_cast<void>(files_.remove(mark_.content_path()));
  mark_.let_go(files_);
}

std::string Replacement::staged_name() const { return split_path(mark_.content_path()).pattern; }

void Replacement::stage(const DateTime& modified, std::optional<Attributes> attributes) {
  content_.finish(modified);
  if (attributes) require(files_.set_attributes(mark_.content_path(), *attributes), "closing", target());
}

void Replacement::commit(const DateTime& modified) {
  stage(modified);
  // If this or the staging fails, handed_over_ is still false and the destructor removes the
  // content.
  require(replace_file(files_, mark_.content_path(), target()), "creating", target());
  hand_over();
}

void Replacement::hand_over() {
  handed_over_ = true;
  const CriticalErrorScope without_prompts(files_, nullptr);
  mark_.let_go(files_);
}

void place_together(FileSystem& files, const std::string& directory,
                    const std::vector<std::unique_ptr<Replacement>>& replacements,
                    const std::function<DosError()>& before_renames) {
  // The holds come before the journal is settled, so that no other station can open a target and
  // change it between the two steps.
  std::vector<FileHandle> holds = hold_targets(files, directory, replacements);
  if (failed(before_renames()))
    fail("The journal cannot be settled: nothing in " + directory_name(directory) + " was restored");
  const std::string intent_path = directory + std::string(replacement_intent_name);
  HeldMark owner = require(take_mark(files, directory), "creating", intent_path);
  ReplacementIntent intent{split_path(owner.path).pattern, {}};
  for (const auto& replacement : replacements)
    intent.renames.push_back({replacement->staged_name(), split_path(replacement->target()).pattern});

  // From here on nothing throws: once the intent may be on the disk, its contents must stay for it.
  const CriticalErrorScope without_prompts(files, nullptr);
  if (!write_intent(files, intent_path, intent)) {
    // With the intent gone, nothing can put the contents in place any more, so they stay with
    // their owners, whose destructors remove them.
    if (const DosError removed = files.remove(intent_path); !failed(removed) || is_absent(removed)) {
      owner.let_go(files);
      fail("Error writing " + intent_path + ": nothing in " + directory_name(directory) + " was restored");
    }
    // The intent could not be removed and may still be acted on, so the contents it lists must
    // outlive this run.
    for (const auto& replacement : replacements) replacement->hand_over();
    owner.let_go(files);
    fail("Error writing " + intent_path + ": the restore of " + directory_name(directory) +
         " is completed or taken back when its files are next opened");
  }
  // The intent now makes other stations wait. Our own deny_all handles are closed before the
  // renames replace the same files.
  holds.clear();
  const DosError error = carry_out(files, directory, intent);
  // This happens after a failure as well: the renames still to be done need their contents when
  // the intent is completed later.
  for (const auto& replacement : replacements) replacement->hand_over();
  owner.let_go(files);
  if (error == DosError::sharing_violation)
    fail("Another station has opened a file of " + directory_name(directory) +
         ": the restore there is completed when its files are next opened");
  if (failed(error))
    fail("Error creating the files of " + directory_name(directory) +
         ": the restore there is completed when its files are next opened");
}

}  // namespace qta::archive
