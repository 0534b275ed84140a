/*
 * Handles whole files, directories and drives by passing each request to the driver and handing
 * its result code back. A few routines adapt the request or the answer first, and a keyed file is
 * deleted as a pair. Only the current directory has no code to return, so a failure there is
 * thrown.
 */
#include "runtime/disks.h"

#include "driver/services.h"
#include "runtime/file_table.h"

namespace qta {

bool rt_exists(Runtime& rt, std::string_view name) { return rt.driver().dsv_exists(name) == service_ok; }

int rt_kill(Runtime& rt, std::string_view name) {
  const int result = rt.driver().dsv_delete(name);
  return result == error_number(DosError::file_not_found) ? service_ok : result;
}

int kill_keyed_file(Runtime& rt, const std::string& data_file_name) {
  const int result = rt_kill(rt, data_file_name);
  // A missing data file counts as deleted, so a stray index still goes. Any other failure leaves
  // the index in place.
  return result != service_ok ? result : rt_kill(rt, index_name_of(data_file_name));
}

int rt_copyfile(Runtime& rt, std::string_view source, std::string_view destination) {
  return rt.driver().dsv_copyfile(source, destination);
}

int rt_makedir(Runtime& rt, std::string_view path) {
  if (path.ends_with('\\')) path.remove_suffix(1);
  return rt.driver().dsv_makepath(path);
}

std::string rt_curpath(Runtime& rt) {
  Text<64> path;
  const int result = rt.driver().dsv_getdir(path.span());
  if (result != service_ok) throw RuntimeError(result, "Cannot find the current directory");
  return path.trimmed();
}

int rt_checkpath(Runtime& rt, std::string& path) {
  std::string checked = trimmed(path) + " ";  // room for the '\'
  const int result = rt.driver().dsv_markup(MarkupOperation::check_path, checked, {});
  // An invalid path stays exactly as the caller gave it.
  if (result != path_check::invalid) path = trimmed(checked);
  return result;
}

FreeSpace rt_diskfree(Runtime& rt, std::string_view path) {
  const bool names_drive = path.size() >= 2 && is_letter(path[0]) && path[1] == ':';
  // Drives count from 1, so "c:\QTA" gives 3. A path without a drive letter gives 0, the current
  // drive.
  return rt.driver().dsv_diskfree(names_drive ? capital(path[0]) - 'A' + 1 : 0);
}

FileSize rt_filesize(Runtime& rt, std::string_view name, int unit) {
  return rt.driver().dsv_filesize(name, unit);
}

int rt_drivetype(Runtime& rt, char letter) { return rt.driver().dsv_drivetype(std::string(1, letter)); }

int rt_checklist(Runtime& rt, std::string_view directory, std::string_view list_file,
                 std::string_view group_text) {
  return rt.driver().dsv_listcheck(directory, list_file, group_text);
}

int rt_checkdir(Runtime& rt, std::string_view command_text) {
  return rt.driver().dsv_runutil(Utility::move, command_text);
}

}  // namespace qta
