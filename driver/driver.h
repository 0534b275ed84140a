/*
 * Ties the parts of the driver together behind the one interface that programs call. Many services
 * are handed straight to the screen, printer or colour member; the others are defined out of line.
 * State in the members lasts from one program to the next, while windows and an open colour edit
 * are cleared away when a program ends. The station's vectors point here only from begin_program
 * to end_program, and ProgramScope pairs those two. The members are built from one another, so the
 * order in which they are declared matters.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "driver/colour_sets.h"
#include "driver/external_programs.h"
#include "driver/printer_channel.h"
#include "driver/services.h"
#include "screen/screen.h"
#include "support/critical_error_prompt.h"

namespace qta {

// The services and all that they remember from program to program. Only the command loop and
// InstalledDriver know this class; programs see DriverServices.
class Driver final : public DriverServices {
 public:
  static constexpr std::string_view usual_file_name = "R7.RTM";

  // `own_file` lies in the current directory.
  explicit Driver(Station& station, std::string_view own_file = usual_file_name);

  // The services can be reached through the station's vectors only between these two.
  void begin_program();
  // Must follow each begin_program before the next one: a second begin in a row would save this
  // driver as its own predecessor, and the former vectors would be lost.
  void end_program();
  // The command list that the last program named.
  std::optional<std::string> take_next_command() { return std::exchange(next_command_, std::nullopt); }

  // Ends the program also when an exception leaves it, so the vectors are put back on that way
  // too. The destructor is noexcept by default, so an exception that escapes end_program ends the
  // whole process.
  class ProgramScope {
   public:
    explicit ProgramScope(Driver& driver) : driver_(driver) { driver_.begin_program(); }
    ~ProgramScope() { driver_.end_program(); }
    ProgramScope(const ProgramScope&) = delete;
    ProgramScope& operator=(const ProgramScope&) = delete;

   private:
    Driver& driver_;
  };

  const ValueBuffer& value_buffer() const override { return value_buffer_; }
  // The table without the work copy: a group that is being edited shows its new colours here only
  // once it is finished and kept.
  const ColourTable& colour_table() const override { return colours_.table(); }

  int dsv_setnext(std::string_view command_list) override;
  int dsv_putvalue(std::string_view value) override;
  int dsv_getvalue(std::span<char> value) override;
  void dsv_strtomem(std::string_view text, std::span<char> variable) override;
  void dsv_memtostr(std::string_view variable, std::span<char> text) override;
  // Returns -1 when dsv_unwind cut the work short and service_ok when it ran to its end. Other
  // exceptions go on to the caller. Marks may be nested.
  int dsv_mark(const std::function<void()>& work) override;
  void dsv_unwind() override;

  using DriverServices::dsv_markup;
  int dsv_markup(MarkupOperation operation, std::string& text,
                 const std::vector<std::string>& items) override;
  FormResult dsv_form(std::string_view text, const FormVariables& variables) override;
  FormResult dsv_formkeys(FormPlace& place, std::string_view text, const FormVariables& variables,
                          bool check_count) override;
  void dsv_formvars(const FormVariables& variables) override { screen_.formvars(variables); }
  // Takes a page that is being printed to the screen away first, unlike the key and field services
  // around it, which go to the screen directly.
  void dsv_formclose() override { uncovered_screen().formclose(); }
  void dsv_lookupkey() override { screen_.lookupkey(); }
  void dsv_menukey() override { screen_.menukey(); }
  void dsv_startfield(int field) override { screen_.startfield(field); }
  void dsv_formflag() override {}
  int dsv_fkeylabels(std::string_view labels) override { return screen_.fkeylabels(labels); }
  int dsv_message(std::string_view definition, std::string_view file_name, std::string_view code) override;
  int dsv_syserror(int error_number, int kind) override;
  int message_rows() const override { return screen_.message_rows(); }
  bool window_is_open(int number) const override { return screen_.window_is_open(number); }
  // Also abandons an open colour edit. Runs at the end of each program, and earlier when an
  // untrapped error is about to be shown, so it must bear being called twice in a row.
  void close_program_windows() override;
  void reopen_base_window() override { uncovered_screen().reopen_base_window(); }

  DayNumber dsv_datecvt(std::string_view text) override;
  std::string dsv_datecvt(DayNumber day) override;
  DayNumber dsv_today() override;
  void dsv_twodigits(int number, std::span<char> text) override;

  int dsv_delete(std::string_view name) override;
  int dsv_exists(std::string_view name) override;
  FreeSpace dsv_diskfree(int drive) override;
  int dsv_copyfile(std::string_view source, std::string_view destination) override;
  int dsv_rename(std::string_view old_name, std::string_view new_name) override;
  int dsv_create(std::string_view name) override;
  int dsv_makepath(std::string_view path) override;
  int dsv_getdir(std::span<char> path) override;
  int dsv_setdir(std::string_view path) override;
  FileSize dsv_filesize(std::string_view name, int unit) override;
  int dsv_drivetype(std::string_view letter) override;
  int dsv_filepick(const FilePickRequest& request, std::span<char> chosen) override;
  int dsv_listcheck(std::string_view directory, std::string_view list_file, std::string_view groups) override;

  int dsv_runutil(Utility utility, std::string_view tail) override;

  int dsv_printer(std::string_view device, const PrinterEntry& entry) override;
  void dsv_prnreset() override { printer_.reset(); }
  void dsv_screenend(bool discard_page) override { printer_.end_screen(discard_page); }
  PortAddresses dsv_ports() override { return driver::port_addresses(station_.ports()); }
  PrintStatus print(std::string_view bytes) override { return printer_.print(bytes); }
  bool printer_ready() override { return printer_.ready(); }
  PrintStatus end_print_job() override { return printer_.end_job(); }

  int dsv_coloruse(std::string_view name) override;
  int dsv_colorsave(std::string_view name) override;
  int dsv_coloredit(std::string_view name) override;
  int dsv_colorreset(std::string_view name, ColourReset mode) override;
  int dsv_colorcopy(std::string_view from, std::string_view to) override;
  int dsv_colordel(std::string_view name) override;
  int dsv_colorpick(int group) override { return colours_.pick_group(group); }
  // The four step services differ only in the words of the group that they move. A negative step
  // goes backwards: -1 from background 0 gives 7. Without a picked group they do nothing.
  void dsv_colorstep(int step) override { colours_.step(driver::ColourStep::background, step); }
  void dsv_colorstep1(int step) override { colours_.step(driver::ColourStep::border, step); }
  void dsv_colorstep2(int step) override { colours_.step(driver::ColourStep::prompts, step); }
  void dsv_colorstep3(int step) override { colours_.step(driver::ColourStep::input, step); }
  int dsv_colordone(bool keep) override;
  // Ending the hold writes nothing by itself: a group kept meanwhile is in the table, and reaches
  // the file with the next write of the set.
  void dsv_colorhold(bool hold) override { colours_.hold_writes(hold); }

 private:
  ScreenHooks screen_hooks();
  // The screen for drawing on, with a page that is being printed to it out of the way.
  Screen& uncovered_screen();
  // Held for the length of a service that may use a disk.
  [[nodiscard]] CriticalErrorPrompt disk_prompt();

  // Held by reference, so the station must outlive the driver.
  Station& station_;
  // Belongs to the driver and not to a program, so a value that one program puts can be read by a
  // later one.
  ValueBuffer value_buffer_;
  // Empty when no list was named, which differs from a named list without text. Taking it clears
  // it, so a list is used once.
  std::optional<std::string> next_command_;
  // How many dsv_mark calls are running now; at 0, dsv_unwind has nowhere to go.
  int open_marks_ = 0;
  // What the vectors held before begin_program, null included, for end_program to put back.
  DriverServices* previous_services_ = nullptr;
  DriverAnchor* previous_anchor_ = nullptr;
  // Must stay declared before screen_, whose constructor takes a reference to the window colours
  // in here; members are built in the order of declaration.
  driver::ColourSets colours_;
  Screen screen_;
  driver::PrinterChannel printer_;
  // Built last because it takes the screen, although the screen's shell hook leads back to it.
  driver::ExternalPrograms external_programs_;
};

}  // namespace qta
