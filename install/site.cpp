/*
 * Gives the installation steps their access to files: sources are read from the host, while
 * results go through the station's own file server. Failures are turned into exceptions here, so
 * callers need no checks.
 */
#include "install/site.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/host/posix.h"

namespace qta::install {

std::string read_host_file(const std::string& path) {
  std::optional<std::string> content = host::read_whole_file(path);
  if (!content) throw std::runtime_error("Cannot read " + path);
  return std::move(*content);
}

std::string Site::source_text(const std::string& source) const {
  return read_host_file(source_directory + "/" + source);
}

TextTables Site::tables(const std::string& source) const { return {source_text(source), source, year}; }

void Site::write_file(const std::string& name, std::string_view content) const {
  require(qta::write_file(rt.files(), name, content), "write " + name);
}

std::string Site::data_path(std::string_view company_id, Module module) const {
  const std::string name = std::string(company_id) + code_of(options_owner(module)) + "DATA";
  if (!rt.files().exists(name)) require(rt.files().make_directory(name), "make " + name);
  // Ends in a backslash so that callers can append a file name directly.
  return require(rt.files().full_path(name), "find " + name) + "\\";
}

void Site::create_and_open(const KeyedFile& file, const KeyedLayout& layout) const {
  // Closes whatever an earlier create left open, so the new file is alone in the set. It must
  // exist before rt_openfiles can open it.
  rt_closeall(rt);
  file.check(rt_create(rt, file.name, layout), "create");
  if (auto failure = rt_openfiles(rt, {file})) file.check(failure->status, "open");
}

}  // namespace qta::install
