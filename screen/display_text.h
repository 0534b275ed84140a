#pragma once

#include "screen/desk.h"
#include "screen/markup_reader.h"

namespace qta {

// Writes a form's text, with its bracketed commands, up to the '<' of the field list or the end. It
// starts at the window's cursor and leaves that where the text ended. Throws MarkupError.
void write_display_text(Desk& desk, TextWindow& window, MarkupReader& reader);

// The same for a text that is on the screen already: only the cursor moves.
void pass_display_text(Desk& desk, TextWindow& window, MarkupReader& reader);

}  // namespace qta
