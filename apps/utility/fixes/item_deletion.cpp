/*
 * Deletes an inventory item with its components, transactions, description, costs or serial
 * record, and supplemental record. Three prompts lead to it: item type, department, then the ID
 * within that department, which the shared dialogue asks for. Type and department form the prefix
 * of the item's key. Before the confirmation, open invoices and assemblies that use the item are
 * looked for. During the removal the department's key is moved to another item, if there is one.
 */
#include "apps/utility/fixes/deletion_dialogue.h"
#include "apps/utility/fixes/deletions.h"
#include "apps/utility/fixes/removal.h"
#include "records/inventory_records.h"
#include "records/invoicing_records.h"
#include "runtime/lookup.h"

namespace qta::fixes {
namespace {

using enum Removal::Match;
using enum Removal::Record;

constexpr int invoice_item_key = 2;

// Describes every file the deletion may touch. The invoice lines come from the path of another
// module and are a typed table, because they are scanned as records; the rest are used by key.
struct ItemFiles {
  explicit ItemFiles(const Workbench& bench)
      : items(bench.file(bench.names(ItemRecord::piece), "Inventory Master File for ")),
        transactions(
            bench.file(bench.names(InventoryTransactionRecord::piece), "Inventory Transaction File for ")),
        descriptions(bench.file(bench.names(ExtendedDescriptionRecord::piece),
                                "Inventory Extended Description File for ")),
        costs(bench.file(bench.names(CostRecord::piece), "Inventory Costing FIle for ")),
        serial_items(
            bench.file(bench.names(SerialItemRecord::piece), "Inventory Serialized Items FIle for ")),
        components(bench.file(bench.names(ComponentRecord::piece), "Inventory Component File fot ")),
        supplemental(
            bench.file(bench.names(SupplementalItemRecord::piece), "Supplemental Inventory file for ")),
        invoice_lines(
            bench.rt,
            bench.company().path(Module::si) + "SI" + InvoiceLineRecord::piece + bench.names.company_id,
            "Invoicing file for " + bench.names.company_id) {}

  KeyedFile items, transactions, descriptions, costs, serial_items, components, supplemental;
  Table<InvoiceLineRecord> invoice_lines;
};

std::optional<std::string> refusal(const ItemFiles& files, const Subject& subject) {
  if (files.invoice_lines.is_open()) {
    // Other lines of the item do not matter: only a current or a backordered one forbids the
    // deletion, and the first such line decides the message.
    for (const InvoiceLineRecord& line : files.invoice_lines.scan(invoice_item_key, subject.id)) {
      if (line.state == invoice_state::current)
        return "Unposted invoices exist for this item...cannot delete";
      if (line.state == invoice_state::backordered)
        return "Backordered invoices exist for this item...cannot delete";
    }
  }
  const char saleable = record_from<ItemRecord>(subject.bytes).saleable;
  // Only items marked C or N are looked up as parts of an assembly; the others skip this search.
  if ((saleable == 'C' || saleable == 'N') &&
      files.components.find_key(subject.id, ComponentRecord::component_key_number)) {
    return "Assemblies exist using this item.. Run the Components Usage Report to determine what assemblies "
           "this item is in and then disassemble";
  }
  return std::nullopt;
}

// A department's one key stands at one of its items. It passes to another item, or goes with the last.
void hand_on_department_key(const KeyedFile& items, const Subject& subject) {
  const std::string department = department_of(ItemId(subject.id));
  // The key is deleted only where it stands at this item. If that fails, the department's key
  // belongs to another item and can stay.
  if (!items.rt_delkeyraw({ItemRecord::department_key_number, department, subject.position})) return;
  std::optional<KeyEntry> other = items.find_prefix(department);
  // The item's own key is still in the index, so the first hit may be the item itself. For
  // department P010 with items A and B, deleting A finds A first, and the step to the next key
  // gives B.
  if (other && other->position == subject.position) other = items.rt_keyread(ReadMode::next, *other);
  // The next key may already belong to another department. Then this was the last item, and the
  // department's key is not added again.
  if (other && other->text.starts_with(department)) {
    items.rt_addkey({ItemRecord::department_key_number, department, other->position});
  }
}

void remove(const ItemFiles& files, const Subject& subject) {
  const std::string& id = subject.id;
  const auto item = record_from<ItemRecord>(subject.bytes);
  // Chooses which of two files holds the item's costs. A serial item uses the serial file, and so
  // does one whose key is missing from a costing file that has entries. An empty costing file is
  // not searched.
  const bool has_costs = item.costing_method != costing::serial &&
                         (files.costs.empty() || files.costs.find_key(item.cost_key()));
  const auto is_of_item = [&](std::string_view record) { return record.starts_with(id); };
  carry_out({
      {files.components, id, whole_key, kept, keys_of<ComponentRecord>},
      {files.transactions, department_of(item.item_id), prefix, kept, keys_of<InventoryTransactionRecord>, 1,
       is_of_item},
      {files.descriptions, id, whole_key, kept},
      has_costs ? Removal{files.costs, item.cost_key(), whole_key, kept}
                : Removal{files.serial_items, id, whole_key, kept, keys_of<SerialItemRecord>},
  });
  // Must come before the item's own removal, as it counts on the item still being in the index
  // when it looks for a successor.
  hand_on_department_key(files.items, subject);
  carry_out({{files.items, id, whole_key, freed, keys_of<ItemRecord>}});
  if (files.supplemental.is_open())
    carry_out({{files.supplemental, id, whole_key, freed, keys_of<SupplementalItemRecord>}});
}

std::optional<char> ask_type(Runtime& rt) {
  for (;;) {
    char type = ' ';
    if (!rt_inputfield(rt, "[M0501KL]ENTER ITEM TYPE..(P/S)...<C002701005>", type).accepted())
      return std::nullopt;
    if (type == 'P' || type == 'S') return type;
    rt_message(rt, "Invalid item type.. please enter P or S");
  }
}

// The type and the department together.
std::optional<std::string> ask_department(Runtime& rt, const KeyedFile& items, char type) {
  // Left open at the end, to be closed with ">" for input or "!" to show a code picked from the
  // list.
  const std::string field = "[M0601KL]ENTER DEPARTMENT CODE......<A{2}002703006";
  for (;;) {
    std::string code = blanks(3);
    const Input input = rt_inputfield(rt, field + ">", code);
    if (input.backwards()) return std::nullopt;
    if (input.key == key::f2 || is_blank(code)) {
      const Lookup lookup{
          .definition = "02Y000210615116003@@< SELECT DEPARTMENT >",
          .line = [](const KeyEntry& key, std::string_view) { return " " + slice(key.text, 1); },
          .prefix = {type},
          .key_number = ItemRecord::department_key_number};
      const std::optional<KeyEntry> chosen = rt_lookup(rt, items, lookup);
      if (!chosen) continue;
      code = padded(slice(chosen->text, 1), 3);
      rt_show(rt, field + "!", code);
    }
    // A code from the list is checked here as well. Type P with code 010 gives P010, which is also
    // what the caller uses as the prefix of the item's key.
    if (items.find_prefix(type + code, ItemRecord::department_key_number)) return type + code;
    rt_message(rt, "Department not found ");
  }
}

}  // namespace

void delete_item(Workbench& bench) {
  const ItemFiles files(bench);
  std::vector<FileEntry> set = {files.items, files.transactions, files.descriptions,
                                files.costs, files.serial_items, files.components};
  if (bench.company().installed(Module::si)) set.push_back(files.invoice_lines);
  if (bench.point_of_sale) set.push_back(files.supplemental);
  if (!bench.open(set)) return;

  Deletion deletion{.master = files.items,
                    .id_length = 15,
                    .name_offset = offsetof(ItemRecord, description),
                    .name_length = 20,
                    .prompt = "[M0701KL]ENTER ITEM ID..............<A{2}002715003>",
                    .list = "02Y000210615166001@@< Select Item >",
                    .not_found = "Item not found ",
                    .confirmation = "[M1901KL]Delete Item (Y/N)....[H]<Y002301004>",
                    .refusal = [&](const Subject& item) { return refusal(files, item); },
                    .remove = [&](const Subject& item) { remove(files, item); }};
  // Going back moves up one prompt: from the item to the department, from there to the type, and
  // from the type out. A deletion or a refusal leaves both loops at once.
  while (const std::optional<char> type = ask_type(bench.rt)) {
    while (const std::optional<std::string> department = ask_department(bench.rt, files.items, *type)) {
      deletion.prefix = *department;
      if (run_deletion(bench, deletion)) return;
    }
  }
}

}  // namespace qta::fixes
