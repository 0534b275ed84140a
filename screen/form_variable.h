#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/fields.h"

namespace qta {

// A reference to the variable behind a form's field, so that a call can list them as they are:
//
//   screen.formkeys(place, "[M0302]Name, amount, accept:<A033025Q043010Y053001>",
//                   {record.name, record.amount, accept});
//
// The field converts to whatever is bound. A text field takes a text. A number field takes any number.
// A yes/no field takes a bool, a number (-1 or 0) or a text ("Y" or "N"). A date field takes a number
// (the day number) or a text (the eight characters). The variable must outlive the reference.
class FormVariable {
 public:
  FormVariable(std::string& text) : FormVariable(Kind::string, &text) {}
  template <std::size_t Width>
  FormVariable(Text<Width>& text) : FormVariable(Kind::characters, text.span().data(), Width) {}
  FormVariable(char& character) : FormVariable(Kind::characters, &character, 1) {}
  FormVariable(bool& answer) : FormVariable(Kind::yes_no, &answer) {}
  FormVariable(std::int16_t& number) : FormVariable(Kind::int16, &number) {}
  FormVariable(int& number) : FormVariable(Kind::int32, &number) {}
  FormVariable(float& number) : FormVariable(Kind::float32, &number) {}
  FormVariable(double& number) : FormVariable(Kind::float64, &number) {}
  FormVariable(Int16& number) : FormVariable(Kind::int16, &number) {}
  FormVariable(UInt16& number) : FormVariable(Kind::uint16, &number) {}
  FormVariable(Int32& number) : FormVariable(Kind::int32, &number) {}
  FormVariable(UInt32& number) : FormVariable(Kind::uint32, &number) {}
  FormVariable(Single& number) : FormVariable(Kind::float32, &number) {}
  FormVariable(Double& number) : FormVariable(Kind::float64, &number) {}

  // Set where a number that is too long for a field that is only shown should appear as stars, and not
  // fail the form.
  bool stars_if_too_long = false;

  bool is_text() const { return kind_ == Kind::string || kind_ == Kind::characters; }

  // Empty for a number.
  std::string_view text() const;
  // A text of fixed width is padded or cut; a number is left alone.
  void set_text(std::string_view text) const;

  // A bool is -1 or 0, and a text is 0.
  double number() const;
  // Whether the variable's type has room for the number. A text has none.
  bool can_hold(double number) const;
  // An integer takes the nearest whole number. A number that it cannot hold is not stored.
  void set_number(double number) const;

 private:
  enum class Kind { string, characters, yes_no, int16, uint16, int32, uint32, float32, float64 };

  FormVariable(Kind kind, void* address, std::size_t width = 0)
      : kind_(kind), address_(address), width_(width) {}

  // Calls `action` with a zero of the variable's numeric type.
  template <class Action>
  auto with_number_type(Action action) const;

  Kind kind_;
  void* address_;
  std::size_t width_;
};

using FormVariables = std::vector<FormVariable>;

}  // namespace qta
