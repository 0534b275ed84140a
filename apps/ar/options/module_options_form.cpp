#include "apps/ar/options/options_forms.h"
#include "apps/ar/options/options_rules.h"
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
const std::string short_message_labels = "[M1750]Period 1:[M1850]Period 2:[M1950]Period 3:";

const std::string fields =
    "{   0}[H]<M023108106M033108107Y043101206Y053101109"
    "Y063101110Y073101188N{!   0}083102189Y093101108"
    "Y103101112Y113101190N123102111Y133101016Y143101017"
    "Y153101256Y163101114"
    "N173106115N{!   0}183106116N193106121C{!   0}027001071C{!   0}037001069"
    "Q{!   0}047009123Y057001124C{!   0}067001125Q{!   0}087006070"
    "Q{!   0}097006070Q{!   0}107006070Q{!   0}117006070"
    "A{!   0}147003113Y{!   0}167001257";
const std::string short_message_fields = "A176020218A186020218A196020218";

class ModuleOptionsForm {
 public:
  ModuleOptionsForm(Runtime& rt, ArOptionsRecord& options) : rt_(rt), options_(options) {}

  void show() {
    rt_show(rt_, labels + (extended() ? "" : short_message_labels) + "<>");
    rt_show_fields(rt_, field_list() + "!", variables());
  }

  // Until F10 finds every field in order.
  void edit() {
    for (int first_field = 1; !edit_from(first_field);) {
      first_field = extended() ? 1 : module_field::first_short_message;
    }
  }

 private:
  // False when the short messages come or go, which takes a new form.
  bool edit_from(int first_field) {
    show();
    const bool was_extended = extended();
    FormEditor form(rt_, field_list() + ">", variables());
    form.go_to(first_field);
    for (;;) {
      const Input input = form.run();
      store_numbers();
      const bool done = input.key == key::f10 && form.all_pass([&](int field) { return passes(field); });
      if (done) show();
      if (done || extended() != was_extended) return done;
      if (input.key != key::f10 && may_leave(input)) form.move_on();
    }
  }

  bool extended() const { return options_.extended_messages == 'Y'; }
  std::string field_list() const { return fields + (extended() ? "" : short_message_fields); }

  FormVariables variables() {
    ArOptionsRecord& record = options_;
    FormVariables list = {record.controller_password,
                          record.operator_password,
                          record.use_menus,
                          record.allow_changes,
                          record.force_control_reports,
                          record.keep_history,
                          period_,
                          record.post_to_gl,
                          record.consolidate_transactions,
                          record.check_credit_limit,
                          generation_,
                          record.print_company_name,
                          record.print_titles,
                          record.expanded_lookups,
                          record.auto_invoice_numbering,
                          starting_number_,
                          ending_number_,
                          reset_number_,
                          record.customer_types,
                          record.amount_or_percent,
                          record.min_amount,
                          record.include_past_charges,
                          record.balance_basis};
    list.insert(list.end(), record.charge_rates.begin(), record.charge_rates.end());
    list.insert(list.end(), {record.age_period_length, record.extended_messages});
    if (!extended()) list.insert(list.end(), record.short_messages.begin(), record.short_messages.end());
    return list;
  }

  void store_numbers() {
    options_.current_period = two_digits(period_);
    options_.file_generation = two_digits(generation_);
    options_.starting_invoice_number = zero_padded(starting_number_, 6);
    options_.ending_invoice_number = zero_padded(ending_number_, 6);
    options_.invoice_reset_number = zero_padded(reset_number_, 6);
  }

  // The way back from the ending number stays open, since it may be the starting number that is wrong.
  bool may_leave(const Input& input) const {
    return (input.field == module_field::ending_invoice_number && input.backwards()) || passes(input.field);
  }

  bool passes(int field) const {
    const std::optional<Message> fault = module_field_fault(options_, field);
    if (fault) rt_message(rt_, *fault);
    return !fault;
  }

  Runtime& rt_;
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
  ModuleOptionsForm form(rt, options);
  form.show();
  return ask_to_accept(rt, "[M2030H]Accept (Y/N)..:<Y{  8 }204701157>", [&] { form.edit(); });
}

}  // namespace qta::ar
