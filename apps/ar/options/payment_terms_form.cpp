/*
 * Shows the payment terms of all five codes and lets the user edit them in the record handed in. A
 * field is checked when the user leaves it, and F10 also has the terms checked as a whole, since
 * some faults only show between fields. Until both find nothing wrong, the editor keeps running;
 * after that the question whether to accept is asked again.
 */
#include "apps/ar/options/options_forms.h"
#include "apps/ar/options/options_rules.h"
#include "apps/common/bound_fields.h"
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

// Codes 1 to 3 down the left, 4 and 5 on the right; the fifth names days of the month.
BoundFields fields_of(ArOptionsRecord& record) {
  // The order fixes the numbers in terms_field: four codes with four fields each make 16, so the
  // fifth code's discount day is field 19 and its last flag 22. The order is also the one in which
  // the fields are listed for the editor, down the left column and then the right.
  return {
      {"A052311102", record.terms_description[0]}, {"Q062306103", record.discount_percent[0]},
      {"N072302104", record.discount_days[0]},     {"N082302105", record.due_days[0]},
      {"A102311102", record.terms_description[1]}, {"Q112306103", record.discount_percent[1]},
      {"N122302104", record.discount_days[1]},     {"N132302105", record.due_days[1]},
      {"A152311102", record.terms_description[2]}, {"Q162306103", record.discount_percent[2]},
      {"N172302104", record.discount_days[2]},     {"N182302105", record.due_days[2]},
      {"A056211102", record.terms_description[3]}, {"Q066206103", record.discount_percent[3]},
      {"N076202104", record.discount_days[3]},     {"N086202105", record.due_days[3]},
      {"A106211102", record.terms_description[4]}, {"Q116206103", record.discount_percent[4]},
      {"N126202104", record.discount_days[4]},     {"Y136201259", record.terms5_discount_next_month},
      {"N146202105", record.due_days[4]},          {"Y156201260", record.terms5_due_next_month},
  };
}

// The end is '>' for entering and '!' for showing. This overload hides the shared markup_of from
// ordinary lookup; the call with one argument still finds it through the namespace of BoundField.
std::string markup_of(const BoundFields& fields, char end) { return "{!   0}[H]<" + markup_of(fields) + end; }

// Until F10 finds the terms in order.
void edit(Runtime& rt, ArOptionsRecord& options) {
  rt_show(rt, labels);
  const BoundFields fields = fields_of(options);
  FormEditor form(rt, markup_of(fields, '>'), variables_of(fields));
  for (;;) {
    const Input input = form.run();
    // Sets the due month along with the discount month, sparing the user a refusal at the due
    // month field. The reverse is not done: taking back the discount month leaves the due month at
    // 'Y'.
    if (input.field == terms_field::discount_next_month && options.terms5_discount_next_month == 'Y') {
      options.terms5_due_next_month = 'Y';
    }
    // Comes before the test for F10, so a faulty field holds the user whichever key was pressed.
    if (const std::optional<Message> message = terms_field_fault(options, input.field)) {
      rt_message(rt, *message);
    } else if (input.key != key::f10) {
      form.move_on();
    } else if (const std::optional<FormFault> fault = terms_fault(options)) {
      // The fault may lie far from the field where F10 was pressed, so the editor is sent to the
      // field it names.
      rt_message(rt, fault->message);
      form.go_to(fault->field);
    } else {
      return form.show();
    }
  }
}

}  // namespace

Verdict review_payment_terms(Runtime& rt, ArOptionsRecord& options) {
  rt_show(rt, labels);
  const BoundFields fields = fields_of(options);
  rt_show_fields(rt, markup_of(fields, '!'), variables_of(fields));
  return ask_to_accept(rt, "[M2020H]Accept (Y/N)..:<Y{  8 }203601157>", [&] { edit(rt, options); });
}

}  // namespace qta::ar
