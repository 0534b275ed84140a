/*
 * Makes one-time changes to the options files of receivables and payables. QTIVINIT picks the
 * files for a module, and set_up_once passes over a module that is not installed or a file that is
 * already marked. The set-up functions open the file exclusively, overwrite characters in its main
 * record, close everything and write the mark last. An OpenFailure thrown on the way ends the work
 * and becomes a message in QTIVINIT.
 */
#include "apps/menu/first_use.h"

#include "apps/menu/invoice_captions.h"
#include "runtime/keyed_file.h"
#include "runtime/messages.h"

namespace qta::menu {
namespace {

// Counted from 0, unlike the positions in Setting.
constexpr std::uint64_t mark_offset = 99;
constexpr char set_up_mark = 4;

// A value for the characters from a position on, counted from 1. They belong to the modules' own programs.
struct Setting {
  std::size_t position;
  std::string_view value;
};

bool needs_set_up(Runtime& rt, const std::string& options_file) {
  // A file that is missing, or that somebody has to themselves, waits for another time.
  DosResult<FileHandle> file = rt.files().open(options_file, {Access::read, Sharing::deny_none});
  char mark = 0;
  // A byte that cannot be read counts as no need for set-up; any value other than set_up_mark
  // counts as need.
  return file && (*file)->read_at(mark_offset, {&mark, 1}) && mark != set_up_mark;
}

// Only the one byte is written: the engine's header lies just before it.
void write_mark(Runtime& rt, const std::string& options_file) {
  // To be called after rt_closeall, since the set-up holds the same file exclusively until then.
  const std::string action = "mark " + options_file;
  const FileHandle file =
      require(rt.files().open(options_file, {Access::read_write, Sharing::deny_none}), action);
  require(file->write_at(mark_offset, {&set_up_mark, 1}), action);
  require(file->close(), action);
}

// Throws when the file cannot be opened, so callers use the result without a test.
KeyedFile open_alone(Runtime& rt, const std::string& name, const std::string& description) {
  KeyedFile file(rt, name, description, open_mode::exclusive);
  if (auto failure = rt_openfiles(rt, {file})) throw *failure;
  return file;
}

// Each value replaces as many characters as it has, so the record keeps its length: {245, "NNNNN"}
// fills characters 245 to 249, from offset 244. The changed record is returned to spare a second
// fetch.
std::string apply(const KeyedFile& file, RecordPosition position, std::initializer_list<Setting> settings) {
  std::string record = file.rt_fetch(position);
  for (const Setting& setting : settings)
    record.replace(setting.position - 1, setting.value.size(), setting.value);
  file.rt_rewrite(position, record);
  return record;
}

void mark_customers(Runtime& rt, const std::string& name) {
  const KeyedFile customers = open_alone(rt, name, "Accounts Receivable Customer Master File");
  for (auto key = customers.rt_keyread(ReadMode::first); key;
       key = customers.rt_keyread(ReadMode::next, *key)) {
    apply(customers, key->position, {{315, "YY"}});
  }
}

void set_up_once(Runtime& rt, Module module) {
  const CommonBlock& common = rt.common;
  const std::string path = common.company_rec.path(module);
  const std::string options_file = options_file_name(path, module, common.company_id);
  // The installed flag is tested first, so no file is touched for a module the company lacks.
  if (!common.company_rec.installed(module) || !needs_set_up(rt, options_file)) return;

  const Window window(rt, "070311111451<>");
  rt_show(rt, "[W07M0101H]Please Wait....[M0201H]Initializing Data Files...<>");
  if (module == Module::ar) {
    set_up_receivables(rt, options_file, path);
  } else {
    set_up_payables(rt, options_file);
  }
}

}  // namespace

void set_up_receivables(Runtime& rt, const std::string& options_file,
                        const std::optional<std::string>& customer_path) {
  const KeyedFile options =
      open_alone(rt, options_file, "Options File For Accounts Receivable / Sales Invoicing");
  const std::optional<KeyEntry> key = options.find_key("AR");
  // Without its main record the file stays unmarked, and a later call tries again.
  if (!key) return rt_closeall(rt);

  const auto head =
      record_from<ModuleOptionsRecord>(apply(options, key->position, {{245, "NNNNN"}, {251, "Y"}}));
  for (const std::string& captions : default_invoice_captions()) {
    const std::string caption_key = captions.substr(0, 2);
    // Captions already in the file are kept, which also lets an interrupted set-up be repeated
    // without adding them twice.
    if (!options.find_key(caption_key)) options.rt_addrec(captions, {caption_key});
  }
  if (customer_path) {
    // The options file's name must end in the two characters of the company ID.
    const std::string company_id = options_file.substr(options_file.size() - 2);
    mark_customers(rt, *customer_path + "AR" + head.file_generation.str() + "CUST.D" + company_id);
  }
  rt_closeall(rt);
  // Last, so that a failure in any step above leaves the file due for the whole set-up.
  write_mark(rt, options_file);
}

void set_up_payables(Runtime& rt, const std::string& options_file) {
  const KeyedFile options = open_alone(rt, options_file, "Options File For Accounts Payable");
  const std::optional<KeyEntry> key = options.find_key("AP");
  if (key) apply(options, key->position, {{159, "NNN"}});
  rt_closeall(rt);
  if (key) write_mark(rt, options_file);
}

// Payroll and fixed assets need neither file, receivables and payables their own, and any other
// module, such as inventory, both.
bool QTIVINIT(Runtime& rt, Module module) {
  if (module == Module::pr || module == Module::fa) return true;
  try {
    if (module != Module::ap) set_up_once(rt, Module::ar);
    if (module != Module::ar) set_up_once(rt, Module::ap);
    return true;
  } catch (const OpenFailure& failure) {
    rt_message(rt, failure.text());
    return false;
  }
}

}  // namespace qta::menu
