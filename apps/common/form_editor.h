#pragma once

#include <string>

#include "runtime/screens.h"

namespace qta {

// Steers the cursor through a form whose fields are checked as they are left:
//
//   FormEditor form(rt, markup, {record.name, record.period});
//   for (Input input = form.run(); input.key != key::f10; input = form.run()) {
//     if (is_valid(input.field)) form.move_on();  // otherwise the same field comes again
//   }
class FormEditor {
 public:
  FormEditor(Runtime& rt, std::string markup, FormVariables variables)
      : rt_(rt), markup_(std::move(markup)), variables_(std::move(variables)) {}

  // Shows the variables as they are now and takes input until the form ends.
  Input run() {
    last_ = rt_form(rt_, markup_, variables_, field_);
    field_ = last_.field;
    return last_;
  }

  // Only shows them.
  void show() const { rt_show_fields(rt_, markup_.substr(0, markup_.size() - 1) + "!", variables_); }

  void go_to(int field) { field_ = field; }
  // To the neighbour that the last key points at, round the ends of the form. A function key stays.
  void move_on() {
    if (last_.backwards()) field_ = last_.field > 1 ? last_.field - 1 : field_count();
    if (last_.accepted()) field_ = last_.field < field_count() ? last_.field + 1 : 1;
  }

  // Checks the fields in order, as F10 does, and goes to the first that fails. `passes` takes a field's
  // number.
  template <class Check>
  bool all_pass(Check passes) {
    for (int field = 1; field <= field_count(); ++field) {
      if (!passes(field)) {
        go_to(field);
        return false;
      }
    }
    return true;
  }

  int field_count() const { return static_cast<int>(variables_.size()); }

 private:
  Runtime& rt_;
  std::string markup_;
  FormVariables variables_;
  int field_ = 1;
  Input last_;
};

}  // namespace qta
