/*
 * Finds out from the user where a report goes and tests the answer before a page is written.
 * rt_rptask puts a yes/no question first and hands a yes to rt_rptdest, which asks for the device
 * until one can be used. A disk answer goes on to ask_file_name, which has objection_to_file test
 * each name. Backing out comes back as an empty optional, and common.last_key then tells a step
 * back from leaving altogether.
 */
#include "runtime/report_destination.h"

#include "driver/services.h"
#include "runtime/messages.h"

namespace qta {
namespace {

constexpr int file_name_length = 40;

// Every help file has a text for these codes.
const std::string wanted_field = "<Y{  0*0}000001900>";
const std::string device_field = "<C{  0*0}000001901>";
const std::string file_field = "<C{  0*0}000040902>";

bool is_printer(char device) { return device >= '1' && device <= '4'; }

bool cancels(const Input& input) { return input.key == key::escape || input.leaves(); }

std::string prompt(std::string_view place, const std::string& text, const std::string& field) {
  return std::string(place) + "[ZL]" + text + "[H]" + field;
}

// A report is added to the end of its file, which must therefore not be a program or a data file.
std::string objection_to_file(Runtime& rt, const std::string& name) {
  const std::string unusable = "The report cannot be written to " + name + ".  Choose another file name.";
  if (!rt.files().exists(name)) {
    // A new name is tried by creating the file and removing it again, so that a name the disk
    // refuses shows now and an empty file does not stay behind.
    if (!rt.files().create(name, Creation::must_be_new)) return unusable;
    return failed(rt.files().remove(name)) ? unusable : "";
  }
  // Write access is asked for although only reading follows, so that a file that cannot be written
  // is refused here.
  DosResult<FileHandle> file = rt.files().open(name, {Access::read_write, Sharing::deny_write});
  if (!file) return unusable;
  // Starts as blanks: behind a report of 100 bytes the other 156 then hold no zero, which the test
  // below would take for a sign of other data.
  std::string beginning(256, ' ');
  const DosResult<std::size_t> length = (*file)->read_at(0, beginning);
  if (!length) return unusable;
  if (*length == 0 || (contains(beginning, " PAGE ") && beginning.find('\0') == std::string::npos)) return "";
  return name + " holds something other than reports.  Choose another file name.";
}

// Nothing when the user backs out.
std::optional<std::string> ask_file_name(Runtime& rt, std::string_view place) {
  const CommonBlock& common = rt.common;
  std::string entry = padded(trimmed(common.module_code) + "REPORT.P" + common.company_id, file_name_length);
  while (rt_inputfield(rt, prompt(place, "REPORT FILE NAME: ", file_field), entry).accepted()) {
    const std::string objection = objection_to_file(rt, trimmed(entry));
    if (objection.empty()) return trimmed(entry);
    rt_message(rt, objection);
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReportDestination> rt_rptdest(Runtime& rt, std::string_view place, char default_device) {
  const std::string devices = "SD1234";
  char device = devices.find(default_device) != std::string::npos ? default_device : '1';
  const std::string form = prompt(place, "REPORT TO (S)CREEN, (D)ISK OR PRINTER (1-4): ", device_field);
  for (;;) {
    const Input input = rt_inputfield(rt, form, device, devices);
    if (cancels(input)) return std::nullopt;
    if (!input.accepted()) continue;

    if (device == ReportDestination::disk) {
      if (std::optional<std::string> name = ask_file_name(rt, place)) return ReportDestination{device, *name};
      // The file name was the last input. F10 or Shift-F10 there leaves everything, while another
      // exit key such as Esc returns to the device question.
      if (Input{rt.common.last_key}.leaves()) return std::nullopt;
    } else if (is_printer(device) && !rt.common.printer_table.at(device - '1').in_use()) {
      rt_message(rt, std::string("Printer number ") + device + " is not set up.");
    } else {
      return ReportDestination{device};
    }
  }
}

PortAddresses rt_ports(Runtime& rt) { return rt.driver().dsv_ports(); }

ReportChoice rt_rptask(Runtime& rt, std::string_view place, char default_device) {
  for (;;) {
    const Answer wanted = rt_inputyn(rt, prompt(place, "PRINT A CONTROL REPORT (Y/N): ", wanted_field), true);
    if (cancels(wanted)) return {.cancelled = true};
    if (wanted.no()) return {};
    if (wanted.yes()) {
      const std::optional<ReportDestination> destination = rt_rptdest(rt, place, default_device);
      // Cancelled is set exactly when the destination is empty; after a plain no it stays false,
      // which lets the caller tell the two apart.
      return {!destination, destination};
    }
  }
}

}  // namespace qta
