/*
 * Copies the files that the first argument selects into one directory, and with /D deletes the
 * sources afterwards. run_move() reads the command line and puts up the critical prompt;
 * Move::run() then settles the destination, gathers the sources, checks them for clashes, copies
 * and deletes, in that order. If the operator has the destination disk formatted on the way,
 * DiskFormatted unwinds to run_move(), which starts over with a new Move.
 */
#include <set>

#include "archive/copier.h"
#include "archive/critical_prompt.h"
#include "archive/endings.h"
#include "archive/replacement.h"
#include "archive/selection.h"
#include "archive/utilities.h"
#include "support/text.h"

namespace qta::archive {
namespace {

constexpr std::string_view usage =
    "usage: MOVE d:[path][filename[.ext]] d:[path][filename[.ext]]\n"
    "       [/S] [/D]\n"
    "       [/F [@[d:][path]filename[.ext]] [[path]group[/arg[,...,arg] ...]]\n";

using Sources = std::vector<Selection::File>;

class Move {
 public:
  Move(FileSystem& files, Operator& person, const Switches& switches)
      : files_(files), person_(person), switches_(switches), copier_(person) {}

  void run(const std::string& from, const std::string& to) {
    const FileSpec source = locate(files_, from);
    directory_ = destination_directory(locate(files_, to), source);
    // Must come before require_directory(), which checks for the directory made here.
    if (switches_.has('M')) make_destination();
    require_directory(files_, directory_);
    clear_leftover_replacements(files_, directory_);

    const Sources sources = Selection(files_, source, switches_).gather(person_, "copy");
    if (sources.empty()) fail("No files found", exit_code::nothing_found);
    // Checked for the whole list before the first copy, so a clash leaves no half-done set of
    // files.
    refuse_losses(sources);
    for (const Selection::File& file : sources) copy(file);
    // A pass of its own: no source goes before the last copy is finished. A format during copying
    // can therefore start again from the complete sources.
    if (switches_.has('D'))
      for (const Selection::File& file : sources) remove(file);
  }

 private:
  // Copies keep their names, so a file name in the destination is passed over. Any other last name is
  // a directory, even a missing one: a mistyped name must not send the files to its parent.
  std::string destination_directory(const FileSpec& destination, const FileSpec& source) {
    // From "*.DAT", the destination "D:\NEW" means the directory "D:\NEW\", and so does
    // "D:\NEW\*.*". A name without a dot is still a file name if it equals the source's: README to
    // "B:\README" goes to "B:\".
    const std::string& name = destination.pattern;
    const bool file_name = has_wildcards(name) || contains(name, ".") || name == source.pattern;
    return file_name ? destination.directory : destination.path() + "\\";
  }

  void make_destination() {
    const std::string name = directory_name(directory_);
    const auto entry = files_.describe(name);
    // If a file has that name, make_directory() is still tried, and its failure ends the run with
    // code 255.
    if (entry && entry->is_directory()) return;
    if (failed(files_.make_directory(name)))
      fail("Error creating directory " + name, exit_code::directory_not_made);
  }

  // A copy must not take the place of a source, nor of another copy.
  void refuse_losses(const Sources& sources) {
    // Sources from different directories can share a name, and here they would meet in one
    // directory.
    std::set<std::string> names;
    for (const auto& [path, entry] : sources) {
      const std::string target = directory_ + entry.name;
      if (files_.same_file(path, target)) fail(path + " cannot be copied onto itself");
      if (!names.insert(entry.name).second) fail("More than one file would be copied to " + target);
    }
  }

  void copy(const Selection::File& file) {
    const NamedFile source = NamedFile::open(files_, file.path);
    const DateTime modified = source.modified();
    NamedFile target = create(directory_ + file.entry.name);
    person_.tell(file.path + "\n");
    copier_.copy(source, 0, target, 0, source.size());
    // The target is closed with its time set before the next call reaches it by path to set the
    // attributes.
    target.finish(modified);
    pass_on_attributes(files_, target.path, file.entry.attributes);
  }

  NamedFile create(const std::string& path) {
    auto created = files_.create(path);
    // Where directory_name() changes nothing, directory_ is taken for a root, and a full one is
    // reported as such. This has to precede require(), which would report the drive as out of
    // space.
    if (is_full(created.error()) && directory_name(directory_) == directory_)
      fail("Root directory full on drive " + drive_name(path.front()));
    return {path, require(std::move(created), "creating", path)};
  }

  // What another station has written since the copy was made exists in the source alone.
  void remove(const Selection::File& file) {
    person_.allow_interruption();
    // The comparison stands first, so a changed source is never handed to remove(). Sources
    // deleted before the failure stay deleted.
    if (!is_unchanged(files_, file) || failed(files_.remove(file.path))) fail("Error deleting " + file.path);
  }

  FileSystem& files_;
  Operator& person_;
  const Switches& switches_;
  Copier copier_;
  std::string directory_;
};

}  // namespace

int run_move(Station& station, const Arguments& arguments) {
  FileSystem& files = station.files();
  offer_usage(arguments, usage);
  const char source = source_drive(files, arguments);
  const char destination = destination_drive(files, arguments);
  const Switches switches = parse_switches(arguments, 2, "DFMS");

  Operator person(station.streams());
  // Lives outside the loop, so that a density lowered in one attempt still holds in the next.
  CriticalPrompt prompt(station, person);
  const auto format = DisketteFormat::full_capacity(files.drive(destination)->kind());
  // Formatting must not be offered for the drive that holds the sources. A fixed drive has no
  // format and is left out too.
  if (format && source != destination) prompt.offer_format(destination, *format);
  while (true) {
    try {
      // Everything is gathered and copied anew, since the format wiped out the earlier copies.
      Move(files, person, switches).run(arguments[0], arguments[1]);
      return exit_code::done;
    } catch (const DiskFormatted&) {
      continue;
    }
  }
}

}  // namespace qta::archive
