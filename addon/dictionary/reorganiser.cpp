/*
 * Deletes or replaces dictionary records by rewriting the record file and its index together.
 * Marking a record only adds its offset to a log; ddreorg later loads the log into a map, copies
 * the surviving records to a work file while an IndexBuilder notes their new offsets, and swaps
 * both files in. Logged offsets refer to the record file as it was before the rewrite, so the log
 * and the replacement file are emptied afterwards.
 */
#include "addon/dictionary/reorganiser.h"

#include <utility>

#include "addon/library/file_access.h"

namespace qta::addon {
namespace {

const std::string work_file_name = "ddwork.1";
const std::string log_name = "dddels.1";

}  // namespace

Reorganiser::Reorganiser(Station& station, Dictionary& dictionary, std::string sort_directory)
    : files_(station.files()),
      dictionary_(dictionary),
      sort_directory_(std::move(sort_directory)),
      work_(created(WorkFile::create(files_, work_file_name, Creation::replace_existing), IE_DDFILES)),
      log_(created(WorkFile::create(files_, log_name, Creation::replace_existing), IE_DDFILES)) {}

bool Reorganiser::work_files_are_held(FileSystem& files) {
  for (const std::string& name : {work_file_name, log_name}) {
    // Only a sharing violation counts as held; a missing file or another error does not.
    if (files.open(name, {Access::read, Sharing::deny_none}).error() == DosError::sharing_violation)
      return true;
  }
  return false;
}

void Reorganiser::log(std::uint32_t record_offset, std::int32_t replacement_offset) {
  DeletionLogEntry entry;
  // Offsets from 2^31 up turn negative here and are turned back in read_log: 3000000000 is held as
  // -1294967296.
  entry.record_offset = static_cast<std::int32_t>(record_offset);
  entry.replacement_offset = replacement_offset;
  if (failed(write_bytes(log_.file(), log_size_, bytes_of(entry)))) interror(IE_DDDELETE, RC_WRITEFAIL);
  log_size_ += sizeof entry;
}

void Reorganiser::ddmarkkey(char letter, std::string_view number) {
  for (const StoredRecord& record : dictionary_.ddfetch(ddkey(letter, number), IE_DDDELETE)) {
    log(record.offset);
    // The key of 'P' also fetches void procedures, which are logged but do not put a file up for
    // removal. The files themselves go only in ddreorg, once the new records are in place.
    if (record.letter() != 'P') continue;
    if (const auto path = dictionary_.procedure_path(record.as<ProcRecord>()))
      procedure_files_.push_back(*path);
  }
}

void Reorganiser::ddreorg(const std::vector<DdRecord>& additions) {
  IndexBuilder builder([this] { return WorkFile::beside(files_, sort_directory_); }, IE_REORG);
  // This must run before finish, since it is what fills the builder.
  WorkFile records = write_records(additions, builder);
  WorkFile index = std::move(builder).finish(files_, dictionary_.index_name());
  put_in_place(records, index);

  // A file that is already gone, or will not go, harms nothing once no record names it.
  for (const std::string& path : std::exchange(procedure_files_, {})) static_cast<void>(files_.remove(path));
  log_size_ = 0;
  if (failed(log_.file().resize(0)) || failed(work_.file().resize(0))) interror(IE_DDFILES, RC_NOCREATE);
}

std::map<std::uint32_t, std::int32_t> Reorganiser::read_log() {
  std::map<std::uint32_t, std::int32_t> replacements;
  for (ByteReader reader(log_.file(), IE_REORG); reader.position() < log_size_;) {
    const auto entry = record_from<DeletionLogEntry>(reader.read(sizeof(DeletionLogEntry)));
    // Where an offset was logged twice, emplace keeps the first entry and ignores the later one.
    replacements.emplace(entry.record_offset.value(), entry.replacement_offset);
  }
  return replacements;
}

DdRecord Reorganiser::replacement_at(std::int32_t offset) {
  ByteReader reader(work_.file(), IE_DDIO);
  reader.seek(static_cast<std::uint32_t>(offset));
  const auto record = Read_Dd(reader);
  if (!record) interror(IE_REORG, RC_SHORTREAD);
  return *record;
}

WorkFile Reorganiser::write_records(const std::vector<DdRecord>& additions, IndexBuilder& index) {
  WorkFile file = created(WorkFile::beside(files_, dictionary_.record_name()), IE_DDFILES);
  ByteWriter writer(file.file(), IE_DDWORK);
  const auto write = [&](const DdRecord& record) {
    // The position is the record's offset only before the write. If the first record is an 'L'
    // with an empty list, it takes 69 + 2 bytes and the second is indexed at 71.
    index.add(record, static_cast<std::uint32_t>(writer.position()));
    writer.write(ddwrite(record));
  };

  const auto replacements = read_log();
  ByteReader reader = dictionary_.reader();
  while (const auto record = Read_Dd(reader)) {
    // This comes before the log lookup, so a replacement logged for a void procedure is dropped
    // with it.
    if (record->letter() == void_procedure) continue;
    const auto logged = replacements.find(record->offset);
    if (logged == replacements.end()) {
      write(*record);
    } else if (logged->second != no_replacement) {
      // The replacement takes the old record's place in the file order, while additions go behind
      // all the old records.
      write(replacement_at(logged->second));
    }
  }
  for (const DdRecord& record : additions) write(record);
  writer.write({&end_mark, 1});
  writer.flush();
  if (failed(file.close())) interror(IE_DDWORK, RC_WRITEFAIL);
  return file;
}

// The old index goes first. Whenever this is cut short there is then a whole record file with its
// own index or with none, and a missing index is rebuilt at the next start.
void Reorganiser::put_in_place(WorkFile& records, WorkFile& index) {
  dictionary_.close();
  const DosError removal = files_.remove(dictionary_.index_name());
  if (failed(removal) && removal != DosError::file_not_found) interror(IE_DDFILES, RC_NOCREATE);
  // `||` stops at the first failure, so a new index is never put beside the old record file.
  if (failed(records.replace(dictionary_.record_name())) || failed(index.replace(dictionary_.index_name()))) {
    interror(IE_DDFILES, RC_NOCREATE);
  }
  dictionary_.reopen();
}

}  // namespace qta::addon
