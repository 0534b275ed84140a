#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/common/program_switch.h"
#include "records/add_ons.h"
#include "runtime/report_destination.h"
#include "runtime/table.h"

// How an import program starts, opens its files and ends.

namespace qta::imports {

using Step = std::function<void(Runtime&)>;

// The usual EXITIMPORT.
[[noreturn]] void return_to_selector(Runtime& rt);

// Runs the body under the error trap and then EXITIMPORT, which names the next program. The body may end
// early through abandon_item.
int run_import(Station& station, const Step& body, const Step& EXITIMPORT = return_to_selector);

// Takes the "Opening ..." line off the screen, which would show beside the message, and ends the import.
[[noreturn]] void abandon_opening(Runtime& rt, const Message& message);

// Opens files, and ends the import with the program's own words when one cannot be opened.
class FileOpener {
 public:
  using Wording = std::function<Message(const OpenFailure&)>;

  FileOpener(Runtime& rt, Wording wording) : rt_(rt), wording_(std::move(wording)) {}
  // With the words that most imports use.
  FileOpener(Runtime& rt, Module module);

  void open(const std::vector<FileEntry>& files) const;

  // Of the additional module that the selector handed over.
  std::string add_on_name() const;
  // Reads the single-user or the multi-user company file, whichever the data belongs to, into `company_rec`.
  const CompanyRecord& company(const std::string& description) const;

  // Opens a module's options file alone and reads its record.
  template <class Record>
  Row<Record> options(const Table<Record>& file, Module module, const std::string& when_missing) const {
    open({file});
    const std::optional<Row<Record>> record = file.find(code_of(module));
    if (!record) abandon_opening(rt_, when_missing);
    return *record;
  }

 private:
  Runtime& rt_;
  Wording wording_;
};

template <class Record>
std::optional<Record> first_record(const Table<Record>& file) {
  return file.fetch(file.rt_keyread(ReadMode::first));
}

bool is_single_user(const Runtime& rt);

std::optional<ImportParamRecord> parameters_of(const std::vector<ImportParamRecord>& records,
                                               std::string_view addon_code, std::string_view module_code);

// Ends the import when the user cancels.
ReportDestination ask_destination(Runtime& rt, char default_device);
void show_processing(Runtime& rt, const std::string& add_on_name);

inline std::string report_title(const std::string& add_on_name) {
  return "Import Data From " + add_on_name + " -- Control Report";
}

}  // namespace qta::imports
