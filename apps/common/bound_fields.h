#pragma once

#include <string>
#include <vector>

#include "runtime/screens.h"

namespace qta {

// A field of a form's list, written beside the variable that it shows, so that the two lists that a form
// takes cannot drift apart:
//
//   const BoundFields fields = {{"C023108106", record.name}, {"Y043101206", record.use_menus}};
//   rt_form(rt, "<" + markup_of(fields) + ">", variables_of(fields));
struct BoundField {
  std::string markup;
  FormVariable variable;
};

using BoundFields = std::vector<BoundField>;

inline std::string markup_of(const BoundFields& fields) {
  std::string markup;
  for (const BoundField& field : fields) markup += field.markup;
  return markup;
}

inline FormVariables variables_of(const BoundFields& fields) {
  FormVariables variables;
  for (const BoundField& field : fields) variables.push_back(field.variable);
  return variables;
}

}  // namespace qta
