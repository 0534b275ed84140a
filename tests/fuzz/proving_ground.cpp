/*
 * Runs one fuzz target again and again in a single home directory. The constructor copies the
 * sample, lets the target prepare it and remembers the result as the sound state. Each run
 * replaces the target's files with pieces of the input, lets a station work on them and then
 * restores the sound state. File times show what needs restoring, so untouched files are not
 * written again.
 */
#include "tests/fuzz/proving_ground.h"

#include <fcntl.h>
#include <fts.h>
#include <sys/stat.h>

#include <array>

#include "tests/harness/locations.h"

namespace qta::test {
namespace {

constexpr std::string_view file_separator = "\n=== next file ===\n";

// A file with any other time has been written since it was put back.
constexpr time_t long_ago = 771'000'000;

struct Contents {
  std::map<std::string, time_t> file_times;
  std::set<std::string> directories;
};

// This runs after every input, and std::filesystem would take longer than the work.
Contents contents_of(const Home& home) {
  std::string root = home.path();
  // fts_open expects a list of paths that ends with a null pointer.
  const std::array<char*, 2> roots = {root.data(), nullptr};
  FTS* const walk = fts_open(roots.data(), FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
  Contents contents;
  while (const FTSENT* entry = fts_read(walk)) {
    if (entry->fts_level == FTS_ROOTLEVEL) continue;
    // Skips the root and the slash after it, so paths are relative to the home.
    const char* const path = entry->fts_path + root.size() + 1;
    if (entry->fts_info == FTS_F) contents.file_times[path] = entry->fts_statp->st_mtime;
    // A directory is visited before and after its contents; FTS_D is the first visit only.
    if (entry->fts_info == FTS_D) contents.directories.insert(path);
  }
  fts_close(walk);
  return contents;
}

}  // namespace

ProvingGround::ProvingGround(FuzzTarget target) : target_(std::move(target)) {
  home_.copy_from(build_path("sample"));
  // Must come before the snapshot, so that the files it makes count as sound.
  if (target_.prepare) target_.prepare(home_);
  const Contents contents = contents_of(home_);
  sound_directories_ = contents.directories;
  for (const auto& [path, time] : contents.file_times) {
    sound_files_[path] = home_.read(path);
    write_as_old(path, sound_files_[path]);
  }
  for (const std::string& path : target_.files) (seed_ += sound_files_.at(path)) += file_separator;
}

void ProvingGround::run(std::string_view input) {
  for (const std::string& path : target_.files) {
    // Without a separator the rest of the input is the whole piece, and the files after it become
    // empty. For three files, "AB", separator, "C" gives "AB", "C" and "".
    const std::size_t end = std::min(input.find(file_separator), input.size());
    home_.write(path, input.substr(0, end));
    input.remove_prefix(std::min(end + file_separator.size(), input.size()));
  }
  {
    // The block ends the station's life before the files are put back.
    TestStation station(home_);
    station.environment.set("QTXID", "T1");
    station.script().type(target_.keys).tolerate_any_course();
    station.give_input(std::string(8, '\n'));
    station.run([&] {
      target_.work(station, home_);
      return 0;
    });
  }
  put_everything_back();
}

void ProvingGround::write_as_old(const std::string& path, std::string_view content) const {
  home_.write(path, content);
  const timespec times[] = {{long_ago, 0}, {long_ago, 0}};
  utimensat(AT_FDCWD, home_.path(path).c_str(), times, 0);
}

// Removes new directories, then files that are new or were written to. The last loop writes back
// each sound file that was changed or is missing; for a missing one times[path] yields 0, which
// differs from long_ago too.
void ProvingGround::put_everything_back() const {
  auto [times, directories] = contents_of(home_);
  for (const std::string& path : directories) {
    if (!sound_directories_.contains(path)) home_.remove(path);
  }
  for (const auto& [path, time] : times) {
    if (time != long_ago || !sound_files_.contains(path)) home_.remove(path);
  }
  for (const auto& [path, content] : sound_files_) {
    if (times[path] != long_ago) write_as_old(path, content);
  }
}

}  // namespace qta::test
