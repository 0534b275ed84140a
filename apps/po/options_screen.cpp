/*
 * Alternates between the question and the form until the question gets an answer other than No.
 */
#include "apps/po/options_screen.h"

namespace qta::po {

bool OptionsScreen::accepted(Runtime& rt) const {
  const std::string question =
      "[M1901KL]" + std::string(80, '\xC4') + "[M2001] ACCEPT? (Y/N)...: <Y000001092>";
  rt_show(rt, labels);
  for (;;) {
    rt_show_fields(rt, fields + "!", variables);
    const Answer answer = rt_inputyn(rt, question, true);
    if (!answer.no()) return answer.yes();
    FormEditor form(rt, fields + ">", variables);
    // The form runs again, with its typed values, until field_left sends the user to the question.
    for (bool done = false; !done;) done = field_left(form, form.run());
  }
}

}  // namespace qta::po
