/*
 * Transfers the summary journals of other modules into the ledger, module by module, as the user
 * confirms them. GLJOURN picks the modules by the options record's flags and gives them to
 * JournalTransfer, which asks for each module, takes its semaphore, asks for a path and works on a
 * copy of the transfer file. The lines are posted through one JournalPosting, so a single report
 * and entry session cover all modules of the run. The original is deleted only after its copy was
 * posted, and the record of progress after that.
 */
#include <array>

#include "apps/common/program_switch.h"
#include "apps/common/semaphores.h"
#include "apps/gl/functions.h"
#include "apps/gl/journal_posting.h"
#include "apps/gl/report_parts.h"
#include "runtime/disks.h"

namespace qta::gl {
namespace {

// In the order of the options record's transfer flags.
constexpr std::array journal_modules = {Module::pr, Module::ap, Module::ar, Module::fa};

constexpr int already_complete_message = 60;

// Fills the name up with dots to 20 characters, so that the questions line up: a name of 7 letters
// gets 13 dots.
std::string dotted_name(Module module) { return (name_of(module) + std::string(20, '.')).substr(0, 20); }

// Keeps the module's own programs away from its journal, for the length of a scope unless it is kept.
class ModuleAlone {
 public:
  ModuleAlone(Runtime& rt, Module module)
      : rt_(rt), module_(module), slot_(rt.common.hand_over.related(module)) {}
  // Runs on each way out of the scope, also when take was refused or an exception passes, unless
  // keep was called.
  ~ModuleAlone() {
    if (!kept_) SEMRELEASE(rt_, slot_);
  }

  // The semaphore stays in its slot until the next take for the module, or until the main menu releases it.
  void keep() { kept_ = true; }

  // True only when the semaphore was taken exclusively. The path is tested first, so that no
  // semaphore file is created for an invalid one; the file is then created before it is asked for.
  bool take(std::string path) {
    const std::string name = module_ == Module::ar ? "Accounts Recievable" : name_of(module_);
    if (rt_checkpath(rt_, path) >= path_check::absent) {
      rt_message(rt_, path + " is an invalid module path for " + code_of(module_) + ".");
      return false;
    }
    const std::string file = installation_semaphore(path, module_, rt_.common.company_id);
    create_semaphore_file(rt_, file);
    const Semaphore result = SEMEXCLUSIVE(rt_, file, slot_);
    if (result == Semaphore::refused) {
      rt_message(rt_, "Data cannot be transferred.  " + name +
                          " files are in use.  Please try your request again later.");
    }
    if (result == Semaphore::no_server) rt_message(rt_, "The " + name + " access file could not be found.");
    return result == Semaphore::taken;
  }

 private:
  Runtime& rt_;
  Module module_;
  SemaphoreSlot& slot_;
  bool kept_ = false;
};

class JournalTransfer {
 public:
  JournalTransfer(const Ledger& ledger, JournalPosting& posting)
      : ledger_(ledger), rt_(ledger.rt), posting_(posting), period_(ledger.options.current_period) {}

  // A module that was declined or finished leads to the next, and an answer that is not accepted
  // leads back to the one before; at the first module it repeats the question. The module at place
  // 0 is asked about on row 3, the next on row 4.
  Key run(const std::vector<Module>& modules) {
    for (std::size_t place = 0; place < modules.size();) {
      const Answer answer = rt_inputyn(rt_,
                                       move_to(place + 3, 1) + "KL]PROCESS " + dotted_name(modules[place]) +
                                           (place == 0 ? ":<Y{  0*0}003101002>" : ":<Y003101002>"),
                                       true);
      if (answer.leaves()) break;
      if (!answer.accepted()) {
        if (place > 0) --place;
      } else if (answer.no() || transfer_from(modules[place], place + 1 == modules.size())) {
        ++place;
      }
    }
    return rt_.common.last_key;
  }

 private:
  // False when the module's question is to be asked again.
  bool transfer_from(Module module, bool last) {
    const CompanyRecord& company = rt_.common.company_rec;
    // A module that is not installed for the company is offered the ledger's own directory as its
    // path.
    std::string path = company.installed(module) ? company.path(module) : ledger_.names.path;
    ModuleAlone alone(rt_, module);
    if (!alone.take(path)) return false;
    // The semaphore is held over all transfers from the module. Leaving the path question returns
    // false, so that run asks about the module again; what was posted until then stays posted.
    while (ask_path(module, path)) {
      // For code AR, period 03 and company 01 the name is AR03X.D01. When nothing was transferred,
      // the path is asked for again.
      if (!transfer_file(module, path + code_of(module) + period_ + "X.D" + rt_.common.company_id)) continue;
      const std::string question =
          "[M1001KL]PROCESS MORE TRANSFERS FROM " + dotted_name(module) + ":[H]<Y005101002>";
      if (rt_inputyn(rt_, question, false).yes()) continue;
      // Only the last module's semaphore outlives this scope; those of the earlier modules are
      // released before the next module is asked about.
      if (last) alone.keep();
      return true;
    }
    return false;
  }

  bool ask_path(Module module, std::string& path) {
    for (;;) {
      path = padded(path, 30);
      if (!rt_inputfield(rt_, "[M0801KL]TRANSFER PATH FOR " + dotted_name(module) + ":[H]<C004130003>", path)
               .accepted()) {
        return false;
      }
      // Only a path that is present ends the loop. Otherwise a message tells an absent path from
      // other failures, and the question comes back with what was typed.
      const int state = rt_checkpath(rt_, path);
      if (state == path_check::present) return true;
      rt_message(rt_, coded(state == path_check::absent ? 56 : 57));
    }
  }

  // The work is done on a copy in the ledger's directory. False when there was no file, or not the right one.
  bool transfer_file(Module module, const std::string& original) {
    const std::string& company_id = rt_.common.company_id;
    // Looked at before anything is copied: after a complete run only the deletion is left to do,
    // and there is nothing to post.
    if (PostingProgress::left_by_complete_run(rt_, original)) {
      finish_stopped_clean_up(original);
      return false;
    }
    // The period stands before the module's code here, GL03ARX.D01 against AR03X.D01, so the copy
    // cannot overwrite the original even when both lie in the ledger's directory.
    const Table<JournalXferRecord> copy(
        rt_, ledger_.names.path + "GL" + period_ + code_of(module) + "X.D" + company_id,
        name_of(module) + " TRANSFER FILE FOR PERIOD " + period_ + " FOR COMPANY " + company_id,
        open_mode::shared_read);
    // The tests run from left to right, so nothing is copied unless both the data file and its
    // index exist.
    if (!rt_exists(rt_, original) || !rt_exists(rt_, index_name_of(original)) || !open_copy(original, copy)) {
      rt_message(rt_, coded(59));
      return false;
    }

    PostingProgress progress(rt_, original);
    const bool confirmed = confirm(copy);
    if (confirmed) posting_.post(copy, progress);
    // Opens the ledger's set again, now without the copy, before the copy is deleted. This is done
    // for either answer; a declined original stays where it is.
    OPENGLFILES(ledger_);
    remove_keyed_file(copy.name);
    if (confirmed) {
      // The record of progress goes last: a stop in between leaves it as the sign that the transfer was
      // complete, and the next run finishes the work.
      progress.mark_complete();
      remove_keyed_file(original);
      progress.remove();
    }
    return confirmed;
  }

  // A run that was stopped while it deleted a transfer file that it had posted whole.
  void finish_stopped_clean_up(const std::string& original) {
    PostingProgress::remove_leftovers(rt_, original, {index_name_of(original)});
    rt_message(rt_, coded(already_complete_message));
  }

  bool open_copy(const std::string& original, const KeyedFile& copy) {
    if (rt_copyfile(rt_, index_name_of(original), index_name_of(copy.name)) != service_ok ||
        rt_copyfile(rt_, original, copy.name) != service_ok) {
      abandon_item(rt_, coded(15));
    }
    std::vector<FileEntry> files = ledger_.all();
    files.push_back(copy);
    // Records shorter than the structure could not fill it, so such a file is refused like one
    // that does not open, and the ledger's files are opened again without it.
    if (!rt_openfiles(rt_, files) && copy.rt_reclen() >= sizeof(JournalXferRecord)) return true;
    OPENGLFILES(ledger_);
    return false;
  }

  bool confirm(const Table<JournalXferRecord>& journal) {
    // An empty journal shows no date, but the question is asked all the same.
    if (const auto first = journal.fetch(journal.rt_keyread(ReadMode::first))) {
      rt_show(rt_, "[M1001KL]FILE CREATED:[H]<D001508!", first->entry_date);
    }
    return rt_inputyn(rt_, "[M1101KL]IS THIS THE TRANSFER FILE YOU WISH TO PROCESS:[H]<Y004801004>", true)
        .yes();
  }

  void remove_keyed_file(const std::string& name) {
    if (const int error = kill_keyed_file(rt_, name)) throw RuntimeError(error, "Cannot delete " + name);
  }

  const Ledger& ledger_;
  Runtime& rt_;
  JournalPosting& posting_;
  std::string period_;
};

}  // namespace

Key GLJOURN(const Ledger& ledger) {
  Runtime& rt = ledger.rt;
  std::vector<Module> modules;
  for (std::size_t place = 0; place < journal_modules.size(); ++place) {
    // Flags and modules are matched by place: Y, N, Y, N selects pr and ar, in that order.
    if (ledger.options.transfer_flags[place] == 'Y') modules.push_back(journal_modules[place]);
  }
  if (modules.empty()) abandon_item(rt, coded(55));

  const auto destination = rt_rptdest(rt, "[M0101KL]", ledger.report_printers[rt.common.menu_option]);
  if (!destination) return rt.common.last_key;
  // Made outside the work, because both functions below use it: one posts through it, the other
  // prints its totals.
  JournalPosting posting(ledger, *destination);
  return with_report_end([&] { return JournalTransfer(ledger, posting).run(modules); },
                         [&] { posting.finish_report(); });
}

}  // namespace qta::gl
