#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/dictionary/reorganiser.h"
#include "addon/sheetimp/columns.h"

namespace qta::addon {

// File and view numbers are handled as the four digits that the records hold.
struct View {
  std::uint32_t offset = 0;
  std::string name;
  std::string view_no;
  std::vector<std::string> files;

  bool lists(std::string_view file_no) const;
};

// A worksheet as the dictionary knows it: a file record, its fields, and a view of that file alone.
struct Definition {
  std::string file_no;
  std::optional<View> view;
};

struct NewDefinition {
  std::string path;
  WorksheetHead sheet;
  ColumnNames columns;
  std::string name;
};

// The worksheet dictionary, seen as definitions. Each change is made whole or not at all. One that
// rewrites the dictionary is made only while no other program has it open: otherwise it is refused
// before anything is done, and the call returns false.
class Definitions {
 public:
  Definitions(Dictionary& dictionary, Reorganiser& reorganiser)
      : dictionary_(dictionary), reorganiser_(reorganiser) {}

  const std::string& dictionary_name() const { return dictionary_.record_name(); }
  // `module` is code 1 of the internal error for an unreadable index.
  std::vector<View> views(int module);
  std::optional<Definition> with_path(std::string_view path);
  // The name of a definition that is about to be replaced is free.
  bool name_is_taken(std::string_view name, const std::optional<Definition>& replaced);

  // Whether a change that rewrites the dictionary could be made now.
  bool may_rewrite();
  [[nodiscard]] bool add(const NewDefinition& definition, const std::optional<Definition>& replaced);
  [[nodiscard]] bool dropdef(const Definition& definition);
  // Removes a view with its procedures and leaves its files defined.
  [[nodiscard]] bool drop_view(const View& view);

 private:
  void log_removal(const Definition& definition);
  std::string lowest_free_number(char letter, std::string_view released);
  std::string file_number_for(const std::optional<Definition>& replaced);

  Dictionary& dictionary_;
  Reorganiser& reorganiser_;
};

}  // namespace qta::addon
