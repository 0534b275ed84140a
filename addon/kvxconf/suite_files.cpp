/*
 * Reads the suite's keyed files for two purposes: to check a terminal ID against TERMID, and to
 * fetch a terminal's printers from SYSCOMP. Both look up a key in the index file and get a
 * position in the data file, which only the printer lookup goes on to read. The codes of a chosen
 * printer are then turned into the hexadecimal text that the configuration file holds.
 */
#include "addon/kvxconf/suite_files.h"

#include "addon/library/file_access.h"
#include "addon/library/internal_error.h"
#include "engine/engine.h"

namespace qta::addon {
namespace {

// One keyed file is a pair under one name: TERMID is TERMID.D@@ for the records and TERMID.K@@ for
// the index.
class KeyedReader {
 public:
  KeyedReader(Station& station, const std::string& name)
      : files_(station.files()), engine_(station.files(), station.clock()) {
    if (engine_.kfinit(buffers, file_slots, node_pages) != KE_OK) interror(IE_TERMCHECK, RC_SHORTREAD);
    open(data_file, name + ".D@@");
    open(index_file, name + ".K@@");
  }

  // The first record whose key is not less than this one; that key is left in `found`.
  FilePosition seek(std::string_view key, std::string& found) {
    // Position 0 means that no key is at or after the one asked for. Otherwise the key may be a
    // later one, so a caller that needs a match has to compare `found`.
    const FilePosition position = engine_.kfkeyge(index_file, key, found);
    if (position == 0) interror(IE_TERMCHECK, RC_SHORTREAD);
    return position;
  }

  template <DiskRecord Record>
  Record read(FilePosition position) {
    Record record;
    // The length is compared first because the bytes go straight into the record's memory, whose
    // layout must be that of the file.
    if (engine_.known_header(data_file).record_length != sizeof record ||
        engine_.kfreadrec(data_file, position, writable_bytes_of(record)) != KE_OK) {
      interror(IE_TERMCHECK, RC_SHORTREAD);
    }
    return record;
  }

 private:
  static constexpr int buffers = 3, file_slots = 30, node_pages = 4;
  static constexpr int data_file = 0, index_file = 1;

  void open(int file, const std::string& name) {
    constexpr int mode = open_mode::shared | open_mode::permanent | open_mode::read_only;
    if (engine_.kfopen(file, name, mode) == KE_OK) return;
    // The engine keeps no DOS error. A file that does open is not a sound keyed file.
    const auto plain = open_shared(files_, name, Access::read);
    // If a plain open succeeds, the engine refused the contents, which is reported as a bad
    // format. Otherwise the plain open supplies the DOS error.
    throw FileProblem{name, plain ? DosError::bad_format : plain.error()};
  }

  FileSystem& files_;
  KeyedFileEngine engine_;
};

// The field is two digits wider than the code, and ends in zeros.
template <std::size_t Width>
std::string hexadecimal(const PrinterCode<Width>& code) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string text;
  // The high half of a byte comes first: the bytes 1B 0F give "1B0F", and with the end "1B0F00".
  for (const unsigned char byte : code.bytes) text += {digits[byte / 16], digits[byte % 16]};
  return text + "00";
}

}  // namespace

void check_terminal_id(Station& station, const std::string& terminal_id) {
  std::string found;
  try {
    // A file that does not open ends in the same internal error as an unknown ID, so no
    // FileProblem leaves this function.
    KeyedReader(station, "TERMID").seek(terminal_id, found);
  } catch (const FileProblem&) {
    interror(IE_TERMCHECK, RC_SHORTREAD);
  }
  // "T1" passes if the key found is "T10", but not if it is "T2". Only the key is put in capitals
  // here, so the ID must already be.
  if (!capitals(found).starts_with(terminal_id)) interror(IE_TERMCHECK, RC_SHORTREAD);
}

std::vector<PrinterEntry> terminal_printers(Station& station, const std::string& terminal_id) {
  KeyedReader reader(station, "SYSCOMP");
  std::string found;
  // Without a terminal ID the search is for the key "CO".
  const auto setup = reader.read<PrinterSetup>(reader.seek(terminal_id.empty() ? "CO" : terminal_id, found));
  std::vector<PrinterEntry> printers;
  for (const PrinterEntry& printer : setup.printers) {
    if (printer.in_use()) printers.push_back(printer);
  }
  return printers;
}

void copy_printer_codes(const PrinterEntry& printer, QueryConfig& config) {
  config.expand_code = hexadecimal(printer.expand_code);
  config.compress_code = hexadecimal(printer.compress_code);
  config.setup_code = hexadecimal(printer.setup_code);
  config.printer_port = printer.printer_port;
}

}  // namespace qta::addon
