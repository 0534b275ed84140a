#pragma once

#include "platform/station.h"

namespace qta {

// While it lives, a disk that is not ready, write-protected or failing is put to the user on the bottom
// row of the screen. Enter tries again. Esc fails that operation and, without asking, every later one.
class CriticalErrorPrompt {
 public:
  // `attribute` is that of the bottom row while the question stands there.
  CriticalErrorPrompt(Station& station, TextAttribute attribute);

  bool escaped() const { return escaped_; }

 private:
  CriticalAnswer ask(DosError error);

  Console& console_;
  TextAttribute attribute_;
  bool escaped_ = false;
  CriticalErrorScope scope_;
};

}  // namespace qta
