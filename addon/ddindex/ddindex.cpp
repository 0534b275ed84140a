/*
 * Rebuilds a dictionary's index by reading the record file once from front to back and giving each
 * record with its offset to an IndexBuilder, whose finished file then replaces the index. Failures
 * to open or read and internal errors become a message and a return value of 1.
 */
#include "addon/ddindex/ddindex.h"

#include "addon/dictionary/dd_index.h"
#include "addon/dictionary/dictionary.h"
#include "addon/library/file_access.h"
#include "addon/library/options.h"

namespace qta::addon {
namespace {

int fail(Station& station, const std::string& message) {
  station.streams().write_output(message);
  return 1;
}

int rebuild(Station& station, File& records, const std::string& index_name, const std::string& sort_name) {
  FileSystem& files = station.files();
  IndexBuilder builder([&] { return WorkFile::numbered(files, sort_name); }, IE_REBUILD);
  ByteReader reader(records, IE_DDIO);
  try {
    while (const auto record = Read_Dd(reader)) builder.add(*record, record->offset);
  } catch (const ReadFailure& failure) {
    // The builder works inside the same try, so the module number tells a failure in reading the
    // records from one that arose elsewhere.
    if (failure.module != IE_DDIO) throw;
    return fail(station, "\nError in 'Read_Dd': " + std::to_string(failure.code) + "\n");
  }
  if (failed(std::move(builder).finish(files, index_name).replace(index_name)))
    interror(IE_REBUILD, RC_NOCREATE);
  return 0;
}

}  // namespace

int ddindex_main(Station& station, const Arguments& arguments) {
  const std::string name = last_option(arguments, Option::dictionary).value_or(master_dictionary_name);
  const std::string sort_name = last_option(arguments, Option::work_directory).value_or("") + "S0000";
  const auto records = open_shared(station.files(), name, Access::read_write);
  if (!records) return fail(station, "Can't open dictionary file: " + name + "\n\r");
  try {
    return rebuild(station, **records, index_name_of(name), sort_name);
  } catch (const InternalError& error) {
    return fail(station, "\nInternal error: " + std::to_string(error.module) +
                             ", code: " + std::to_string(error.code) + "\n");
  }
}

}  // namespace qta::addon
