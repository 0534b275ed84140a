#include "apps/menu/company_backups.h"

#include "apps/common/semaphores.h"
#include "apps/menu/session.h"

namespace qta::menu {
namespace {

const std::string backup_semaphore = "QVCMPBAC.SEM";
const std::string draft_name = "COMPBAC.$$$";
constexpr int generations = 5;
constexpr int patience_milliseconds = 10'000;
// The engine changes its header whenever the file is opened.
constexpr std::size_t header_length = 128;

std::string generation_name(int generation) { return "COMPBAC." + zero_padded(generation, 3); }

bool write_draft(FileSystem& files, std::string_view content) {
  const DosResult<DirectoryEntry> original = files.describe(company_file_name);
  DosResult<FileHandle> draft = files.create(draft_name);
  return original && draft && !failed((*draft)->write_at(0, content)) &&
         !failed((*draft)->set_modified(original->modified)) && !failed((*draft)->close());
}

// Makes room for a new first generation: up to the first gap, so that an interrupted rotation costs nothing.
bool move_generations_down(FileSystem& files) {
  int gap = 1;
  while (gap < generations && files.exists(generation_name(gap))) ++gap;
  for (; gap > 1; --gap) {
    if (failed(files.replace(generation_name(gap - 1), generation_name(gap)))) return false;
  }
  return true;
}

// A backup that cannot be made keeps nobody from working, and is tried again at the next start.
void rotate(FileSystem& files) {
  const DosResult<std::string> current = read_file(files, company_file_name);
  if (!current) return;
  const DosResult<std::string> newest = read_file(files, generation_name(1));
  if (newest && slice(*newest, header_length) == slice(*current, header_length)) return;

  const bool rotated = write_draft(files, *current) && move_generations_down(files) &&
                       !failed(files.replace(draft_name, generation_name(1)));
  if (!rotated) static_cast<void>(files.remove(draft_name));
}

}  // namespace

void keep_company_backups(Runtime& rt) {
  create_semaphore_file(rt, backup_semaphore, menu_semaphore_line);
  SemaphoreSlot slot;
  for (Backoff backoff(rt.station.clock(), patience_milliseconds);
       SEMEXCLUSIVE(rt, backup_semaphore, slot) != Semaphore::taken;) {
    if (!backoff.pause()) {
      rt_message(rt, coded(93));
      return;
    }
  }
  rotate(rt.files());
  SEMRELEASE(rt, slot);
}

}  // namespace qta::menu
