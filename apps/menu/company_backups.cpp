#include "apps/menu/company_backups.h"

#include "apps/common/semaphores.h"
#include "apps/menu/session.h"
#include "server/change_journal.h"
#include "server/gate.h"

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

// The company file as the stations' changes leave it: with whatever a station that is gone left half
// written made whole first, and read under the latch that keeps a live station's writes out meanwhile.
DosResult<std::string> read_company_file(Runtime& rt) {
  if (const DosError error = server::settle_journal(rt.station); failed(error)) return error;
  FileSystem& files = rt.gate().tsv_files();
  DosResult<FileHandle> opened =
      files.open(company_file_name, {Access::read, Sharing::deny_none, Guard::by_caller});
  if (!opened) return opened.error();
  File& file = **opened;
  const Latch latch(file, LatchMode::shared);
  if (failed(latch.error())) return latch.error();
  const DosResult<std::uint64_t> size = file.size();
  if (!size) return size.error();
  std::string content(*size, '\0');
  const DosResult<std::size_t> count = file.read_at(0, content);
  if (!count) return count.error();
  content.resize(*count);
  return content;
}

// A backup that cannot be made keeps nobody from working, and is tried again at the next start.
void rotate(Runtime& rt) {
  FileSystem& files = rt.files();
  const DosResult<std::string> current = read_company_file(rt);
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
  rotate(rt);
  SEMRELEASE(rt, slot);
}

}  // namespace qta::menu
