/*
 * Builds the add-on's files from a host directory and writes them through the station's file
 * system. The sources are read with host streams and lose their comment lines; the compiled or
 * copied contents then go out through one write method, which turns DOS errors into exceptions.
 * Master dictionary and index grow side by side in memory and are written after the last record,
 * while the procedures that the records name are copied on the way.
 */
#include "install/addon_data.h"

#include <fstream>
#include <stdexcept>

#include "addon/dictionary/dd_index.h"
#include "addon/dictionary/dictionary.h"
#include "addon/library/file_access.h"
#include "addon/library/query_config.h"
#include "install/addon_screens.h"
#include "install/addon_worksheet.h"

namespace qta::install {
namespace {

// Lives for one run. It keeps only a reference to the file system, which must outlast it.
class AddonInstaller {
 public:
  AddonInstaller(FileSystem& files, const std::string& source_directory)
      : files_(files), directory_(source_directory + "/addon/") {}

  void run() {
    for (const std::string name : {"setupzr", "zrtran", "portzr"}) {
      const ScreenLibraryFiles library = compile(name + ".screens", compile_screen_library);
      write(name + ".dat", library.records);
      write(name + ".idx", library.index);
    }
    copy_text("zrconfig.txt", addon::config_file_name(""));
    copy_text("zrconfig-t1.txt", addon::config_file_name("T1"));
    copy_text("zrkwd.txt", "zrkwd.dat");
    install_master_dictionary();
    write("budget.wk1", compile("budget.sheet", compile_worksheet));
  }

 private:
  // Without the comments, which are lines that start with '#'.
  std::vector<std::string> lines_of(const std::string& source) const {
    std::ifstream file(directory_ + source);
    // A source that cannot be opened must stop the installation here; otherwise it would pass for
    // an empty one and give an empty file.
    if (!file) throw std::runtime_error("cannot read " + directory_ + source);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
      if (!line.starts_with('#')) lines.push_back(line);
    }
    return lines;
  }

  template <class Result>
  Result compile(const std::string& source, Result (*compiler)(const std::vector<std::string>&)) const {
    // Outside the try, because the message of a failed open names the path already.
    const std::vector<std::string> lines = lines_of(source);
    try {
      // Compilers know only the lines, so the path is added to their complaints here.
      return compiler(lines);
    } catch (const std::exception& error) {
      throw std::runtime_error(directory_ + source + ": " + error.what());
    }
  }

  // Replaces the returned error by an exception, so that no caller can go on after a failed write.
  void write(const std::string& name, std::string_view content) {
    const DosError error = write_file(files_, name, content);
    if (!failed(error)) return;
    throw std::runtime_error("cannot write " + capitals(name) + ": DOS error " +
                             std::to_string(error_number(error)));
  }

  // Every line gets the add-on's line end, the last one too, whether or not the source closes with
  // a newline.
  void copy_text(const std::string& source, const std::string& name) {
    std::string text;
    for (const std::string& line : lines_of(source)) text.append(line).append(addon::line_end);
    write(name, text);
  }

  void install_master_dictionary() {
    std::string records;
    addon::DdIndex index;
    for (const std::string& line : lines_of("ddmaster.txt")) {
      const addon::DdRecord record{line};
      // An empty line is refused before add_key is tried. The offset is the length of the text so
      // far, so the record must be appended after this call, and with the same line end that the
      // file will have.
      if (line.empty() || !add_key(index, record, records.size())) {
        throw std::runtime_error(directory_ + "ddmaster.txt: not a dictionary record: " + line);
      }
      records.append(line).append(addon::line_end);
      // Only records with the letter P name a procedure; its trimmed file name serves both as
      // source and as target.
      if (record.letter() != 'P') continue;
      const std::string procedure = record.as<addon::ProcRecord>().file_name.trimmed();
      copy_text("procedures/" + procedure, procedure);
    }
    // The end mark is put on only here, behind the last record, so it shifts none of the offsets
    // in the index.
    write(addon::master_dictionary_name, records + addon::end_mark);
    write(addon::index_name_of(addon::master_dictionary_name), index.bytes());
  }

  static bool add_key(addon::DdIndex& index, const addon::DdRecord& record, std::size_t offset) {
    try {
      return index.ddaddkey(record, static_cast<std::uint32_t>(offset));
    } catch (const addon::InternalError&) {
      return false;
    }
  }

  FileSystem& files_;
  std::string directory_;
};

}  // namespace

void install_addon(Station& station, const std::string& source_directory) {
  AddonInstaller(station.files(), source_directory).run();
}

}  // namespace qta::install
