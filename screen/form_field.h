#pragma once

#include <string>
#include <vector>

#include "screen/form_variable.h"
#include "screen/key_set.h"
#include "screen/text_window.h"

namespace qta {

enum class FieldType {
  text,             // A
  capitals,         // C
  hidden,           // I: nothing of it is drawn
  masked,           // M: capitals, drawn as stars
  yes_no,           // Y
  date,             // D
  date_or_blank,    // B
  unsigned_number,  // N
  signed_number,    // O, and P to X for 1 to 9 decimals
};

struct FormField {
  FieldType type = FieldType::text;
  int decimals = 0;
  KeySet keys;
  int row = 0;  // in the form's window, from 0
  int column = 0;
  int length = 0;
  std::string help_code;
  std::string text;  // as it is being edited; always `length` characters

  bool is_number() const { return type == FieldType::unsigned_number || type == FieldType::signed_number; }
  bool is_date() const { return type == FieldType::date || type == FieldType::date_or_blank; }
  bool is_text() const { return !is_number() && !is_date() && type != FieldType::yes_no; }
};

struct FieldList {
  std::vector<FormField> fields;
  bool takes_input = false;
};

// Reads "<C{2  0}022902002...>" (input) or "<...!" (display only): for each field its type, key set,
// row, column, length and help code. A row or column of 00 is that of the window's cursor, which moves
// from field to field. A text's length of 00 is that of its variable. Throws MarkupError.
FieldList read_field_list(MarkupReader& reader, const KeySet& form_keys, const FormVariables& variables,
                          TextWindow& window);

// The characters that stand for the field on the screen.
std::string visible_text(const FormField& field);

}  // namespace qta
