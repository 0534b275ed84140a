/*
 * Produces the add-on's files from the sources that a Site supplies and hands them back to it for
 * writing. Each source is first stripped of its comment lines, then either compiled into binary
 * contents, as the screen libraries and the worksheet are, or copied with the add-on's own line
 * ends. The master dictionary is built together with its index, and its procedure records decide
 * which further texts are copied.
 */
#include <stdexcept>

#include "addon/dictionary/dd_index.h"
#include "addon/dictionary/dictionary.h"
#include "addon/library/file_access.h"
#include "addon/library/query_config.h"
#include "install/addon_screens.h"
#include "install/addon_worksheet.h"
#include "install/data_set.h"

namespace qta::install {
namespace {

using Lines = std::vector<std::string>;

// Without the comments, which are lines that start with '#'.
Lines lines_of(const Site& site, const std::string& source) {
  Lines lines = split(site.source_text("addon/" + source), '\n');
  // Text that ends in a newline leaves an empty piece behind it, which is no line. Empty lines
  // elsewhere are kept.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  std::erase_if(lines, [](const std::string& line) { return line.starts_with('#'); });
  return lines;
}

template <class Result>
Result compile(const Site& site, const std::string& source, Result (*compiler)(const Lines&)) {
  // Reading stays outside the try, so that only the compiler's complaints get the source's name
  // put before them.
  const Lines lines = lines_of(site, source);
  try {
    return compiler(lines);
  } catch (const std::exception& error) {
    throw std::runtime_error("addon/" + source + ": " + error.what());
  }
}

void copy_text(const Site& site, const std::string& source, const std::string& name) {
  std::string text;
  for (const std::string& line : lines_of(site, source)) text.append(line).append(addon::line_end);
  site.write_file(name, text);
}

bool add_key(addon::DdIndex& index, const addon::DdRecord& record, std::size_t offset) {
  try {
    return index.ddaddkey(record, static_cast<std::uint32_t>(offset));
  } catch (const addon::InternalError&) {
    // Becomes a plain refusal, so that the caller's message can quote the line at fault.
    return false;
  }
}

void install_master_dictionary(const Site& site) {
  std::string records;
  addon::DdIndex index;
  for (const std::string& line : lines_of(site, "ddmaster.txt")) {
    const addon::DdRecord record{line};
    // The key is added before the record's text, while records.size() is still the offset at which
    // the record will start: 0 for the first.
    if (line.empty() || !add_key(index, record, records.size())) {
      throw std::runtime_error("addon/ddmaster.txt: not a dictionary record: " + line);
    }
    records.append(line).append(addon::line_end);
    if (record.letter() != 'P') continue;
    const std::string procedure = record.as<addon::ProcRecord>().file_name.trimmed();
    copy_text(site, "procedures/" + procedure, procedure);
  }
  site.write_file(addon::master_dictionary_name, records + addon::end_mark);
  site.write_file(addon::index_name_of(addon::master_dictionary_name), index.bytes());
}

}  // namespace

// Nothing is undone on an exception: the files written before it stay with the site.
void install_addon(const Site& site) {
  for (const std::string name : {"setupzr", "zrtran", "portzr"}) {
    const ScreenLibraryFiles library = compile(site, name + ".screens", compile_screen_library);
    site.write_file(name + ".dat", library.records);
    site.write_file(name + ".idx", library.index);
  }
  copy_text(site, "zrconfig.txt", addon::config_file_name(""));
  copy_text(site, "zrconfig-t1.txt", addon::config_file_name("T1"));
  copy_text(site, "zrkwd.txt", "zrkwd.dat");
  install_master_dictionary(site);
  site.write_file("budget.wk1", compile(site, "budget.sheet", compile_worksheet));
}

}  // namespace qta::install
