/*
 * Asks for customer, ship-to, distribution and tax codes, with a list to choose from. The four GET
 * functions hand ask_key a way of picking, and it repeats the field until there is a key to
 * return; a choice comes back as Enter, so callers need not tell it from typing. Customers use the
 * expanded lookup, the other three the plain window of pick_code. The functions at the end put the
 * questions that can follow an entry.
 */
#include "apps/ar/library/id_fields.h"

#include "apps/common/expanded_lookup.h"
#include "runtime/lookup.h"
#include "runtime/messages.h"

namespace qta::ar {
namespace {

constexpr int most_lookup_rows = 12;
constexpr int lookup_top_row = 4;
// The blank at the end is part of the set, so an empty code passes. Small letters are not in it.
constexpr std::string_view distribution_codes = "1234567890ABCDEFGHIJKLMNOPQRSTUVWXYZ ";
const std::string highest_key = "\xFF";

// Zero, negative numbers and anything above 12 give 12, so the window height stays within its
// limit.
int rows_of(const IdField& field) {
  return field.lookup_rows < 1 || field.lookup_rows > most_lookup_rows ? most_lookup_rows : field.lookup_rows;
}

// The places count from 1 in the record, which begins with its key.
struct CodeList {
  std::string title;
  std::string prefix;
  int key_length = 0;
  int text_start = 0;
  int text_width = 0;
};

// The chosen key, without the prefix.
std::optional<std::string> pick_code(const KeyedFile& file, const IdField& field, const CodeList& list) {
  constexpr int margins = 8;
  MenuDefinition window = "01Y00021&&&&&&7901@@< " + list.title + " >";
  window.top = lookup_top_row;
  // The right edge stays fixed and the left one moves with the contents: ship-to IDs take 6 + 25 +
  // 8 = 39 columns, distribution codes 1 + 20 + 8 = 29.
  window.left = window.right - list.key_length - list.text_width - margins;
  window.fit_height(rows_of(field));
  // The line shows the key from behind the prefix: with a six-character customer ID as prefix, the
  // ship-to ID starts at place 7.
  const int key_start = static_cast<int>(list.prefix.size()) + 1;
  const Lookup lookup{.definition = window,
                      .line = key_and_text(key_start, list.key_length, list.text_start, list.text_width),
                      .prefix = list.prefix};
  const std::optional<KeyEntry> key = rt_lookup(file.runtime(), file, lookup);
  if (!key) return std::nullopt;
  return slice(key->text, list.prefix.size());
}

// Whether Enter on a blank field shows the list or is handed to the caller as an answer.
enum class EmptyField { opens_list, counts };

// `pick` shows the list and answers the choice.
template <class Pick>
Input ask_key(Runtime& rt, const IdField& field, FormVariable id, EmptyField empty, Pick pick) {
  for (;;) {
    const Input input = rt_inputfield(rt, field.markup, id);
    // Only an accepted blank opens the list; a key such as Esc has to get through to the caller.
    const bool left_empty = empty == EmptyField::opens_list && input.accepted() && is_blank(id.text());
    if (input.key != key::f2 && !left_empty) return input;
    const std::optional<std::string> chosen = pick();
    // Leaving the list blanks the field, so text typed before F2 is gone when the field is asked
    // again.
    id.set_text(chosen.value_or(""));
    if (!chosen) continue;
    // Exchanges the closing character of the markup for "!", which shows the chosen key in place
    // without asking for it. The markup must therefore end with the field.
    rt_show_fields(rt, field.markup.substr(0, field.markup.size() - 1) + "!", {id});
    return {key::enter, input.field};
  }
}

}  // namespace

Input GETCUSTID(const Table<ArCustomerRecord>& customers, const ArOptionsRecord& options,
                const IdField& field, Text<6>& customer_id) {
  Runtime& rt = customers.runtime();
  LookupListSpec spec{
      .columns = {{1, 6}, {7, 25}}, .top_row = lookup_top_row, .left_column = 42, .lines = rows_of(field)};
  // The wide list adds two columns and needs the room from column 1 on.
  if (options.expanded_lookups == 'Y') {
    spec.columns.insert(spec.columns.end(), {{32, 25}, {117, 12}});
    spec.left_column = 1;
  }
  // Runs before ask_key overwrites the field, so the list still receives what was typed.
  return ask_key(rt, field, customer_id, EmptyField::opens_list, [&]() -> std::optional<std::string> {
    const LookupOutcome outcome =
        EXLOOKUP(rt, customers, spec, {customer_id.str(), "", highest_key}, "SELECT CUSTOMER ID");
    if (!outcome.chosen) return std::nullopt;
    return outcome.chosen->text;
  });
}

Input GETSHIPID(const Table<ArShipToRecord>& addresses, const Text<6>& customer_id, const IdField& field,
                Text<6>& ship_to_id, bool add_mode) {
  Runtime& rt = addresses.runtime();
  const auto pick = [&] {
    return pick_code(addresses, field, {"SELECT SHIP-TO ID", customer_id.str(), 6, 13, 25});
  };
  for (;;) {
    const Input input = ask_key(rt, field, ship_to_id, EmptyField::opens_list, pick);
    // Applies to a chosen ID as well as a typed one. In add mode the customer's own ID goes
    // through.
    if (!input.accepted() || add_mode || ship_to_id != customer_id) return input;
    if (const auto address = addresses.find(customer_id.str() + ship_to_id.str())) addresses.remove(*address);
    rt_message(rt, "The Shipping ID cannot be the same as the Customer ID.");
  }
}

Input GETDISTCODE(const Table<ArDistributionRecord>& distribution, std::string_view code_type,
                  const IdField& field, char& code_value) {
  Runtime& rt = distribution.runtime();
  const auto pick = [&] {
    return pick_code(distribution, field, {"SELECT CODE", padded(code_type, 2), 1, 4, 20});
  };
  for (;;) {
    const Input input = ask_key(rt, field, code_value, EmptyField::counts, pick);
    // A code outside the set, such as 'a', rings the bell, is blanked and is asked again; it never
    // reaches the caller.
    if (!input.accepted() || distribution_codes.find(code_value) != std::string_view::npos) return input;
    ring_bell(rt);
    code_value = ' ';
  }
}

Input GETTAXCODE(const Table<ArTaxRecord>& taxes, const IdField& field, Text<3>& tax_code) {
  return ask_key(taxes.runtime(), field, tax_code, EmptyField::counts, [&] {
    return pick_code(taxes, field, {"SELECT TAX CODE", "", 3, 10, 20});
  });
}

bool ASKADDCODE(Runtime& rt, std::string_view text) {
  // Named, so that the window lives until the answer has been given; a temporary would end with
  // its own statement.
  const Window window(rt, "020306401065<>");
  return rt_inputyn(rt, "[W02M0102LB]" + plain(text) + " NOT FOUND[RR] ADD (Y/N):[H]<Y001301029>", true)
      .yes();
}

bool ASKADDCUST(Runtime& rt) {
  const Window window(rt, "010308261154<>");
  rt_show(rt, "[W01M0104HB]CUSTOMER NOT FOUND.<>");
  return rt_inputyn(rt, "[W01M0204H]   ADD? (Y/N): <Y000001>", false).yes();
}

bool LOWERCASEWARN(Runtime& rt, std::string_view customer_id) {
  // The question is put only if capitals changes the ID: "Smith1" is asked about, while "10045"
  // answers false at once.
  return capitals(customer_id) != customer_id &&
         ask(rt,
             "This Customer ID contains lower case letters.  This may cause problems in the Point of Sale "
             "program.",
             "03]Do you wish to re-enter the Customer ID? (Y/N): <Y000001>", true)
             .yes();
}

}  // namespace qta::ar
