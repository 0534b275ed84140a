// An executable that writes its current directory to the file that its argument names.

#include "platform/endings.h"
#include "platform/program_entry.h"

namespace {

int report_directory(qta::Station& station, const qta::Arguments& arguments) {
  if (arguments.empty()) throw qta::StationExit{6, "No file is named.\n"};
  if (!station.file_sharing_works()) return 1;
  return qta::error_number(qta::write_file(station.files(), arguments[0], *station.files().full_path(".")));
}

}  // namespace

int main(int argc, char** argv) { return qta::run_executable(argc, argv, report_directory, 4); }
