// The entries that hand a service to its worker, with the critical-error prompt in force.

#include "driver/driver.h"
#include "driver/file_picker.h"
#include "driver/file_services.h"

namespace qta {
namespace {

constexpr int data_entry_colour_group = 1;

}  // namespace

int Driver::dsv_markup(MarkupOperation operation, std::string& text, const std::vector<std::string>& items) {
  const auto prompt = disk_prompt();
  return uncovered_screen().markup(static_cast<int>(operation), text, items);
}

FormResult Driver::dsv_form(std::string_view text, const FormVariables& variables) {
  const auto prompt = disk_prompt();
  return uncovered_screen().form(text, variables);
}

FormResult Driver::dsv_formkeys(FormPlace& place, std::string_view text, const FormVariables& variables,
                                bool check_count) {
  const auto prompt = disk_prompt();
  return uncovered_screen().formkeys(place, text, variables, check_count);
}

int Driver::dsv_message(std::string_view definition, std::string_view file_name, std::string_view code) {
  const auto prompt = disk_prompt();
  return uncovered_screen().message(definition, file_name, code);
}

int Driver::dsv_syserror(int error_number, int kind) {
  return uncovered_screen().syserror(error_number, kind);
}

int Driver::dsv_delete(std::string_view name) {
  const auto prompt = disk_prompt();
  return driver::delete_file(station_.files(), name);
}

int Driver::dsv_exists(std::string_view name) {
  const auto prompt = disk_prompt();
  return driver::find_name(station_.files(), name);
}

FreeSpace Driver::dsv_diskfree(int drive) {
  const auto prompt = disk_prompt();
  return driver::free_space(station_.files(), drive);
}

int Driver::dsv_copyfile(std::string_view source, std::string_view destination) {
  const auto prompt = disk_prompt();
  return driver::copy_file(station_.files(), source, destination);
}

int Driver::dsv_rename(std::string_view old_name, std::string_view new_name) {
  const auto prompt = disk_prompt();
  return driver::rename_file(station_.files(), old_name, new_name);
}

int Driver::dsv_create(std::string_view name) {
  const auto prompt = disk_prompt();
  return driver::create_file(station_.files(), name);
}

int Driver::dsv_makepath(std::string_view path) {
  const auto prompt = disk_prompt();
  return driver::make_path(station_.files(), path);
}

int Driver::dsv_getdir(std::span<char> path) {
  const auto prompt = disk_prompt();
  return driver::get_directory(station_.files(), path);
}

int Driver::dsv_setdir(std::string_view path) {
  const auto prompt = disk_prompt();
  return driver::set_directory(station_.files(), path);
}

FileSize Driver::dsv_filesize(std::string_view name, int unit) {
  const auto prompt = disk_prompt();
  return driver::file_size(station_.files(), name, unit);
}

int Driver::dsv_filepick(const FilePickRequest& request, std::span<char> chosen) {
  const auto prompt = disk_prompt();
  return driver::pick_file(station_.files(), uncovered_screen(), request, chosen);
}

int Driver::dsv_listcheck(std::string_view directory, std::string_view list_file, std::string_view groups) {
  const auto prompt = disk_prompt();
  return driver::check_listed_files(station_.files(), directory, list_file, groups);
}

int Driver::dsv_drivetype(std::string_view letter) { return driver::type_of_drive(station_.files(), letter); }

int Driver::dsv_runutil(Utility utility, std::string_view tail) {
  const auto prompt = disk_prompt();
  printer_.give_screen_back();
  return external_programs_.run_utility(utility, tail);
}

int Driver::dsv_printer(std::string_view device, const PrinterEntry& entry) {
  return printer_.select(device, entry);
}

int Driver::dsv_coloruse(std::string_view name) {
  const auto prompt = disk_prompt();
  return colours_.use(name);
}

int Driver::dsv_colorsave(std::string_view name) {
  const auto prompt = disk_prompt();
  return colours_.save(name);
}

int Driver::dsv_coloredit(std::string_view name) {
  const auto prompt = disk_prompt();
  return colours_.edit(name);
}

int Driver::dsv_colorreset(std::string_view name, ColourReset mode) {
  const auto prompt = disk_prompt();
  return colours_.reset(name, mode);
}

int Driver::dsv_colorcopy(std::string_view from, std::string_view to) {
  const auto prompt = disk_prompt();
  return colours_.copy(from, to);
}

int Driver::dsv_colordel(std::string_view name) {
  const auto prompt = disk_prompt();
  return colours_.remove(name);
}

int Driver::dsv_colordone(bool keep) {
  const auto prompt = disk_prompt();
  const bool changes_forms = keep && colours_.picked_group() == data_entry_colour_group;
  const int result = colours_.finish_group(keep);
  if (changes_forms) uncovered_screen().reopen_base_window();
  return result;
}

}  // namespace qta
