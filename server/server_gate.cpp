/*
 * Joins the journaled files, the keyed engine, the file set, the lock list and the semaphore table
 * into one object behind the Gate interface. A service on an open file passes through on_file,
 * which looks its number up in set_, and then through serve, which keeps the disk-error prompt in
 * force around the work; key services enter by on_keys. The engine and the set work through
 * files_, so the change that tsv_begin opens there covers them too. tsv_start has to come before
 * tsv_create.
 */
#include "server/server_gate.h"

#include <utility>

#include "server/change_journal.h"
#include "server/journaled_files.h"
#include "server/key_services.h"
#include "server/keyed_pair.h"
#include "server/lock_list.h"
#include "server/record_services.h"
#include "server/semaphore_table.h"
#include "server/settings.h"
#include "support/critical_error_prompt.h"

namespace qta::server {
namespace {

// Tells a caller who stated a length whether the record has it, and what it is.
bool confirm_length(int& length, std::string_view record) {
  // The true length goes back to the caller even on a mismatch. If 100 is stated for a record of
  // 128, length becomes 128 and the answer is false, so tsv_get and tsv_put return ST_BADARG
  // without touching the file.
  const int actual = static_cast<int>(record.size());
  return std::exchange(length, actual) == actual;
}

class ServerGate final : public Gate {
 public:
  explicit ServerGate(Station& station)
      : station_(station),
        journal_(station.files(), station.clock(), journal_path(station.files()), station.machine.name,
                 station.machine.boot),
        files_(station.files(), journal_),
        engine_(files_, station.clock()),
        set_(files_, engine_),
        locks_(set_, engine_, station.clock()),
        semaphores_(station.files()) {
    // The callback keeps the address of this object, which therefore must not move; make_gate
    // creates it on the heap.
    journal_.on_waiting([this](bool waiting) { tell_waiting(waiting); });
  }

  Status tsv_openset(const std::vector<SetEntry>& entries, std::vector<int>& numbers,
                     int& failing_entry) override {
    return serve([&] {
      // Another station may have died in the middle of writing a change to these files.
      if (failed(files_.settle())) return ST_ERROR;
      return set_.open(entries, numbers, failing_entry);
    });
  }
  Status tsv_closeall() override {
    return serve([&] {
      // The checkpoint runs even if closing failed, and its own failure takes the place of the
      // status from closing.
      const Status closed = set_.close_all();
      return failed(files_.checkpoint()) ? ST_ERROR : closed;
    });
  }
  Status tsv_close(int file) override {
    return on_file(file, [&](SetFile& open) { return set_.close(open); });
  }
  Status tsv_sync(int file) override {
    return on_file(file, [&](SetFile& open) { return set_.sync(open); });
  }

  Status tsv_read(int file, RecordPosition position, std::span<char> buffer) override {
    return on_file(file, [&](SetFile& open) { return read_record(engine_, open, position, buffer); });
  }
  Status tsv_write(int file, RecordPosition position, std::string_view buffer) override {
    return on_file(file, [&](SetFile& open) { return write_record(engine_, open, position, buffer); });
  }
  Status tsv_get(int file, RecordPosition position, int& length, std::string& record) override {
    // The string is filled in place, so its size on entry decides how many bytes are asked for.
    return confirm_length(length, record) ? tsv_read(file, position, record) : ST_BADARG;
  }
  Status tsv_put(int file, RecordPosition position, int& length, std::string_view record) override {
    return confirm_length(length, record) ? tsv_write(file, position, record) : ST_BADARG;
  }

  Status tsv_lock(const std::vector<LockEntry>& entries, int& failing_entry) override {
    return serve([&] { return locks_.lock(entries, failing_entry); });
  }
  Status tsv_unlock(const std::vector<LockEntry>& entries, int& failing_entry) override {
    return serve([&] { return locks_.unlock(entries, failing_entry); });
  }

  Status tsv_start(int files_wanted) override {
    if (files_wanted < 0) return ST_BADARG;
    // An engine that already has slots is not started again; the wish is merely compared with
    // them. With 56 slots, 55 files are granted and 56 are refused.
    if (engine_.file_slots() > 0) return files_wanted < engine_.file_slots() ? ST_OK : ST_ERROR;
    return failed(engine_.kfinit(node_buffers, file_slots, node_pages)) ? ST_ERROR : ST_OK;
  }
  Status tsv_create(std::string_view name, int record_length, int extend_step,
                    const std::vector<KeyDescription>& keys) override {
    // Without an engine the old files would be gone before it turns out that no new ones can be made.
    if (engine_.file_slots() == 0) return ST_ERROR;
    return serve([&] {
      // The pair is made under an engine number that the open set does not use, so files that are
      // open keep theirs.
      return create_pair(engine_, files_, set_.free_engine_number(), name, record_length, extend_step, keys);
    });
  }

  Status tsv_addrec(int file, std::string_view record, RecordPosition& position) override {
    return on_file(file, [&](SetFile& open) { return add_record(engine_, open, record, position); });
  }
  Status tsv_addrecmem(int file, std::span<const char> buffer, RecordPosition& position) override {
    return tsv_addrec(file, {buffer.data(), buffer.size()}, position);
  }
  Status tsv_delrec(int file, RecordPosition position) override {
    return on_file(file, [&](SetFile& open) { return delete_record(engine_, open, position); });
  }

  Status tsv_fileinfo(int file, FileInfo& info) override {
    return on_file(file, [&](SetFile& open) { return describe_file(engine_, open, info); });
  }
  int tsv_reclen(int file) override {
    // This answers from memory, so no prompt is needed; 0 stands for a number that is not open.
    const SetFile* open = set_.find(file);
    return open != nullptr ? static_cast<int>(open->record_length) : 0;
  }
  int tsv_keylen(int file, int key_number) override {
    // A key count above 0 proves that find returns a file, which makes the dereference valid. A
    // file that is closed or has no keys gives -1.
    return tsv_keycount(file) > 0 ? KeyServices(engine_, *set_.find(file)).text_length(key_number) : -1;
  }
  int tsv_keycount(int file) override {
    const SetFile* open = set_.find(file);
    return open != nullptr ? open->key_count : 0;
  }
  int tsv_lasterror() override { return error_number(engine_.last_error()); }

  // This service and those below differ in the KeyServices member they name; on_keys does the
  // rest. The key is passed by reference, so what the member writes into it reaches the caller.
  Status tsv_firstkey(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::first, key); }
  Status tsv_lastkey(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::last, key); }
  Status tsv_keyfind(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::find, key); }
  Status tsv_keyexact(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::exact, key); }
  Status tsv_keynext(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::next, key); }
  Status tsv_keyprev(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::previous, key); }
  Status tsv_keyskip(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::skip, key); }
  Status tsv_keyback(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::back, key); }
  Status tsv_addkey(int file, const KeyEntry& key, KeySplit split) override {
    return on_keys(file, &KeyServices::add, key, split);
  }
  Status tsv_delkey(int file, KeyEntry& key) override { return on_keys(file, &KeyServices::remove, key); }

  Status tsv_begin() override {
    files_.begin();
    return ST_OK;
  }
  Status tsv_commit() override {
    // A commit without an open change is an error, whereas tsv_abort in the same state quietly
    // does nothing.
    if (!files_.in_change()) return ST_ERROR;
    return serve([&] {
      if (!failed(files_.commit())) return ST_OK;
      // The engine worked on the files during the change, so it is told to forget when the change
      // does not take hold, here as in tsv_abort.
      static_cast<void>(engine_.kfforget());
      return ST_ERROR;
    });
  }
  void tsv_abort() override {
    if (!files_.in_change()) return;
    files_.abort();
    static_cast<void>(engine_.kfforget());
  }
  // An Esc during tsv_commit makes serve answer ST_ERROR whatever the commit returned; this hands
  // on the outcome that files_ itself recorded.
  CommitOutcome tsv_last_commit() override { return files_.last_commit(); }
  // Callers get the same journaled layer that the engine and the set use, not the station's own
  // file system.
  FileSystem& tsv_files() override { return files_; }

  Status tsv_nop() override { return ST_OK; }
  int tsv_present() override { return 1; }

  SemaphoreStatus tsv_semexcl(std::string_view name, int& handle) override {
    // Denying all sharing keeps every other holder out, shared ones included; tsv_semshared denies
    // nothing, so its holders can coexist.
    return semaphores_.take(name, Sharing::deny_all, handle);
  }
  SemaphoreStatus tsv_semshared(std::string_view name, int& handle) override {
    return semaphores_.take(name, Sharing::deny_none, handle);
  }
  SemaphoreStatus tsv_semclose(int handle) override { return semaphores_.release(handle); }

 private:
  // Runs a service with the server's question in force for disk errors.
  template <class Service>
  Status serve(Service service) {
    // Each service gets a prompt of its own, so an Esc fails the remaining disk operations of this
    // service but not those of the next.
    CriticalErrorPrompt diskprompt(station_, disk_prompt_attribute);
    const Status status = service();
    // The Esc outweighs the service's own status, even ST_OK, since a step on the way may have
    // passed over the failed operation. The error set here is what tsv_lasterror then reports.
    if (!diskprompt.escaped()) return status;
    engine_.set_last_error(KE_ESCAPED);
    return ST_ERROR;
  }

  template <class Service>
  Status on_file(int file, Service service) {
    SetFile* open = set_.find(file);
    // An unknown number is answered before serve, so it leaves the engine's last error as it was.
    return open != nullptr ? serve([&] { return service(*open); }) : ST_NOTOPEN;
  }

  template <class Service, class... Arguments>
  Status on_keys(int file, Service service, Arguments&... arguments) {
    return on_file(file, [&](SetFile& open) {
      // The KeyServices object lives for this one call, so nothing in it carries over to the next.
      // Files opened without an index are answered like closed ones.
      return open.index ? (KeyServices(engine_, open).*service)(arguments...) : ST_NOTOPEN;
    });
  }

  // Says on the bottom row, for as long as it lasts, that the station waits for another one.
  void tell_waiting(bool waiting) {
    Console& console = station_.console();
    constexpr int row = screen_rows - 1;
    // The calls must come in pairs. A second true would save the notice itself as the covered row,
    // and a false with no true before it would draw the empty initial row.
    if (!waiting) {
      console.put(row, 0, covered_row_);
      return;
    }
    covered_row_ = console.image()[row];
    constexpr std::string_view text = " Waiting for another station, which is writing to the books... ";
    ScreenRow line;
    // Columns past the end of the text are filled with blanks, so nothing of the covered row shows
    // through.
    for (std::size_t column = 0; column < line.size(); ++column)
      line[column] = {column < text.size() ? text[column] : ' ', 0x70};
    console.put(row, 0, line);
  }

  // Members are built in this order and destroyed in reverse, and each layer takes references to
  // those above it: files_ needs journal_, engine_ needs files_, set_ needs both files_ and
  // engine_. The station and the covered row come before the journal because its callback uses
  // them.
  Station& station_;
  ScreenRow covered_row_{};
  ChangeJournal journal_;
  JournaledFiles files_;
  KeyedFileEngine engine_;
  FileSet set_;
  LockList locks_;
  // It is built on the station's own files and not on files_, so taking or releasing a semaphore
  // is never part of a journaled change.
  SemaphoreTable semaphores_;
};

}  // namespace

std::unique_ptr<Gate> make_gate(Station& station) { return std::make_unique<ServerGate>(station); }

}  // namespace qta::server
