#include "apps/po/replacement.h"

#include "apps/common/semaphores.h"
#include "runtime/file_table.h"

namespace qta::po {
namespace {

const std::string mark_stem = "POHDR.$";

// A directory that cannot be read must not pass for one without the file.
std::vector<DirectoryEntry> entries_like(FileSystem& files, const std::string& pattern) {
  DosResult<std::vector<DirectoryEntry>> entries = files.find(pattern);
  if (entries.error() == DosError::no_more_files || entries.error() == DosError::path_not_found) return {};
  return require(std::move(entries), "look for " + pattern);
}

bool is_there(FileSystem& files, const std::string& name) { return !entries_like(files, name).empty(); }

std::vector<DirectoryEntry> marks_in(FileSystem& files, const std::string& path) {
  return entries_like(files, path + mark_stem + "??");
}

// The order files are named by changes in the journal, which must be emptied before any of them is removed
// or replaced, or a change could be written again into the file that took its place.
FileSystem& order_files(Runtime& rt) { return rt.gate().tsv_files(); }

FileHandle take_guard(Runtime& rt, const std::string& name) {
  create_semaphore_file(rt, name);
  return require(rt.files().open(name, {Access::read_write, Sharing::deny_all}), "take " + name);
}

}  // namespace

Replacement::Replacement(Runtime& rt, std::string path)
    : rt_(rt), copies_{std::move(path)}, guard_(take_guard(rt, copies_.path + "POOPT.SEM")) {
  for (const DirectoryEntry& mark : marks_in(order_files(rt), copies_.path))
    finish(mark.name.substr(mark_stem.size()));
}

Replacement::~Replacement() {
  FileSystem& files = order_files(rt_);
  try {
    rt_closeall(rt_);
  } catch (const FileError&) {
    // Files are open here only when the copying was given up.
  }
  if (files.find(copies_.path + mark_stem + "??").error() != DosError::no_more_files) return;
  for (const std::string& copy : {copies_.headers(), copies_.lines(), copies_.serials()}) {
    // One that cannot be deleted does no harm: the next optimisation overwrites it.
    for (const std::string& name : {copy, index_name_of(copy)}) {
      if (files.exists(name)) static_cast<void>(files.remove(name));
    }
  }
}

void Replacement::put_in_place(const std::string& company_id) {
  FileSystem& files = order_files(rt_);
  const std::string index = index_name_of(PoFileNames{copies_.path, company_id}.headers());
  const std::string mark = copies_.path + mark_stem + company_id;
  if (is_there(files, index)) {
    require(files.replace(index, mark), "replace " + index);
  } else {
    // Without an old header index the mark alone decides; its name is on the disk once it is created.
    require(write_file(files, mark, ""), "create " + mark);
  }
  finish(company_id);
}

void Replacement::finish(const std::string& company_id) {
  const PoFileNames names{copies_.path, company_id};
  // With the header index back, either all was done, or the orders have been restored from a backup.
  if (!is_there(order_files(rt_), index_name_of(names.headers()))) {
    move_pair(copies_.serials(), names.serials());
    move_pair(copies_.lines(), names.lines());
    move_pair(copies_.headers(), names.headers());
  }
  const std::string mark = copies_.path + mark_stem + company_id;
  require(order_files(rt_).remove(mark), "delete " + mark);
}

void Replacement::move_pair(const std::string& copy, const std::string& target) {
  FileSystem& files = order_files(rt_);
  const std::string index = index_name_of(target);
  if (is_there(files, copy)) {
    if (is_there(files, index)) require(files.remove(index), "delete " + index);
    require(files.replace(copy, target), "replace " + target);
  }
  if (!is_there(files, index)) require(files.replace(index_name_of(copy), index), "replace " + index);
}

void finish_interrupted_replacements(Runtime& rt, const std::string& path) {
  if (marks_in(rt.files(), path).empty()) return;
  const Replacement finished(rt, path);
}

}  // namespace qta::po
