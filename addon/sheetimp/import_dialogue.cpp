/*
 * Leads the user from a search pattern to finished worksheet definitions. The run loop asks how
 * and where to search, lists the matching files that really are worksheets, and takes the marked
 * ones through import_file one after another. For each file the questions come first and the
 * dictionary is changed last, by a single call of add. A false result anywhere on the way returns
 * the user to the first screen, while true lets the next file or the end of the import follow.
 */
#include "addon/library/file_access.h"
#include "addon/library/paths.h"
#include "addon/screens/input_loop.h"
#include "addon/screens/pick_list.h"
#include "addon/sheetimp/actions.h"
#include "addon/sheetimp/screen_numbers.h"

namespace qta::addon {
namespace {

constexpr int search_by_directory = 0;
constexpr int keep_definition = 0;
constexpr std::size_t shown_path_length = 30;

class ImportDialogue {
 public:
  ImportDialogue(FileSystem& files, ScreenLibrary& screens, Definitions& definitions,
                 const Keywords& keywords)
      : files_(files), screens_(screens), definitions_(definitions), keywords_(keywords) {}

  void run() {
    for (;;) {
      screens_.display().clearwin(setupzr::work_area);
      screens_.showscreen(setupzr::import_introduction);
      const auto search_kind = ask_choice(screens_, setupzr::search_kind_menu);
      if (!search_kind) return;
      const auto pattern = ask_pattern(*search_kind == search_by_directory);
      if (pattern && import_matching(*pattern)) return;
    }
  }

 private:
  std::optional<std::string> ask_pattern(bool by_directory) {
    screens_.showscreen(by_directory ? setupzr::directory_advice : setupzr::specification_advice);
    const auto text = ask_text(screens_, setupzr::search_input);
    if (!text) return std::nullopt;
    // The mask also matches files that are no worksheets; worksheets_matching sorts those out by
    // their contents.
    return by_directory ? as_directory(trimmed(*text)) + "*.w*" : trimmed(*text);
  }

  // Here and below, false leads back to the first screen.
  bool import_matching(const std::string& pattern) {
    PickList list = worksheets_matching(pattern);
    // The list is also empty when the search itself failed or no file found could be read as a
    // worksheet.
    if (list.empty()) {
      screens_.showscreen(setupzr::no_worksheets);
      screens_.wait_on(setupzr::press_a_key);
      return false;
    }
    screens_.showscreen(setupzr::file_list_advice);
    if (!picklist(screens_, list, two_columns, setupzr::file_list_help, PickMode::several)) return false;
    const PickList chosen = marked_entries(list);
    for (const PickNode& file : chosen) {
      // Stopping here drops the files still waiting, but those already added stay defined.
      if (!import_file(directory_of(pattern) + file.name)) return false;
    }
    return !chosen.empty();
  }

  PickList worksheets_matching(const std::string& pattern) {
    PickList list;
    const auto entries = files_.find(pattern);
    if (!entries) return list;
    for (const DirectoryEntry& entry : *entries) {
      const std::string path = directory_of(pattern) + entry.name;
      // A path longer than the record's path field could not be stored whole, so the file is not
      // offered.
      if (path.size() > FileRecord().path.size()) continue;
      const auto file = open_shared(files_, path, Access::read);
      if (file && is_worksheet(**file)) listadd(list, entry.name, 0);
    }
    return list;
  }

  // The dictionary is not touched until every question has its answer.
  bool import_file(const std::string& path) {
    const auto replaced = definitions_.with_path(path);
    show_file(path);
    // Leaving the menu without an answer counts as keeping the old definition. True is returned so
    // that the other chosen files still get their turn.
    if (replaced &&
        ask_choice(screens_, setupzr::replace_menu).value_or(keep_definition) == keep_definition) {
      return true;
    }
    // A replacement rewrites the dictionary, which must not be open elsewhere.
    if (replaced && !definitions_.may_rewrite()) {
      show_in_use(screens_, definitions_.dictionary_name());
      return true;
    }
    const auto file = open_shared(files_, path, Access::read);
    // A file that can no longer be opened is skipped, whereas one whose head cannot be read ends
    // the whole round.
    if (!file) return true;
    const auto sheet = read_worksheet_head(**file);
    if (!sheet) return false;

    NewDefinition definition{path, *sheet, column_names(*sheet, keywords_)};
    if (!review_columns(definition.columns)) return false;
    definition.name = ask_definition_name(path, replaced);
    screens_.showscreen(replaced ? setupzr::reorganising : setupzr::writing);
    if (!definitions_.add(definition, replaced)) show_in_use(screens_, definitions_.dictionary_name());
    return true;
  }

  void show_file(std::string_view path) {
    screens_.showscreen(setupzr::current_file);
    screens_.putfield(setupzr::current_file, 0, path.substr(0, shown_path_length));
  }

  // Shows the list again after each round of renaming, built afresh so that it holds the new
  // names. Confirming it with nothing marked accepts the names; leaving it gives up the import.
  bool review_columns(ColumnNames& columns) {
    for (;;) {
      PickList list;
      for (const auto& [column, name] : columns) listadd(list, name, column);
      screens_.showscreen(setupzr::column_list_advice);
      if (!picklist(screens_, list, three_columns, setupzr::column_list_help, PickMode::several))
        return false;
      const PickList chosen = marked_entries(list);
      if (chosen.empty()) return true;
      for (const PickNode& column : chosen) rename_column(columns, column.order);
    }
  }

  void rename_column(ColumnNames& columns, int column) {
    screens_.showscreen(setupzr::column_name_advice);
    // Leaving the input keeps the old name, and an empty answer asks again.
    while (const auto text = getinput(screens_, setupzr::column_name_input, columns[column])) {
      if (text->empty()) continue;
      columns[column] =
          normalised_name(text->substr(0, FieldRecord().name.size()), column, columns, keywords_);
      return;
    }
  }

  // Returns only with a name that is neither empty nor taken. Leaving the input counts as an empty
  // name and asks again.
  std::string ask_definition_name(std::string_view path, const std::optional<Definition>& replaced) {
    for (;;) {
      show_file(path);
      std::string name = capitals(ask_text(screens_, setupzr::definition_name_input).value_or(""));
      if (name.empty()) continue;
      // Puts the capitals back into the input, so the user sees the name as it will be tested and
      // stored.
      screens_.showinput(setupzr::definition_name_input, name);
      if (!definitions_.name_is_taken(name, replaced)) return name;
      screens_.wait_on(setupzr::name_taken);
    }
  }

  FileSystem& files_;
  ScreenLibrary& screens_;
  Definitions& definitions_;
  const Keywords& keywords_;
};

}  // namespace

void Import_Wks(FileSystem& files, ScreenLibrary& screens, Definitions& definitions,
                const Keywords& keywords) {
  ImportDialogue(files, screens, definitions, keywords).run();
}

}  // namespace qta::addon
