/*
 * Shows the module options and lets the user change them in the record handed in. One form object
 * serves the whole review: it draws the screen, and each round of editing builds an editor over
 * the same list of fields. Numbers that the record keeps as digits are edited in integer members
 * and written back after every run of the editor, so that the checks, which read the record, see
 * what was typed. Switching the extended messages on or off changes the list of fields, so the
 * form is then built anew.
 */
#include "apps/ar/options/options_forms.h"
#include "apps/ar/options/options_rules.h"
#include "apps/common/bound_fields.h"
#include "apps/common/form_editor.h"

namespace qta::ar {
namespace {

const std::string labels =
    "[M0101KLM0102]General Module Options[S19]Service Charge Options"
    "[RM0005]Controller Password.....:[S16]Customer Types........:"
    "[RM0005]Operator Password.......:[S16]Amount or Percentage..:"
    "[RM0005]Use Menus...............:[S16]Min Amount............:"
    "[RM0005]Allow Changes/Deletions.:[S16]Include Past Charges..:"
    "[RM0005]Force Control Reports...:[S16]Avg Daily/Ending Bal..:"
    "[RM0005]Keep Historical Detail..:[S16]Service Chg Amts/Pcts"
    "[RM0005]Current G/L Period......:[S18]Code 1..............:"
    "[RM0005]Post to General Ledger..:[S18]Code 2..............:"
    "[RM0005]Consolidate A/R Trans...:[S18]Code 3..............:"
    "[RM0005]Check Credit Limit......:[S18]Code 4..............:"
    "[RM0005]Generation Number.......:"
    "[RM0005]Print Company Name......:[S13]Age Analysis Options"
    "[RM0005]Print Titles............:[S16]Age Period Length.....:"
    "[RM0005]Use Expanded Lookups....:[S16]Dunning Messages"
    "[RM0005]Auto Invoice Numbering..:[S20]Extended Messages.:"
    "[RM0005]Starting Invoice Number.:"
    "[RM0005]Ending Invoice Number...:"
    "[RM0005]Invoice Reset Number....:";
// Drawn only while the extended messages are off, beside the three fields that fields() adds in
// that state.
const std::string short_message_labels = "[M1750]Period 1:[M1850]Period 2:[M1950]Period 3:";

const std::string form_head = "{   0}[H]<";

class ModuleOptionsForm {
 public:
  ModuleOptionsForm(Runtime& rt, ArOptionsRecord& options) : rt_(rt), options_(options) {}

  void show() {
    rt_show(rt_, labels + (extended() ? "" : short_message_labels) + "<>");
    const BoundFields bound = fields();
    // The closing "!" goes with showing the values, the ">" in edit_from with entering them.
    rt_show_fields(rt_, form_head + markup_of(bound) + "!", variables_of(bound));
  }

  // Until F10 finds every field in order.
  void edit() {
    // After the extended messages are switched on, editing restarts at field 1. After they are
    // switched off it goes on at field 30, the first short message, which directly follows the
    // switch, field 29.
    for (int first_field = 1; !edit_from(first_field);) {
      first_field = extended() ? 1 : module_field::first_short_message;
    }
  }

 private:
  // False when the short messages come or go, which takes a new form.
  bool edit_from(int first_field) {
    show();
    // Taken before any input, because the list of fields bound below fits only this state.
    const bool was_extended = extended();
    const BoundFields bound = fields();
    FormEditor form(rt_, form_head + markup_of(bound) + ">", variables_of(bound));
    form.go_to(first_field);
    for (;;) {
      const Input input = form.run();
      // A period entered as 5 reaches the record as "05" here, before the checks look at it.
      store_numbers();
      // F10 counts only when all fields pass; the other keys check just the field being left.
      const bool done = input.key == key::f10 && form.all_pass([&](int field) { return passes(field); });
      if (done) show();
      // An accepted F10 ends the editing even if the switch changed in the same run; show() has by
      // then drawn the form in its new state.
      if (done || extended() != was_extended) return done;
      if (input.key != key::f10 && may_leave(input)) form.move_on();
    }
  }

  bool extended() const { return options_.extended_messages == 'Y'; }
  // In the order of the fields' numbers (module_field).
  BoundFields fields() {
    // The place in this list is the field's number: period_ stands seventh and
    // module_field::current_period is 7. An entry put in or taken out means renumbering
    // module_field from there on.
    ArOptionsRecord& record = options_;
    BoundFields bound = {
        {"M023108106", record.controller_password},
        {"M033108107", record.operator_password},
        {"Y043101206", record.use_menus},
        {"Y053101109", record.allow_changes},
        {"Y063101110", record.force_control_reports},
        {"Y073101188", record.keep_history},
        {"N{!   0}083102189", period_},
        {"Y093101108", record.post_to_gl},
        {"Y103101112", record.consolidate_transactions},
        {"Y113101190", record.check_credit_limit},
        {"N123102111", generation_},
        {"Y133101016", record.print_company_name},
        {"Y143101017", record.print_titles},
        {"Y153101256", record.expanded_lookups},
        {"Y163101114", record.auto_invoice_numbering},
        {"N173106115", starting_number_},
        {"N{!   0}183106116", ending_number_},
        {"N193106121", reset_number_},
        {"C{!   0}027001071", record.customer_types},
        {"C{!   0}037001069", record.amount_or_percent},
        {"Q{!   0}047009123", record.min_amount},
        {"Y057001124", record.include_past_charges},
        {"C{!   0}067001125", record.balance_basis},
        {"Q{!   0}087006070", record.charge_rates[0]},
        {"Q{!   0}097006070", record.charge_rates[1]},
        {"Q{!   0}107006070", record.charge_rates[2]},
        {"Q{!   0}117006070", record.charge_rates[3]},
        {"A{!   0}147003113", record.age_period_length},
        {"Y{!   0}167001257", record.extended_messages},
    };
    // Appended last, as fields 30 to 32, so that their coming and going leaves the other numbers
    // alone.
    if (!extended()) {
      bound.insert(bound.end(), {{"A176020218", record.short_messages[0]},
                                 {"A186020218", record.short_messages[1]},
                                 {"A196020218", record.short_messages[2]}});
    }
    return bound;
  }

  void store_numbers() {
    options_.current_period = two_digits(period_);
    options_.file_generation = two_digits(generation_);
    // Leading zeros fill the six places: 125 becomes "000125".
    options_.starting_invoice_number = zero_padded(starting_number_, 6);
    options_.ending_invoice_number = zero_padded(ending_number_, 6);
    options_.invoice_reset_number = zero_padded(reset_number_, 6);
  }

  // The way back from the ending number stays open, since it may be the starting number that is wrong.
  bool may_leave(const Input& input) const {
    return (input.field == module_field::ending_invoice_number && input.backwards()) || passes(input.field);
  }

  // Shows the message itself, so a caller only has to keep the user on the form.
  bool passes(int field) const {
    const std::optional<Message> fault = module_field_fault(options_, field);
    if (fault) rt_message(rt_, *fault);
    return !fault;
  }

  Runtime& rt_;
  // Has to stay declared before the numbers below: members are initialised in the order of their
  // declaration, and those read this record.
  ArOptionsRecord& options_;
  // The record holds these as digits.
  int period_ = leading_number(options_.current_period);
  int generation_ = leading_number(options_.file_generation);
  int starting_number_ = leading_number(options_.starting_invoice_number);
  int ending_number_ = leading_number(options_.ending_invoice_number);
  int reset_number_ = leading_number(options_.invoice_reset_number);
};

}  // namespace

Verdict review_module_options(Runtime& rt, ArOptionsRecord& options) {
  // Outlives the rounds of question and editing, so the integer members keep what was entered when
  // the user answers No and edits again.
  ModuleOptionsForm form(rt, options);
  form.show();
  return ask_to_accept(rt, "[M2030H]Accept (Y/N)..:<Y{  8 }204701157>", [&] { form.edit(); });
}

}  // namespace qta::ar
