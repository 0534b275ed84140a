/*
 * Proposes a data directory for a module, then checks the path the user settled on and makes the
 * directory if they agree.
 */
#include "apps/common/data_directory.h"

#include "runtime/disks.h"
#include "runtime/messages.h"

namespace qta {

std::string default_data_path(std::string program_directory, std::string_view company_id, Module module) {
  if (!program_directory.empty() && !program_directory.ends_with('\\')) program_directory += '\\';
  return program_directory.append(company_id) + code_of(module) + "DATA\\";
}

DataDirectory prepare_data_directory(Runtime& rt, std::string& path) {
  std::string checked = path;
  const int state = rt_checkpath(rt, checked);
  // The limit applies to the path as rt_checkpath returned it: 30 characters pass, 31 do not. An
  // invalid path leaves the caller's text as typed, since the assignment comes after this test.
  if (state == path_check::invalid || checked.size() > data_path_length) return DataDirectory::invalid;
  path = checked;
  if (state == path_check::present) return DataDirectory::ready;

  if (!ask(rt, "Path " + path + " Not Found", "03KH]Do you want to create it (Y/N):<Y003501903>", false)
           .yes()) {
    return DataDirectory::declined;
  }
  return rt_makedir(rt, path) == service_ok ? DataDirectory::ready : DataDirectory::not_created;
}

}  // namespace qta
