/*
 * Finds, adds and removes the dictionary records that describe an imported worksheet: a file
 * record, a field record per column and a view. Lookups read the dictionary afresh at each call. A
 * definition that replaces nothing is appended; replacing and dropping first need keep_to_itself
 * to succeed, then mark the old records with the reorganiser and let ddreorg carry the change out.
 * When keep_to_itself fails, nothing has been marked.
 */
#include "addon/sheetimp/definitions.h"

#include <algorithm>
#include <set>

namespace qta::addon {
namespace {

constexpr std::size_t number_digits = 4;
constexpr int highest_number = 9999;
constexpr std::string_view worksheet_kind = "04";

View view_of(const StoredRecord& record) {
  const auto fixed = record.as<ViewRecord>();
  View view{record.offset, fixed.name.trimmed(), fixed.view_no.str()};
  // The list is a row of four-digit numbers without separators: 00010007 gives 0001 and 0007.
  for (std::size_t start = 0; start < record.lists.size(); start += number_digits) {
    view.files.push_back(record.lists.substr(start, number_digits));
  }
  return view;
}

// Views are matched by the offset of their record, so the replaced definition must have been
// looked up in the dictionary as it now stands.
bool goes_with(const View& view, const std::optional<Definition>& replaced) {
  return replaced && replaced->view && replaced->view->offset == view.offset;
}

std::vector<DdRecord> records_of(const NewDefinition& definition, std::string_view file_no,
                                 std::string_view view_no) {
  FileRecord file;
  file.file_no = file_no;
  file.number = "00001";
  file.file_kind = worksheet_kind;
  file.data_row = zero_padded(definition.sheet.data_row, file.data_row.size());
  file.path = definition.path;
  std::vector<DdRecord> records{DdRecord::of(file)};

  for (const auto& [column, name] : definition.columns) {
    FieldRecord field = field_for_column(definition.sheet, column, name);
    field.file_no = file_no;
    records.push_back(DdRecord::of(field, default_trailer));
  }

  ViewRecord view;
  view.name = definition.name;
  view.view_no = view_no;
  view.file_count = "0001";
  records.push_back(DdRecord::of(view, file_no));
  return records;
}

}  // namespace

bool View::lists(std::string_view file_no) const {
  return std::find(files.begin(), files.end(), file_no) != files.end();
}

std::vector<View> Definitions::views(int module) {
  std::vector<View> found;
  for (const StoredRecord& record : dictionary_.ddfetch("V", module)) found.push_back(view_of(record));
  return found;
}

std::optional<Definition> Definitions::with_path(std::string_view path) {
  for (const StoredRecord& record : dictionary_.ddfetch("F", IE_IMPFIND)) {
    const auto file = record.as<FileRecord>();
    if (!equal_ignoring_case(file.path.trimmed(), path)) continue;
    for (const View& view : views(IE_DROPDEF)) {
      // A view that lists further files is not made part of the definition, so dropdef does not
      // mark it.
      if (view.files.size() == 1 && view.lists(file.file_no)) return Definition{file.file_no.str(), view};
    }
    return Definition{file.file_no.str()};
  }
  return std::nullopt;
}

bool Definitions::name_is_taken(std::string_view name, const std::optional<Definition>& replaced) {
  const std::vector<View> all = views(IE_IMPFIND);
  return std::any_of(all.begin(), all.end(), [&](const View& view) {
    // The view about to be replaced does not count, so an import can be repeated under its old
    // name.
    return !goes_with(view, replaced) && equal_ignoring_case(view.name, name);
  });
}

bool Definitions::may_rewrite() {
  // Just a test: the dictionary is reopened whatever the answer, and add and dropdef ask again.
  const bool alone = dictionary_.keep_to_itself();
  dictionary_.reopen();
  return alone;
}

bool Definitions::add(const NewDefinition& definition, const std::optional<Definition>& replaced) {
  // Numbers are picked while the old records are still in the dictionary, which is why those about
  // to go are passed as released.
  const std::string view_no =
      lowest_free_number('V', replaced && replaced->view ? replaced->view->view_no : "");
  const std::vector<DdRecord> records = records_of(definition, file_number_for(replaced), view_no);
  if (!replaced) {
    dictionary_.ddappend(records);
    return true;
  }
  if (!dictionary_.keep_to_itself()) return false;
  log_removal(*replaced);
  reorganiser_.ddreorg(records);
  return true;
}

bool Definitions::dropdef(const Definition& definition) {
  if (!dictionary_.keep_to_itself()) return false;
  log_removal(definition);
  reorganiser_.ddreorg();
  return true;
}

bool Definitions::drop_view(const View& view) {
  if (!dictionary_.keep_to_itself()) return false;
  // Marks by the view number alone, not by the numbers of the files it lists.
  for (const char letter : {'V', 'L', 'P'}) reorganiser_.ddmarkkey(letter, view.view_no);
  reorganiser_.ddreorg();
  return true;
}

void Definitions::log_removal(const Definition& definition) {
  for (const char letter : {'F', 'D', 'K', 'R'}) reorganiser_.ddmarkkey(letter, definition.file_no);
  if (!definition.view) return;
  // Marks this one record by its place, while the P records go by their key.
  reorganiser_.log(definition.view->offset);
  reorganiser_.ddmarkkey('P', definition.view->view_no);
}

std::string Definitions::lowest_free_number(char letter, std::string_view released) {
  std::set<std::string> keys;
  for (const StoredRecord& record : dictionary_.ddfetch({&letter, 1}, IE_DDFIND)) keys.insert(ddkey(record));
  for (int number = 1; number <= highest_number; ++number) {
    std::string digits = zero_padded(number, number_digits);
    // With 0001, 0002 and 0004 in use the answer is 0003, or 0002 if that one is released. When no
    // number up to 9999 is free, the loop runs out into the internal error.
    if (digits == released || !keys.contains(ddkey(letter, digits))) return digits;
  }
  interror(IE_DDFIND, RC_NOTFOUND);
}

// A file that other views list keeps its number, or they would be left pointing at nothing.
std::string Definitions::file_number_for(const std::optional<Definition>& replaced) {
  if (!replaced) return lowest_free_number('F', "");
  for (const View& view : views(IE_IMPFIND)) {
    if (!goes_with(view, replaced) && view.lists(replaced->file_no)) return replaced->file_no;
  }
  // A file that no other view lists may move, for example from 0005 to 0002 if that is the lowest
  // free number.
  return lowest_free_number('F', replaced->file_no);
}

}  // namespace qta::addon
