/*
 * Compiles the written messages and help texts into pairs of a text file and an index. read_source
 * gathers the texts by code, with all files of one name in the same map; build_message_files then
 * puts them out in order of their codes and notes in the index where each begins. stored_text
 * settles how the lines are joined.
 */
#include "install/message_sources.h"

#include <filesystem>

#include "install/site.h"

namespace qta::install {
namespace {

const std::string shared_source = "shared";
const std::string line_end = "\r\n";
constexpr std::size_t code_length = 3;
constexpr std::size_t most_texts = 199;

struct Entry {
  std::string title;
  std::vector<std::string> lines;
};
using Entries = std::map<std::string, Entry>;

void read_source(const std::filesystem::path& path, Entries& entries) {
  // Null until the first heading, which is how the lines before it are skipped. Later insertions
  // into the map do not move the entry it points to.
  Entry* entry = nullptr;
  for (const std::string& line : split(read_host_file(path), '\n')) {
    if (line.starts_with("== ")) {
      // In "== 002 Account Number" the code is the three characters from place 3, and the title is
      // what follows, trimmed.
      const std::string code = slice(line, 3, code_length);
      if (entries.contains(code))
        throw std::runtime_error(path.string() + " uses the code " + code + " again");
      entry = &entries[code];
      entry->title = trimmed(slice(line, 3 + code_length));
    } else if (entry) {
      if (contains(line, "@"))
        throw std::runtime_error(path.string() + ": '@' would end the text early: " + line);
      entry->lines.push_back(line);
    }
  }
}

// The help viewer joins the lines of a paragraph by itself; the message window does not. The viewer only
// begins a new line for a new paragraph, so the blank line between two is stored as one more.
std::string stored_text(Entry entry) {
  while (!entry.lines.empty() && entry.lines.back().empty()) entry.lines.pop_back();
  const bool is_help = !entry.title.empty();
  std::string text = is_help ? "! " + entry.title + " " + line_end : "";
  for (std::size_t place = 0; place < entry.lines.size(); ++place) {
    if (place > 0) {
      // In a message, "a" and "b" become "a b", and a blank line between them gives two line ends.
      // In a help text the same blank line gives three, as it is itself stored as one.
      const bool joined = !is_help && !entry.lines[place].empty() && !entry.lines[place - 1].empty();
      text += joined ? " " : line_end;
    }
    text += is_help && entry.lines[place].empty() ? line_end : entry.lines[place];
  }
  return text + "@" + line_end;
}

std::string index_entry(const std::string& key, std::size_t number) {
  return key + "\n" + std::to_string(number) + line_end;
}

}  // namespace

std::map<std::string, std::string> build_message_files(const std::string& source_directory) {
  std::map<std::string, Entries> sources;
  for (const auto& file : std::filesystem::directory_iterator(source_directory + "/messages")) {
    // The part before the first dot is the name, so a code may be used only once across all files
    // that share it.
    read_source(file.path(), sources[split(file.path().filename().string(), '.').front()]);
  }
  // Copied before it is erased; erasing it keeps the shared texts from getting files of their own.
  const Entries shared = sources[shared_source];
  sources.erase(shared_source);

  std::map<std::string, std::string> files;
  for (auto& [name, entries] : sources) {
    // The first text by code decides for the whole file whether it is help.
    const bool is_help = !entries.empty() && !entries.begin()->second.title.empty();
    // insert leaves codes that are there already, so a file's own text wins over a shared one.
    if (is_help) entries.insert(shared.begin(), shared.end());
    if (entries.size() > most_texts) throw std::runtime_error(name + " has more texts than an index holds");

    std::string& texts = files[name + ".MSG"];
    std::string& index = files[name + ".NDX"] = index_entry("NDX", entries.size());
    for (const auto& [code, entry] : entries) {
      // Taken before the text is appended, so it is the text's first byte: 0 for the first, and 40
      // for the second if the first takes 40 bytes.
      index += index_entry(code, texts.size());
      texts += stored_text(entry);
    }
  }
  return files;
}

}  // namespace qta::install
