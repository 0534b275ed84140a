#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "driver/service_results.h"
#include "records/driver_anchor.h"
#include "records/printer_setup.h"
#include "screen/form_variable.h"
#include "screen/results.h"
#include "support/day_number.h"

namespace qta {

// The driver's 52 services, which a running program finds in Station::vectors.driver. The number behind
// each is its slot. While one of them uses a disk, critical errors are put to the user on the bottom row.
class DriverServices : public DriverAnchor {
 public:
  // The programs' title window. It and the form base window stay open from one program to the next;
  // every other mark-up window is closed when its program ends.
  static constexpr int title_window = 6;

  // ---- From program to program

  // Replaces the rest of the command list with this ';'-separated one. An empty list ends the driver.
  virtual int dsv_setnext(std::string_view command_list) = 0;  // 21
  virtual int dsv_putvalue(std::string_view value) = 0;        // 22
  // `value` must have the length that was put. While the buffer is empty it gets two bytes only: the free
  // memory in kilobytes.
  virtual int dsv_getvalue(std::span<char> value) = 0;  // 23
  // Both copy as many bytes as the text has, but never more than the variable has.
  virtual void dsv_strtomem(std::string_view text, std::span<char> variable) = 0;  // 24
  virtual void dsv_memtostr(std::string_view variable, std::span<char> text) = 0;  // 25
  // Runs `work` and answers 0, or -1 when it was left through dsv_unwind.
  virtual int dsv_mark(const std::function<void()>& work) = 0;  // 26
  // Unwinds to the innermost dsv_mark; does nothing outside one.
  virtual void dsv_unwind() = 0;  // 27

  // ---- Screens; screen/screen.h tells more

  // Only check_path changes the text, and only open_list takes items.
  virtual int dsv_markup(MarkupOperation operation, std::string& text,
                         const std::vector<std::string>& items) = 0;  // 0
  int dsv_markup(MarkupOperation operation, std::string_view text = "") {
    std::string copy(text);
    return dsv_markup(operation, copy, {});
  }
  virtual FormResult dsv_form(std::string_view text, const FormVariables& variables) = 0;  // 1
  // With `check_count` false, spare variables are passed over.
  virtual FormResult dsv_formkeys(FormPlace& place, std::string_view text, const FormVariables& variables,
                                  bool check_count) = 0;          // 28
  virtual void dsv_formvars(const FormVariables& variables) = 0;  // 32
  virtual void dsv_formclose() = 0;                               // 3
  virtual void dsv_lookupkey() = 0;                               // 9
  virtual void dsv_menukey() = 0;                                 // 19
  virtual void dsv_startfield(int field) = 0;                     // 10
  virtual void dsv_formflag() = 0;                                // 16, has no effect
  virtual int dsv_fkeylabels(std::string_view labels) = 0;        // 29
  // Without a file name `code` is the text. The window stays open.
  virtual int dsv_message(std::string_view definition, std::string_view file_name,
                          std::string_view code) = 0;        // 30
  virtual int dsv_syserror(int error_number, int kind) = 0;  // 15, in window 10

  // How many rows of its window the last message took.
  virtual int message_rows() const = 0;
  virtual bool window_is_open(int number) const = 0;
  // Puts the screen in the state in which a program finds it: for an error trap that resumes at a menu.
  virtual void close_program_windows() = 0;
  // Opens the form base window afresh, empty and on top, in the colours that are now in force.
  virtual void reopen_base_window() = 0;

  // ---- Dates and numbers, in the station's date order

  virtual DayNumber dsv_datecvt(std::string_view text) = 0;  // 2
  virtual std::string dsv_datecvt(DayNumber day) = 0;        // 2
  virtual DayNumber dsv_today() = 0;                         // 45
  // Does nothing unless the number is 0 to 99 and the text two characters long.
  virtual void dsv_twodigits(int number, std::span<char> text) = 0;  // 4

  // ---- Files and directories. Plain answers are 0, a DOS error or a file_result.

  virtual int dsv_delete(std::string_view name) = 0;  // 5
  virtual int dsv_exists(std::string_view name) = 0;  // 6, takes wildcards and finds directories too
  virtual FreeSpace dsv_diskfree(int drive) = 0;      // 7, 0 is the current drive and 1 is A
  // A file is not copied onto itself: that is access denied.
  virtual int dsv_copyfile(std::string_view source, std::string_view destination) = 0;  // 8
  virtual int dsv_rename(std::string_view old_name, std::string_view new_name) = 0;     // 12
  virtual int dsv_create(std::string_view name) = 0;                                    // 13
  virtual int dsv_makepath(std::string_view path) = 0;                                  // 14
  // `path` is 64 characters long. It gets "C:\QTA" and one blank; the rest stays as it was.
  virtual int dsv_getdir(std::span<char> path) = 0;                    // 17
  virtual int dsv_setdir(std::string_view path) = 0;                   // 18, selects the drive too
  virtual FileSize dsv_filesize(std::string_view name, int unit) = 0;  // 33
  virtual int dsv_drivetype(std::string_view letter) = 0;              // 36, a drive_type
  // A file_pick result. The entry that the user chose is padded into `chosen`.
  virtual int dsv_filepick(const FilePickRequest& request, std::span<char> chosen) = 0;  // 35
  // A list_check result: whether the directory holds the files of groups such as "GL/01,00".
  virtual int dsv_listcheck(std::string_view directory, std::string_view list_file,
                            std::string_view groups) = 0;  // 46

  // ---- Other programs

  // The program's exit code, a utility_result, window_error::cannot_open or a negated DOS error.
  virtual int dsv_runutil(Utility utility, std::string_view tail) = 0;  // 11

  // ---- Printing. A report is dsv_printer, print as often as needed, then end_print_job.

  // Chooses where print() goes: "CON" is the screen, an empty device the entry's port, any other LPT1.
  // Answers 0 or a printer_result; a printer that is not ready brings up the printer-error window.
  virtual int dsv_printer(std::string_view device, const PrinterEntry& entry) = 0;  // 31
  // Lets print() try again after the user gave up.
  virtual void dsv_prnreset() = 0;  // 20
  // Ends printing to the screen. The last page is shown unless `discard_page` is set.
  virtual void dsv_screenend(bool discard_page) = 0;  // 34
  virtual PortAddresses dsv_ports() = 0;              // 43

  // The printer channel, QVPRN. Lines end with carriage return and line feed, pages with form feed.
  [[nodiscard]] virtual PrintStatus print(std::string_view bytes) = 0;
  // Whether the printer can take more. One that cannot brings up the printer-error window.
  [[nodiscard]] virtual bool printer_ready() = 0;
  // Hands the job over: a port's file is closed, its command is run to the end, and the screen is treated
  // as by dsv_screenend(false). `printed` only when all of the job got through.
  [[nodiscard]] virtual PrintStatus end_print_job() = 0;

  // ---- Colour sets. Plain answers are 0, a colour_result or a DOS error.

  virtual int dsv_coloruse(std::string_view name) = 0;   // 44
  virtual int dsv_colorsave(std::string_view name) = 0;  // 47
  // Keeps the table in use as the set's backup, then loads the set.
  virtual int dsv_coloredit(std::string_view name) = 0;                       // 48
  virtual int dsv_colorreset(std::string_view name, ColourReset mode) = 0;    // 49
  virtual int dsv_colorcopy(std::string_view from, std::string_view to) = 0;  // 50
  virtual int dsv_colordel(std::string_view name) = 0;                        // 51
  // Starts editing a work copy of group 1 to 10, which windows show as colour group 99.
  virtual int dsv_colorpick(int group) = 0;   // 37
  virtual void dsv_colorstep(int step) = 0;   // 39, the background
  virtual void dsv_colorstep1(int step) = 0;  // 40, border and title
  virtual void dsv_colorstep2(int step) = 0;  // 41, prompts
  virtual void dsv_colorstep3(int step) = 0;  // 42, input
  virtual int dsv_colordone(bool keep) = 0;   // 38
  // While held, a group that is done and a reset change only the table in use, and the set is written by
  // dsv_colorsave alone: a set-up that stores the set when the user leaves it.
  virtual void dsv_colorhold(bool hold) = 0;
};

}  // namespace qta
