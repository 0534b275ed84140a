#pragma once

#include <string>

#include "platform/keys.h"

namespace qta {

// The form maps Home and End to these; F3 and F4 have the same codes and do the same.
inline constexpr Key field_start_key = key::f3;
inline constexpr Key field_end_key = key::f4;

// The editing of one field's text. Keys that leave the field never get here.
class FieldEntry {
 public:
  virtual ~FieldEntry() = default;

  // False for a key that the field cannot take, which changes nothing.
  [[nodiscard]] virtual bool press(Key pressed) = 0;
  // Empties the field and starts again.
  virtual void clear() = 0;
  // Starts again after a failed check, at its position (from 1) where the field allows.
  virtual void restart(int position) = 0;

  virtual std::string text() const = 0;
  // From 0.
  virtual int cursor() const = 0;
};

}  // namespace qta
