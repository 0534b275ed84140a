/*
 * Derives an index name from a data file's name and creates both files. create_pair() checks the
 * arguments and the old data file before it removes anything, builds and closes the index, and
 * only then removes the old data file and creates the new one. When a later step fails, it tries
 * to remove what it made and leaves the reason as the engine's last error.
 */
#include "server/keyed_pair.h"

#include "server/key_text.h"
#include "support/text.h"

namespace qta::server {
namespace {

constexpr std::size_t longest_extension = 3;

// Closes a new file whatever went before, and keeps the first error as the engine's.
bool close_new_file(KeyedFileEngine& engine, int number, KeyedError error) {
  const KeyedError closing = engine.kfclose(number);
  engine.set_last_error(failed(error) ? error : closing);
  return !failed(engine.last_error());
}

bool create_index(KeyedFileEngine& engine, int number, const std::string& name, int extend_step,
                  const std::vector<KeyDescription>& keys) {
  const int additional = static_cast<int>(keys.size()) - 1;
  KeyedError error =
      engine.kfcreateidx(number, name, stored_form(keys[0]), additional, extend_step, open_mode::permanent);
  if (failed(error)) return false;
  // keys[0] went into the call above, so three keys give additional = 2 and members 1 and 2 here.
  // The first failure ends the loop, but the file is still closed below.
  for (int member = 1; member <= additional && !failed(error); ++member) {
    error = engine.kfcreatemem(number, stored_form(keys[member]), member);
  }
  return close_new_file(engine, number, error);
}

bool create_data(KeyedFileEngine& engine, int number, const std::string& name, int record_length,
                 int extend_step) {
  return !failed(engine.kfcreatedat(number, name, record_length, extend_step, open_mode::permanent)) &&
         close_new_file(engine, number, KE_OK);
}

bool replaceable(FileSystem& files, const std::string& name) {
  // The open is only a test for exclusive write access: its handle is a temporary that is gone
  // when the expression ends, so it does not stand in the way of the later remove.
  return !files.exists(name) || files.open(name, {Access::read_write, Sharing::deny_all});
}

bool make_way(FileSystem& files, const std::string& name) {
  return !files.exists(name) || !failed(files.remove(name));
}

}  // namespace

std::optional<std::string> index_name_of(std::string_view data_name) {
  std::string name = trimmed(data_name);
  const std::size_t dot = name.find_last_of(".\\/:");
  // The last separator decides. In C:\A.B\COMP it is the backslash, so the dot belongs to a
  // directory and the result is C:\A.B\COMP.K.
  if (dot == std::string::npos || name[dot] != '.') return name + ".K";
  const std::string extension = name.substr(dot + 1);
  // For "COMP." the extension is empty, extension[0] is the terminating null, and the replace
  // below appends, which gives "COMP.K".
  if (extension.size() > longest_extension || capital(extension[0]) == 'K') return std::nullopt;
  return name.replace(dot + 1, 1, "K");
}

Status create_pair(KeyedFileEngine& engine, FileSystem& files, int free_number, std::string_view name,
                   int record_length, int extend_step, const std::vector<KeyDescription>& keys) {
  const std::string data_name = capitals(name);
  const auto index_name = index_name_of(data_name);
  if (keys.empty() || !index_name) return ST_BADARG;
  for (const KeyDescription& key : keys) {
    if (key.text_length < 1) return ST_BADARG;
  }

  // A data file that cannot be replaced must not lose its index.
  if (!replaceable(files, data_name)) {
    engine.set_last_error(KE_DATCREATE);
    return ST_ERROR;
  }
  if (!make_way(files, *index_name)) {
    engine.set_last_error(KE_IDXCREATE);
    return ST_ERROR;
  }
  // create_index() has closed the index by the time it returns true, so free_number can serve
  // again for the data file.
  if (create_index(engine, free_number, *index_name, extend_step, keys)) {
    if (!make_way(files, data_name)) {
      engine.set_last_error(KE_DATCREATE);
    } else if (create_data(engine, free_number, data_name, record_length, extend_step)) {
      return ST_OK;
    } else {
      make_way(files, data_name);
    }
  }
  make_way(files, *index_name);
  return ST_ERROR;
}

}  // namespace qta::server
