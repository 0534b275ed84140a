#include <algorithm>

#include "archive/backup_writer.h"
#include "archive/critical_prompt.h"
#include "archive/endings.h"
#include "archive/selection.h"
#include "archive/utilities.h"

namespace qta::archive {
namespace {

constexpr std::string_view usage =
    "\n"
    "usage: ARCH d:[path][filename[.ext]] d: [/S] [/M] [/A] [/V] [/FormatSize]\n"
    "       [/F [@[d:][path]filename[.ext]] [[path]group[/arg[,...,arg] ...]]]\n"
    "       FormatSize = 160, 180, 320, 360, 1.2, 720 or 1.44\n"
    "\n"
    "       ARCH d:[path][filename[.ext]] /V\n"
    "       /F [@[d:][path]filename[.ext]] [[path]group[/arg[,...,arg] ...]\n"
    "\n"
    "       ARCH /F d: /FormatSize\n"
    "\n";

constexpr std::uint64_t header_bytes = sizeof(BackupPieceHeader);
// Well below the descriptors that a process may have open.
constexpr std::size_t most_unsynced_pieces = 200;

using Sources = std::vector<Selection::File>;

struct Request {
  char source = '\0';
  std::optional<char> destination;  // none when the second argument is /V
  Switches switches;
  std::optional<DisketteFormat> format;

  bool check_only() const { return !destination || switches.has('V'); }
};

std::optional<DisketteFormat> chosen_format(FileSystem& files, const Switches& switches,
                                            std::optional<char> drive) {
  if (!switches.format_size) return std::nullopt;
  const auto format = DisketteFormat::named(*switches.format_size);
  if (!format) fail("'" + *switches.format_size + "' is an invalid format type");
  if (!drive || !is_diskette(files, *drive)) fail("Formatting is only a valid option for floppy disks");
  if (!format->suits(files.drive(*drive)->kind()))
    fail("Format type " + std::string(format->size) + " is invalid for " + drive_name(*drive));
  return format;
}

Request parse_request(FileSystem& files, const Arguments& arguments) {
  Request request{.source = source_drive(files, arguments)};
  if (arguments.size() < 2 || !is_switch(arguments[1], 'V')) {
    request.destination = destination_drive(files, arguments);
    require_different_drives(request.source, *request.destination);
  }
  request.switches = parse_switches(arguments, 2, "AFMSV#");
  request.format = chosen_format(files, request.switches, request.destination);
  return request;
}

int format_only(Station& station, const Arguments& arguments) {
  FileSystem& files = station.files();
  const char drive = destination_drive(files, arguments);
  const auto format = chosen_format(files, parse_switches(arguments, 2, "#"), drive);
  if (!format) fail("Format type not specified");

  Operator person(station.streams());
  if (Formatter(*files.drive(drive)->diskette(), *format, person, station.clock()).format())
    return exit_code::done;
  // The pause only keeps the message in sight: with or without a key, the format has failed.
  station.streams().discard_input();
  person.tell("Press any key to continue: ");
  station.streams().read_key();
  person.tell("\n");
  return exit_code::error;
}

Sources gather_sources(FileSystem& files, Operator& person, const std::string& path,
                       const Switches& switches) {
  Sources sources = Selection(files, locate(files, path), switches).gather(person, "backup");
  if (switches.has('M'))
    std::erase_if(sources,
                  [](const auto& file) { return (file.entry.attributes & attribute::archive) == 0; });
  if (sources.empty()) fail("No files found", exit_code::nothing_found);
  for (const Selection::File& file : sources)
    if (!BackupPieceHeader::can_hold(file.path.substr(2))) fail("Invalid path");
  return sources;
}

// Writes the sources, piece by piece, over as many disks as they need.
class Backup {
 public:
  Backup(Station& station, Operator& person, CriticalPrompt& prompt, const Request& request,
         const Sources& sources)
      : files_(station.files()),
        person_(person),
        prompt_(prompt),
        request_(request),
        sources_(sources),
        writer_(files_, person, *request.destination, station.clock().now(), utilities_password(files_)),
        copier_(person) {}

  void run() {
    if (request_.switches.has('A')) writer_.continue_last_disk();
    while (true) {
      try {
        for (; at_.file < sources_.size(); at_ = {at_.file + 1}) write_file(sources_[at_.file]);
        sync_pieces();
        return writer_.finish();
      } catch (const DiskFormatted&) {
        writer_.forget_disk();
        at_ = disk_start_;
      }
    }
  }

 private:
  struct Position {
    std::size_t file = 0;
    std::uint64_t offset = 0;
    int piece = 1;
  };

  void write_file(const Selection::File& file) {
    const NamedFile source = NamedFile::open(files_, file.path);
    const std::uint64_t size = source.size();
    if (size < at_.offset) fail("Error reading " + file.path);
    for (bool last = false; !last;) {
      const std::uint64_t room = writer_.has_disk() ? writer_.room() : 0;
      auto piece = room > 0 ? writer_.create_piece(file.entry.name) : std::nullopt;
      if (!piece) {
        change_disk();
        continue;
      }
      const std::uint64_t length = std::min(size - at_.offset, room - header_bytes);
      last = at_.offset + length == size;
      write_piece(source, *piece, length, last);
      set_aside(std::move(*piece), file.entry.attributes);
    }
  }

  // The header goes in last: a piece that is cut short has none, and is never restored as if it were whole.
  void write_piece(const NamedFile& source, NamedFile& piece, std::uint64_t length, bool last) {
    person_.tell(source.path + "\n");
    copier_.copy(source, at_.offset, piece, header_bytes, length);
    piece.write_at(0, bytes_of(BackupPieceHeader::make(source.path.substr(2), at_.piece, last)));
    require(piece.file->set_modified(source.modified()), "writing", piece.path);
    at_.offset += length;
    ++at_.piece;
  }

  // A fixed drive's pieces are synced all together before the backup counts as made, which lets the disk take
  // them in one stream; till then they stay open, as many as may be. A diskette's go one by one, as a disk
  // may be formatted under them.
  void set_aside(NamedFile piece, Attributes attributes) {
    unsynced_.push_back({std::move(piece), attributes});
    if (writer_.on_diskette() || unsynced_.size() >= most_unsynced_pieces) sync_pieces();
  }

  void sync_pieces() {
    std::vector<File*> pieces;
    for (auto& [piece, attributes] : unsynced_) pieces.push_back(piece.file.get());
    if (!pieces.empty()) require(files_.sync_together(pieces), "closing", unsynced_.front().first.path);
    for (auto& [piece, attributes] : unsynced_) {
      require(piece.file->close(), "closing", piece.path);
      piece.file.reset();
      pass_on_attributes(files_, piece.path, attributes);
    }
    unsynced_.clear();
  }

  // Formatting is offered from here on only, as the disk that an append begins on holds an earlier backup.
  void change_disk() {
    sync_pieces();
    writer_.leave_disk();
    disk_start_ = at_;
    if (request_.format) prompt_.offer_format(*request_.destination, *request_.format);
    writer_.begin_disk();
  }

  FileSystem& files_;
  Operator& person_;
  CriticalPrompt& prompt_;
  const Request& request_;
  const Sources& sources_;
  BackupWriter writer_;
  Copier copier_;
  Position at_;
  Position disk_start_;
  std::vector<std::pair<NamedFile, Attributes>> unsynced_;
};

// Runs once the whole backup is on its disks. An attribute that stays set, because the file was written
// meanwhile or its disk is write-protected, only puts the file into the next backup again.
void clear_archive_attributes(FileSystem& files, const Sources& sources) {
  const CriticalErrorScope without_prompts(files, nullptr);
  for (const Selection::File& file : sources) {
    const Attributes cleared = file.entry.attributes & ~attribute::archive;
    if (cleared != file.entry.attributes && is_unchanged(files, file))
      static_cast<void>(files.set_attributes(file.path, cleared));
  }
}

}  // namespace

int run_backup(Station& station, const Arguments& arguments) {
  FileSystem& files = station.files();
  offer_usage(arguments, usage);
  if (!arguments.empty() && is_switch(arguments[0], 'F')) return format_only(station, arguments);
  const Request request = parse_request(files, arguments);

  Operator person(station.streams());
  if (is_diskette(files, request.source)) {
    person.tell("\nPut the disk to be backed up in drive " + drive_name(request.source) + "\n");
    person.wait_until_ready();
  }
  CriticalPrompt prompt(station, person);
  const Sources sources = gather_sources(files, person, arguments[0], request.switches);
  if (request.check_only()) return exit_code::done;
  Backup(station, person, prompt, request, sources).run();
  clear_archive_attributes(files, sources);
  return exit_code::done;
}

}  // namespace qta::archive
