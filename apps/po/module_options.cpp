/*
 * Edits the module options on a draft of the record. variables_of settles the flags as 'Y' or 'N'
 * and ties the draft's members to the form, so that Checks sees the current entries when a field
 * is left. A field that fails its check holds the user there, and the caller's record changes only
 * after the screen is accepted.
 */
#include "apps/po/module_options.h"

#include <algorithm>

#include "apps/po/options_screen.h"
#include "runtime/messages.h"

namespace qta::po {
namespace {

// Positions in the form, counted from 1, in the order in which variables_of lists the members: two
// passwords, twelve flags (3 to 14) and three numbers (15 to 17). A member added or moved there
// shifts these values, and fields_for must keep the same order.
enum Field {
  controller_password = 1,
  preprinted_forms = 7,
  print_company_name,
  inventory_interface,
  add_new_items,
  auto_numbering = 14,
};

const std::string labels =
    "[CM0202L]PURCHASE ORDER MODULE OPTIONS :[M0048]AUTOMATIC NUMBERING OPTIONS:"
    "[RRM0002]Controller Password...........:[M0048]Current P/O Number...:"
    "[RM0002L]Operator Password.............:[M0048]Ending P/O Number....:"
    "[RM0002L]Use Menus.....................:[M0048]P/O Reset Number.....:"
    "[RM0002L]Allow Changes/Deletions.......:"
    "[RM0002L]Force Control Reports.........:"
    "[RM0002L]Grand Totals Page.............:"
    "[RM0002L]Preprinted Forms..............:"
    "[RM0002L]Print Company Name On P/O.....:"
    "[RM0002L]Interface With Inventory......:"
    "[RM0002L]Add New Items To Inventory....:"
    "[RM0002L]Add New Vendors To A/P........:"
    "[RM0002L]Enter Costs At Receipt........:"
    "[RM0002L]Enter New Items At Receipt....:"
    "[RM0002L]Automatic P/O Numbering.......:<>";

std::string fields_for(const PoOptionsRecord& options) {
  // Seven positions hold six digits and a minus sign; eleven hold even -2147483648. A single
  // number of 1,000,000 widens all three fields.
  const auto fits = [](std::int32_t number) { return number >= -999'999 && number <= 999'999; };
  const bool all_fit =
      fits(options.current_po_number) && fits(options.ending_po_number) && fits(options.po_reset_number);
  // A stored number of more than six digits gets all the room it can need, so that it comes back unchanged.
  const std::string column_and_length = all_fit ? "7107" : "7011";
  return "{  0}[H]<M{!  0}043408002M053408002Y063401003Y073401004Y083401005Y093401008"
         "Y{!  0}103401013Y{!  0}113401086Y{!  0}123401014Y{!  0}133401045"
         "Y143401084Y153401082Y163401085Y{!  0}173401009"
         "O04" +
         column_and_length + "010O05" + column_and_length + "011O06" + column_and_length + "012";
}

FormVariables variables_of(PoOptionsRecord& options) {
  FormVariables variables = {options.controller_password, options.operator_password};
  // Only this flag defaults to 'Y'. The step has to come before the loop, which would turn a blank
  // into 'N'.
  if (options.use_menus != 'N') options.use_menus = 'Y';
  for (char* flag : {&options.use_menus, &options.allow_changes, &options.force_control_reports,
                     &options.grand_totals_page, &options.preprinted_forms, &options.print_company_name,
                     &options.inventory_interface, &options.add_new_items, &options.add_new_vendors,
                     &options.costs_at_receipt, &options.new_items_at_receipt, &options.auto_numbering}) {
    if (*flag != 'Y') *flag = 'N';
    variables.emplace_back(*flag);
  }
  variables.insert(variables.end(),
                   {options.current_po_number, options.ending_po_number, options.po_reset_number});
  return variables;
}

// The cross-checks of one visit of the screen.
class Checks {
 public:
  Checks(const Purchasing& module, PoOptionsRecord& options)
      : rt_(module.rt),
        orders_(module.orders),
        options_(options),
        first_interface_(options.inventory_interface) {}

  bool passes(int field) {
    switch (field) {
      case preprinted_forms:
      case print_company_name: return order_shows_company();
      case inventory_interface: return interface_is_possible();
      case add_new_items: return options_.add_new_items == 'N' || interfaced() || refuse(56);
      default: return true;
    }
  }

 private:
  bool interfaced() const { return options_.inventory_interface == 'Y'; }

  bool refuse(int code) const {
    rt_message(rt_, coded(code));
    return false;
  }

  // Asks only when both flags are 'N'. A yes is remembered for the rest of the visit, so that
  // leaving the other field does not ask again; any other answer keeps the user on the field.
  bool order_shows_company() {
    if (options_.preprinted_forms == 'Y' || options_.print_company_name == 'Y' || confirmed_) return true;
    confirmed_ = ask(rt_, coded(63),
                     "02KH]Are you sure that you want both of these options set to 'N'? <Y000001>", false)
                     .yes();
    return confirmed_;
  }

  bool has_unfinished_orders() const {
    // While the module is being installed its order files are yet to be created, so they are not
    // searched.
    return !being_installed(rt_, Module::po) &&
           std::any_of(po_status::unfinished.begin(), po_status::unfinished.end(),
                       [&](char status) { return orders_.has_order_with(status); });
  }

  bool interface_is_possible() {
    if (interfaced() && !rt_.common.company_rec.installed(Module::in)) return refuse(17);
    // Compared with the value at the start of the visit, so setting the flag back to it passes
    // even with unfinished orders.
    if (options_.inventory_interface != first_interface_ && has_unfinished_orders()) return refuse(77);
    // Needed because F10 on this field ends the screen without a visit to add_new_items, whose own
    // check would refuse a 'Y' here.
    if (!interfaced()) options_.add_new_items = 'N';
    return true;
  }

  Runtime& rt_;
  const OrderFiles& orders_;
  PoOptionsRecord& options_;
  char first_interface_;
  bool confirmed_ = false;
};

// The three numbers are passed over while the numbering is not automatic.
void move_on(FormEditor& form, Input input, const PoOptionsRecord& options) {
  form.move_on();
  if (options.auto_numbering == 'Y') return;
  // Without automatic numbering, fields 15 to 17 are skipped: back from 1 leads to 14, and on from
  // 14 leads to 1.
  if (input.field == controller_password && input.backwards()) form.go_to(auto_numbering);
  if (input.field == auto_numbering && input.accepted()) form.go_to(controller_password);
}

}  // namespace

bool edit_module_options(const Purchasing& module, PoOptionsRecord& options) {
  PoOptionsRecord draft = options;
  // Has to precede Checks, which notes the interface flag: a blank noted before it became 'N'
  // would look like a change.
  const FormVariables variables = variables_of(draft);
  Checks checks(module, draft);
  // Any key but a step and F10 returns to the field that it left.
  const auto field_left = [&](FormEditor& form, Input input) {
    if (!checks.passes(input.field)) return false;
    if (input.key == key::f10) return true;
    if (steps(input)) move_on(form, input, draft);
    return false;
  };
  if (!OptionsScreen{labels, fields_for(draft), variables, field_left}.accepted(module.rt)) return false;
  options = draft;
  return true;
}

}  // namespace qta::po
