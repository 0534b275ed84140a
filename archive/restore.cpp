/*
 * Restores files from a backup that may span several disks. run_restore reads the command line,
 * obtains the password and builds the reader and the selection; Restore::run then takes the pieces
 * disk by disk. A chosen file is assembled from its pieces in a Replacement and kept in staged_
 * under its directory, and place_staged puts the files in place once the last disk is read. Until
 * then an exception leaves the existing files untouched. A file that cannot be completed does not
 * stop the run but sets lost_a_file_, which decides the exit code.
 */
#include <map>
#include <memory>
#include <set>

#include "archive/backup_reader.h"
#include "archive/critical_prompt.h"
#include "archive/endings.h"
#include "archive/paths.h"
#include "archive/replacement.h"
#include "archive/selection.h"
#include "archive/utilities.h"
#include "server/change_journal.h"

namespace qta::archive {
namespace {

constexpr std::string_view usage =
    "usage: UNARCH d: d:[path][filename[.ext]] [/S] [/P]\n"
    "       [/F [@[d:][path]filename[.ext]] [[path]group[/arg[,...,arg] ...]]";

// Each piece begins with this header; the file's own bytes follow it.
constexpr std::uint64_t header_bytes = sizeof(BackupPieceHeader);

using Piece = BackupReader::Piece;

struct Request {
  char source = '\0';
  char destination = '\0';
  std::string path;  // as typed; empty for the current directory
  Switches switches;
};

// "A: C:\DATA\*.D01 /S" has a path, so its switches begin at index 2; in "A: /S" they begin at 1
// and the path stays empty. A path without a drive leaves the current drive as the destination.
Request parse_request(FileSystem& files, const Arguments& arguments) {
  Request request{source_drive(files, arguments), files.current_drive()};
  const bool has_path = arguments.size() > 1 && !is_switch(arguments[1]);
  if (has_path) request.path = arguments[1];
  if (has_drive(request.path)) request.destination = destination_drive(files, arguments);
  require_different_drives(request.source, request.destination);
  request.switches = parse_switches(arguments, has_path ? 2 : 1, "FPS");
  return request;
}

Password obtain_password(Station& station, Operator& person) {
  if (capitals(station.environment.get(parent_program_variable).value_or("")).ends_with("R7.RTM"))
    return utilities_password(station.files());
  person.tell("\n Enter Password...   ");
  std::string typed;
  // A password of full length ends the input by itself; a shorter one needs Enter.
  while (typed.size() < Password::size()) {
    const char key = person.key();
    if (key == '\r' || key == '\n') break;
    typed += key;
  }
  person.tell("\n");
  return Password(typed);
}

// Every file is first staged beside the one it replaces, on every disk of the backup; only then do the
// files of each directory take their places, all together.
class Restore {
 public:
  Restore(Station& station, Operator& person, const Request& request, const Selection& selection,
          BackupReader& reader)
      : station_(station),
        files_(station.files()),
        person_(person),
        request_(request),
        selection_(selection),
        reader_(reader),
        copier_(person) {}

  int run() {
    try {
      reader_.open_first_disk();
      do {
        while (const auto piece = take_piece()) consider(*piece);
      } while (reader_.open_next_disk());
    } catch (...) {
      // Nothing has been put in place yet, and the staged contents are removed when staged_ is
      // destroyed.
      if (!staged_.empty()) person_.warn("\nNo file was restored\n");
      throw;
    }
    // A run that only lost files did find some, so it goes on to return the error code instead.
    if (staged_.empty() && !lost_a_file_) fail("No files to restore were found", exit_code::nothing_found);
    place_staged();
    return lost_a_file_ ? exit_code::error : exit_code::done;
  }

 private:
  std::optional<Piece> take_piece() {
    person_.allow_interruption();
    auto piece = reader_.piece();
    reader_.pass_piece();
    return piece;
  }

  static bool begins_a_file(const Piece& piece) { return piece.header && piece.header->piece_number == 1; }

  // The piece must have a header, so callers check begins_a_file first.
  std::string target_of(const Piece& piece) const {
    return drive_name(request_.destination) + capitals(piece.header->path());
  }

  void consider(const Piece& piece) {
    // A file may go on in further pieces only when the backup is on diskettes. On a fixed drive
    // its first piece must also be its last.
    if (!begins_a_file(piece) || !(piece.header->is_last() || reader_.on_diskettes())) return reject(piece);
    const std::string target = target_of(piece);
    if (!selection_.includes(target) || !confirmed(piece, target)) return;
    const std::string directory = split_path(target).directory;
    clear_leftovers_once(directory);
    auto replacement = std::make_unique<Replacement>(files_, target);
    try {
      // When restore returns false, the replacement goes out of scope here and takes its partial
      // content with it.
      if (restore(piece, *replacement)) keep(directory, std::move(replacement));
    } catch (const ProgramExit&) {
      person_.warn("\n" + target + " was not restored\n");
      throw;
    }
  }

  // A later copy of the same file, which an appended backup may hold, takes the place of the earlier.
  void keep(const std::string& directory, std::unique_ptr<Replacement> replacement) {
    auto& staged = staged_[directory];
    // Two contents for one target would put the same name twice into the directory's intent. An
    // incomplete later copy does not get this far, so the earlier one stays.
    std::erase_if(staged, [&](const auto& earlier) { return earlier->target() == replacement->target(); });
    staged.push_back(std::move(replacement));
  }

  // A directory whose files cannot be put in place costs only its own files.
  void place_staged() {
    const auto settle = [this] { return server::settle_journal(station_); };
    for (auto& [directory, replacements] : staged_) {
      try {
        place_together(files_, directory, replacements, settle);
      } catch (const StationExit& refused) {
        person_.warn(refused.message);
        lost_a_file_ = true;
      }
      // Contents that were not handed over are removed here, before the next directory is begun.
      replacements.clear();
    }
  }

  // What a restore that was killed left in a directory goes before the first file is restored there.
  void clear_leftovers_once(const std::string& directory) {
    if (cleared_.insert(directory).second) clear_leftover_replacements(files_, directory);
  }

  void reject(const Piece& piece) {
    person_.tell(piece.path + " is not a valid backup file\n");
    // A piece that does not begin a file is only reported. A first piece counts as a loss if its
    // file was selected.
    if (begins_a_file(piece) && selection_.includes(target_of(piece))) lost_a_file_ = true;
  }

  bool confirmed(const Piece& piece, const std::string& target) {
    const Attributes attributes = piece.entry.attributes;
    // Without /P, or when the piece's own entry has neither attribute, there is no question. With
    // both attributes, both remarks precede the one question.
    if (!request_.switches.has('P') || (attributes & (attribute::read_only | attribute::archive)) == 0)
      return true;
    if ((attributes & attribute::read_only) != 0) person_.tell("\n" + target + " is marked read-only\n");
    if ((attributes & attribute::archive) != 0)
      person_.tell(target + " has been modified since it was last backed up\n");
    return person_.ask_key("\nDo you want to restore it anyway (Y/N)? ", "YN") == 'Y';
  }

  // Whether the whole file is staged.
  bool restore(const Piece& first, Replacement& replacement) {
    const NamedFile& target = replacement.content();
    person_.tell(target.path + "\n");
    std::optional<Piece> piece = first;
    for (; piece; piece = continuation(*piece->header, target.path)) {
      append(*piece, target);
      if (piece->header->is_last()) break;
    }
    if (!piece) return false;
    // The time and attributes come from the last piece. Attributes are set only if archive is
    // among them, and then without it: read_only with archive gives read_only. Otherwise the
    // content keeps those it was created with.
    const Attributes attributes = piece->entry.attributes;
    replacement.stage(piece->entry.modified, (attributes & attribute::archive) != 0
                                                 ? std::optional(attributes & ~attribute::archive)
                                                 : std::nullopt);
    return true;
  }

  void append(const Piece& piece, const NamedFile& target) {
    const NamedFile source = NamedFile::open(files_, piece.path);
    // Writing at the target's present size joins the pieces: if the first brought 300,000 bytes,
    // the second starts at offset 300,000. The header is left out of both the source offset and
    // the length.
    copier_.copy(source, header_bytes, target, target.size(), piece.entry.size - header_bytes);
  }

  // The file's next piece, which is the first of the next disk. Whatever lies there instead is left
  // to be considered as a file of its own.
  std::optional<Piece> continuation(const BackupPieceHeader& previous, const std::string& target) {
    while (const auto stray = take_piece()) reject(*stray);
    if (!reader_.open_next_disk()) return give_up(target, "has an invalid format");
    // The piece is looked at without being passed. If it is not the expected one, say number 2 of
    // the same path after number 1, it is still there for the loop in run to consider.
    auto piece = reader_.piece();
    if (!piece) return give_up(target, "not found");
    if (!piece->header || piece->header->path() != previous.path() ||
        piece->header->piece_number != previous.piece_number + 1)
      return give_up(target, "has an invalid format");
    reader_.pass_piece();
    return piece;
  }

  // Returns nullopt so that a caller can report and leave in one statement; restore then returns
  // false and the run continues with the next piece.
  std::nullopt_t give_up(const std::string& target, const std::string& reason) {
    person_.warn("Error - backup disk " + std::to_string(reader_.disk_number()) + ": file " + target + " " +
                 reason + "\n");
    lost_a_file_ = true;
    return std::nullopt;
  }

  Station& station_;
  FileSystem& files_;
  Operator& person_;
  const Request& request_;
  const Selection& selection_;
  BackupReader& reader_;
  Copier copier_;
  std::set<std::string> cleared_;
  // Owns the staged contents. Whatever is still here and not handed over when Restore is destroyed
  // is removed from the disk.
  std::map<std::string, std::vector<std::unique_ptr<Replacement>>> staged_;  // by directory
  bool lost_a_file_ = false;
};

}  // namespace

int run_restore(Station& station, const Arguments& arguments) {
  FileSystem& files = station.files();
  offer_usage(arguments, usage);
  const Request request = parse_request(files, arguments);

  Operator person(station.streams());
  BackupReader reader(files, person, request.source, obtain_password(station, person));
  if (reader.on_diskettes()) {
    person.tell("\nPut the disk to be restored in drive " + drive_name(request.source) + "\n");
    person.wait_until_ready();
  }
  CriticalPrompt prompt(station, person);
  const Selection selection(files, locate(files, request.path), request.switches);
  // Restore keeps references to these locals, so they have to outlive it; it is destroyed at the
  // end of this statement, before any of them.
  return Restore(station, person, request, selection, reader).run();
}

}  // namespace qta::archive
