#include "apps/ar/options/options_forms.h"
#include "apps/ar/options/options_rules.h"
#include "apps/common/form_editor.h"

namespace qta::ar {
namespace {

const std::string labels =
    "[M0101KLM0202]Payment Terms Options"
    "[RRM0004]Terms Code 1[M0043]Terms Code 4"
    "[RM0006]Description....:[M0045]Description....:"
    "[RM0006]Discount Pct...:[M0045]Discount Pct...:"
    "[RM0006]Discount Days..:[M0045]Discount Days..:"
    "[RM0006]Due Days.......:[M0045]Due Days.......:"
    "[RM0004]Terms Code 2[M0043]Terms Code 5  *For Special Use *"
    "[RM0006]Description....:[M0045]Description....:"
    "[RM0006]Discount Pct...:[M0045]Discount Pct...:"
    "[RM0006]Discount Days..:[M0045]Discount Date..:"
    "[RM0006]Due Days.......:[M0045]Force Nxt Month:"
    "[RM0004]Terms Code 3[M0045]Due Date.......:"
    "[RM0006]Description....:[M0045]Force Nxt Month:"
    "[RM0006]Discount Pct...:"
    "[RM0006]Discount Days..:"
    "[RM0006]Due Days.......:<>";

const std::string fields =
    "{!   0}[H]<A052311102Q062306103N072302104N082302105"
    "A102311102Q112306103N122302104N132302105"
    "A152311102Q162306103N172302104N182302105"
    "A056211102Q066206103N076202104N086202105"
    "A106211102Q116206103N126202104Y136201259N146202105Y156201260";

FormVariables variables_of(ArOptionsRecord& options) {
  FormVariables list;
  for (std::size_t code = 0; code < terms_code_count; ++code) {
    list.insert(list.end(), {options.terms_description[code], options.discount_percent[code],
                             options.discount_days[code]});
    if (code == day_of_month_terms) list.emplace_back(options.terms5_discount_next_month);
    list.emplace_back(options.due_days[code]);
  }
  list.emplace_back(options.terms5_due_next_month);
  return list;
}

// Until F10 finds the terms in order.
void edit(Runtime& rt, ArOptionsRecord& options) {
  rt_show(rt, labels);
  FormEditor form(rt, fields + ">", variables_of(options));
  for (;;) {
    const Input input = form.run();
    if (input.field == terms_field::discount_next_month && options.terms5_discount_next_month == 'Y') {
      options.terms5_due_next_month = 'Y';
    }
    if (const std::optional<Message> message = terms_field_fault(options, input.field)) {
      rt_message(rt, *message);
    } else if (input.key != key::f10) {
      form.move_on();
    } else if (const std::optional<FormFault> fault = terms_fault(options)) {
      rt_message(rt, fault->message);
      form.go_to(fault->field);
    } else {
      return rt_show_fields(rt, fields + "!", variables_of(options));
    }
  }
}

}  // namespace

Verdict review_payment_terms(Runtime& rt, ArOptionsRecord& options) {
  rt_show(rt, labels);
  rt_show_fields(rt, fields + "!", variables_of(options));
  return ask_to_accept(rt, "[M2020H]Accept (Y/N)..:<Y{  8 }203601157>", [&] { edit(rt, options); });
}

}  // namespace qta::ar
