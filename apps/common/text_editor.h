#pragma once

#include <string>
#include <string_view>

#include "runtime/runtime.h"

namespace qta {

// Where and how a text is edited. Rows and columns are the screen's, counted from 1.
struct EditWindowRecord {
  enum Frame { no_frame, single_line, double_line };
  enum Mode { show, edit };

  int top_row = 2;  // of the text; the frame lies outside it
  int left_column = 2;
  int height = 1;
  int width = 1;
  int colour_group = 1;
  int frame = no_frame;
  int mode = edit;
  Key end_key = 0;        // set by the editor: Enter, list_result::escape, or a function key of the key line
  std::string help_file;  // "AROPTS.MSG"
  std::string help_key;   // blank for no help
};

// Edits as much of the text as the window holds, in place and with word wrap (see WrappedText). It draws
// straight on the screen, over the driver's windows, and leaves the text there without its frame.
//
// `key_line` names the function keys that end editing, for the four places of the bottom row:
// "|||0 F10 - Done". The answer is 0; -1 to -9 for a bad top row, left column, height, width, bottom, right
// side, colour group, frame or mode; -10 for an empty text.
[[nodiscard]] int txedit(Runtime& rt, std::string& text, std::string_view key_line, std::string_view title,
                         EditWindowRecord& window);

}  // namespace qta
