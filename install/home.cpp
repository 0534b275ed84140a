#include "install/home.h"

#include <filesystem>
#include <fstream>

#include "install/data_set.h"
#include "install/message_sources.h"
#include "platform/host_station.h"
#include "server/resident_server.h"

namespace qta::install {
namespace {

namespace fs = std::filesystem;

const fs::path program_directory = "C/QTA";
const fs::path station_file = "station.conf";

void build_data(const fs::path& home, const std::string& source_directory, int year) {
  const std::unique_ptr<Station> station = open_host_station({home / station_file, home / program_directory});
  const ResidentServer server(*station);
  Runtime rt(*station);
  install_data({rt, source_directory, year});
}

void replace_if_changed(const fs::path& target, const std::string& content, fs::perms extra_permissions) {
  if (fs::exists(target) && read_host_file(target) == content) return;
  const fs::path fresh = target.parent_path() / ".replacement";
  std::ofstream file(fresh, std::ios::binary);
  file << content;
  file.close();
  if (!file) throw std::runtime_error("Cannot write " + fresh.string());
  fs::permissions(fresh, extra_permissions, fs::perm_options::add);
  fs::rename(fresh, target);
}

}  // namespace

void create_home(const std::string& home, const std::string& source_directory, int year) {
  const fs::path target = fs::absolute(home);
  if (fs::exists(target / station_file)) return;
  if (fs::exists(target / "C"))
    throw std::runtime_error(home + " has a drive C but no station.conf; nothing was changed");

  const fs::path draft = target / ".draft";
  fs::remove_all(draft);
  for (const char* directory : {"C/QTA", "D", "spool"}) fs::create_directories(draft / directory);
  fs::copy_file(fs::path(source_directory) / "system" / station_file, draft / station_file);
  build_data(draft, source_directory, year);

  for (const char* directory : {"D", "spool"}) fs::create_directories(target / directory);
  fs::rename(draft / "C", target / "C");
  fs::rename(draft / station_file, target / station_file);
  fs::remove_all(draft);
}

void refresh_messages(const std::string& home, const std::string& source_directory) {
  for (const auto& [name, content] : build_message_files(source_directory)) {
    replace_if_changed(home / program_directory / name, content, fs::perms::none);
  }
}

void refresh_programs(const std::string& home, const std::string& built_programs) {
  constexpr fs::perms executable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const fs::directory_entry& program : fs::directory_iterator(built_programs)) {
    replace_if_changed(home / program_directory / program.path().filename(), read_host_file(program.path()),
                       executable);
  }
}

}  // namespace qta::install
