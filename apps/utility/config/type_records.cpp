/*
 * Creates, copies and deletes the records that hang on a configuration type: its own record, its
 * printer set-up, its module printers and its colours. Additions go through one helper that
 * writes, flushes and reports a failure, so callers need only pass the false answer on. A copy is
 * made by reading the source's records, putting the new type in them and adding them again.
 */
#include "apps/utility/config/type_records.h"

#include "apps/utility/refusal.h"
#include "runtime/colours.h"
#include "runtime/messages.h"

namespace qta::config {
namespace {

template <class Record>
bool add(const Table<Record>& table, const Record& record, const std::string& failure) {
  // The flush is part of the attempt, so a record counts as added only when that has worked too.
  return attempt(table.runtime(), failure, [&] {
    table.add(record);
    table.sync();
  });
}

bool copy_printers(const Table<PrinterSetup>& setups, const std::string& source, const std::string& type) {
  const std::string subject = " System Printer record for Configuration Type ";
  // Tells two failures apart: an error while reading gives one message, and a read that finds
  // nothing leaves this empty and gives the other.
  std::optional<PrinterSetup> setup;
  if (!attempt(setups.runtime(), "Error reading" + subject + source, [&] { setup = setups.find(source); }))
    return false;
  if (!setup) return refuse(setups.runtime(), "Cannot find" + subject + source);
  setup->config_type = type;
  return add(setups, *setup, "Error adding" + subject + type);
}

bool copy_module_printers(const Table<ModulePrinterRecord>& table, const std::string& source,
                          const std::string& type) {
  const std::string subject = " Module Printer record for Configuration Type ";
  std::vector<ModulePrinterRecord> records;
  const auto read = [&] {
    // The source's records are gathered before the first copy is added, so the scan does not run
    // over an index that is growing.
    for (const ModulePrinterRecord& record : table.scan(1, source)) records.push_back(record);
  };
  if (!attempt(table.runtime(), "Error reading" + subject + source, read)) return false;
  if (records.empty()) return refuse(table.runtime(), "Cannot find" + subject + source);
  for (ModulePrinterRecord& record : records) {
    record.config_type = type;
    if (!add(table, record, "Error adding" + subject + type + " ,Module " + record.module_code.str()))
      return false;
  }
  return true;
}

template <class Record>
void remove_all(const Table<Record>& table, const std::string& type) {
  for (const Row<Record>& row : table.scan(1, type)) table.remove(row);
}

}  // namespace

bool DEFAULTPRINTERS(const ConfigFiles& files, const std::string& type) {
  return add(files.printer_setups, default_printer_setup(type), "Error writing printer record");
}

bool DEFAULTMODPTRS(const ConfigFiles& files, const std::string& type) {
  // One record for each printing module. The first failure ends the loop, so the user sees one
  // message and not one for each module left.
  for (Module module : printing_modules) {
    const ModulePrinterRecord record = default_module_printers(type, module);
    if (!add(files.module_printers, record, "Error creating printer record for " + record.key()))
      return false;
  }
  return true;
}

bool COPYCFGTYPE(const ConfigFiles& files, const std::string& source, const std::string& type) {
  Runtime& rt = files.types.runtime();
  // The order counts: each step runs only if the one before it succeeded, and the first that fails
  // has already told the user why.
  return colours_written(rt, rt_colorcopy(rt, source, type)) &&
         copy_printers(files.printer_setups, source, type) &&
         copy_module_printers(files.module_printers, source, type);
}

bool add_type_record(const ConfigFiles& files, const ConfigTypeRecord& record) {
  return add(files.types, record, "Error creating Configuration Type record - configuration not added.");
}

void DELETECFGTYPE(const ConfigFiles& files, const std::string& type) {
  // Each file is scanned for the type, so one that holds nothing of it is simply passed over. That
  // lets this be used on a type with only some of its records.
  remove_all(files.types, type);
  remove_all(files.printer_setups, type);
  remove_all(files.module_printers, type);
  rt_colordel(files.types.runtime(), type);
}

// Results up to service_ok count as success. Of those above it, only "file not found" is let
// through; the rest give a message and false.
bool colours_written(Runtime& rt, int result) {
  // A type may well have no colours of its own to copy.
  if (result <= service_ok || result == error_number(DosError::file_not_found)) return true;
  rt_message(rt, coded(45));
  return false;
}

}  // namespace qta::config
