/*
 * Collects an order's items into memory through key 1 and then pages through them in a window.
 * Since the whole list is read before the window opens, an order without items gets only a
 * message, and paging reads nothing more from the file.
 */
#include "apps/po/line_list.h"

#include "apps/common/bound_fields.h"
#include "apps/po/common_routines.h"
#include "apps/po/order_rules.h"
#include "runtime/messages.h"

namespace qta::po {
namespace {

constexpr int lines_per_page = 3;
constexpr int first_row = 3;
// Items start at rows 3, 7 and 11 and take three rows each, which leaves rows 6 and 10 for the
// rules between them.
constexpr int rows_per_line = 4;  // with the rule above it

const std::string heading =
    "[W03M0101KL]    TYPE  \xC4\xC4 DEPT/ITEM # \xC4\xC4\xC4[M0035]QUANTITY  UNIT    UNIT COST    TOTAL "
    "COST[R]" +
    std::string(78, '\xC4') + "<>";

std::vector<PoLineRecord> items_of(const Table<PoLineRecord>& lines, std::string_view po_number) {
  const auto is_item = [&](const std::optional<KeyEntry>& key) {
    return key && key->text.starts_with(po_number) && item_kinds.find(key->text.back()) != item_kinds.npos;
  };
  std::vector<PoLineRecord> items;
  // The search finds the first item key and the loop reads on in key order from there. It ends at
  // the first key that belongs to another order or to a kind outside item_kinds, or when the read
  // gives no key.
  for (auto key = HASKEYPREFIX(lines, po_number, item_kinds); is_item(key);
       key = lines.rt_keyread(ReadMode::next, *key)) {
    items.push_back(lines.fetch(key->position));
  }
  return items;
}

void show_fields(Runtime& rt, const BoundFields& fields) {
  rt_show_fields(rt, "[W03H]<" + markup_of(fields) + "!", variables_of(fields));
}

// Three rows from `row` on; a field of row 00 stands in the row of the one before it.
void show_item(Runtime& rt, PoLineRecord line, int number, int row) {
  rt_show(rt, "[W03M" + two_digits(row) + "01H]" + two_digits(number) +
                  "[M0030L]ORD:[RM0030]REC:[R]VND ITEM #:[M0030]B/O:<>");
  double total = total_cost(line);
  double back_ordered = quantity_back_ordered(line);
  show_fields(rt, {{"C" + two_digits(row) + "0601", line.line_type},
                   {"A001118", line.item_number},
                   {"Q003410", line.quantity_ordered},
                   {"C004604", line.unit},
                   {"Q005212", line.unit_cost},
                   {"Q006613", total}});
  show_fields(rt, {{"C" + two_digits(row + 1) + "0720", line.description},
                   {"Q003410", line.quantity_received},
                   {"C" + two_digits(row + 2) + "1410", line.vendor_item},
                   {"Q003410", back_ordered}});
}

void show_page(Runtime& rt, const std::vector<PoLineRecord>& items, int first) {
  rt_show(rt, "[W03M0401K]<>");
  // The last page may be short: with 7 items it shows one.
  for (int place = 0; place < lines_per_page && first + place < std::ssize(items); ++place) {
    const int row = first_row + place * rows_per_line;
    if (place > 0) rt_show(rt, "[W03M" + two_digits(row - 1) + "01L]" + std::string(79, '-') + "<>");
    show_item(rt, items[first + place], first + place + 1, row);
  }
}

}  // namespace

void LISTLINES(const Table<PoLineRecord>& lines, std::string_view po_number) {
  Runtime& rt = lines.runtime();
  const std::vector<PoLineRecord> items = items_of(lines, po_number);
  if (items.empty()) {
    rt_message(rt, "There are no line items to list for Purchase Order #" + std::string(po_number) + ".");
    return;
  }

  const Window window(rt, "03!0110012480<>");
  rt_show(rt, heading);
  for (int first = 0;;) {
    show_page(rt, items, first);
    const Input input = wait_at(
        rt, "[W03M1503H]Screen #: " + std::to_string(first / lines_per_page + 1) + "<I{  0}007901040>");
    if (input.key == key::f10) return;
    // The index stays a multiple of three: with 7 items it goes 0, 3, 6, shown as screens 1, 2 and
    // 3. On the last page it stays as it is, so the same page is drawn again until F10.
    if (input.accepted() && first + lines_per_page < std::ssize(items)) first += lines_per_page;
  }
}

}  // namespace qta::po
