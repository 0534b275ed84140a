/*
 * Copies procedures, each a P record and the file that it names, between a dictionary and a
 * directory. The contents always go to a WorkFile first, which is closed before anything refers to
 * it, so an interrupted copy is deleted again. Export gathers its copies and their list until
 * finish() makes them permanent together, while addproc and replace_procedure each complete one
 * procedure.
 */
#include "addon/port/procedures.h"

#include "addon/library/file_access.h"
#include "addon/library/paths.h"

namespace qta::addon {
namespace {

constexpr int seconds_in_an_hour = 3600;

// The two characters behind ".P" in the procedure's present file name, as far as a new name can hold them.
std::string name_ending(const ProcRecord& procedure) {
  // In MMDDmmss.Pxx the point is at place 8, the P at 9 and the ending at 10 and 11: 03151207.PAB
  // gives AB. A blank or a sign is dropped, so the ending may be shorter than two.
  std::string ending = slice(procedure.file_name, 10, 2);
  std::erase_if(ending, [](char character) { return !is_letter(character) && !is_digit(character); });
  return ending;
}

// A new file MMDDmmss.Pxx. A name that is taken moves the time in it on by a second.
WorkFile newprocname(Station& station, const std::string& directory, const ProcRecord& procedure) {
  // The clock is read once and the loop counts on from there, wrapping within the hour while month
  // and day stay. On 5 March at 59 minutes 58 seconds the names begin 03055958, 03055959,
  // 03050000. After 3600 taken names it gives up.
  const DateTime now = station.clock().now();
  for (int later = 0; later < seconds_in_an_hour; ++later) {
    const int time = (now.minute * 60 + now.second + later) % seconds_in_an_hour;
    const std::string name = two_digits(now.month) + two_digits(now.day) + two_digits(time / 60) +
                             two_digits(time % 60) + ".P" + name_ending(procedure);
    auto file = WorkFile::create(station.files(), directory + name, Creation::must_be_new);
    // Only a taken name is worth another try. For any other error created() raises the internal
    // error.
    if (file.error() != DosError::file_exists) return created(std::move(file), IE_PROCCOPY);
  }
  interror(IE_PROCCOPY, RC_NOCREATE);
}

FileHandle open_source(FileSystem& files, const std::optional<std::string>& path) {
  if (!path) interror(IE_PROCCOPY, RC_NOOPEN);
  auto source = open_shared(files, *path, Access::read);
  if (!source) interror(IE_PROCCOPY, RC_NOOPEN);
  return std::move(*source);
}

// A transfer file comes from outside, and may name only files that lie beside it.
FileHandle open_transferred(FileSystem& files, const std::string& directory, const ProcRecord& procedure) {
  // The name is trimmed before the test, since the field is padded. A name that is not bare
  // becomes an empty path, which open_source treats like a file that cannot be opened.
  const std::string name = procedure.file_name.trimmed();
  return open_source(files, is_bare_name(name) ? std::optional(directory + name) : std::nullopt);
}

void copyfile(FileHandle source, WorkFile& destination) {
  ByteWriter writer(destination.file(), IE_PROCCOPY);
  copy_contents(*source, writer, IE_PROCCOPY);
  // Closing here brings out a failed write before a record names the file or it replaces another.
  if (failed(destination.close())) interror(IE_PROCCOPY, RC_WRITEFAIL);
}

// The procedure's record for a copy of its file.
DdRecord record_naming(const WorkFile& file, const ProcRecord& procedure) {
  // Everything but the file name is taken over unchanged. The name is stored without its
  // directory.
  ProcRecord record = procedure;
  record.file_name = filepart(file.path());
  return DdRecord::of(record);
}

// The key decides how wide the search is: "P" alone serves for all procedures, and P with a view
// number for those of one view. Voided records are left out here, so callers never see them.
std::vector<ProcRecord> live_with_key(Dictionary& dictionary, std::string_view key) {
  std::vector<ProcRecord> procedures;
  for (const StoredRecord& record : dictionary.ddfetch(key, IE_PROCFIND)) {
    if (record.letter() != void_procedure) procedures.push_back(record.as<ProcRecord>());
  }
  return procedures;
}

// The list lies in the directory of the transfer file, which finish() later replaces with it.
WorkFile create_list(FileSystem& files, const std::string& directory) {
  auto list = WorkFile::beside(files, directory);
  if (!list) interror(IE_PROCSFILE, RC_NOOPEN);
  return std::move(*list);
}

}  // namespace

std::string procentry(const ProcRecord& procedure) {
  return procedure.view_no.str() + '-' + procedure.name.trimmed();
}

std::vector<ProcRecord> live_procedures(Dictionary& dictionary) { return live_with_key(dictionary, "P"); }

std::optional<ProcRecord> findproc(Dictionary& dictionary, const ProcRecord& like) {
  for (const ProcRecord& procedure : live_with_key(dictionary, ddkey('P', like.view_no))) {
    if (procedure.name == like.name) return procedure;
  }
  return std::nullopt;
}

// Records of other kinds are skipped. No voided-record test is made here, unlike in live_with_key.
std::vector<ProcRecord> transferred_procedures(FileSystem& files, const std::string& directory) {
  std::vector<ProcRecord> procedures;
  const auto file = open_shared(files, directory + transfer_file_name, Access::read);
  if (!file) return procedures;
  ByteReader reader(**file, IE_DDIO);
  while (const auto record = Read_Dd(reader)) {
    if (record->letter() == 'P') procedures.push_back(record->as<ProcRecord>());
  }
  return procedures;
}

// Members are initialised in the order of their declaration, and that order matters: list_ needs
// directory_, and writer_ needs the file of list_. The parameter `directory` has been moved from
// by then.
ProcedureExport::ProcedureExport(Station& station, Dictionary& dictionary, std::string directory)
    : station_(station),
      dictionary_(dictionary),
      directory_(std::move(directory)),
      list_(create_list(station.files(), directory_)),
      writer_(list_.file(), IE_PROCSFILE) {}

void ProcedureExport::add(const ProcRecord& procedure) {
  // The procedure is looked up again, and the record found now is the one exported, not the one
  // picked earlier. If it has gone meanwhile, that is an internal error.
  const auto current = findproc(dictionary_, procedure);
  if (!current) interror(IE_PROCLOST, RC_SHORTREAD);
  FileHandle source = open_source(station_.files(), dictionary_.procedure_path(*current));
  // When copies_ grows, its elements are moved. The old ones are left with empty paths, so their
  // destructors delete nothing.
  WorkFile& copy = copies_.emplace_back(newprocname(station_, directory_, *current));
  copyfile(std::move(source), copy);
  writer_.write(ddwrite(record_naming(copy, *current)));
}

// The order counts: buffered records are flushed, the list is closed, it replaces the old one, and
// only then are the copies kept. A failure before that leaves the old list in place and the new
// copies to be deleted.
void ProcedureExport::finish() {
  writer_.flush();
  if (failed(list_.close())) interror(IE_PROCSFILE, RC_WRITEFAIL);
  if (failed(list_.replace(directory_ + transfer_file_name))) interror(IE_PROCSFILE, RC_NOOPEN);
  for (WorkFile& copy : copies_) copy.keep();
}

void addproc(Station& station, Dictionary& dictionary, const std::string& directory,
             const ProcRecord& procedure) {
  FileHandle source = open_transferred(station.files(), directory, procedure);
  WorkFile copy = newprocname(station, dictionary.ddpath(""), procedure);
  copyfile(std::move(source), copy);
  // The record is appended once its file is complete, and the file is kept only after that. If
  // appending fails, the copy is deleted again.
  dictionary.ddappend({record_naming(copy, procedure)});
  copy.keep();
}

void replace_procedure(Station& station, Dictionary& dictionary, const std::string& directory,
                       const ProcRecord& procedure, const ProcRecord& existing) {
  // The dictionary's record is not touched. The new contents take over the file name that
  // `existing` already holds, in one step, so the old file stays whole until then.
  FileHandle source = open_transferred(station.files(), directory, procedure);
  const auto destination = dictionary.procedure_path(existing);
  if (!destination) interror(IE_PROCCOPY, RC_NOCREATE);
  WorkFile copy = created(WorkFile::beside(station.files(), *destination), IE_PROCCOPY);
  copyfile(std::move(source), copy);
  if (failed(copy.replace(*destination))) interror(IE_PROCCOPY, RC_NOCREATE);
}

}  // namespace qta::addon
