#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addon/library/byte_stream.h"
#include "addon/screens/display.h"
#include "support/fields.h"

// One screen of a library's record file:
//
//   kind (1)  window (4: top, left, bottom, right)  body length (2)  body (ScreenText)
//   text:   previous page (2)  next page (2)
//   input:  frame (4)  InputDef
//   menu:   frame (4)  field count (1)  FieldDef ...
//
// Where a screen names another one, 0 means none.

namespace qta::addon {

enum class ScreenKind : std::uint8_t { text = 1, input = 2, menu = 3 };
enum class InputType : std::uint8_t { text = 1, number = 2 };
enum class FieldAction : std::uint8_t { edit = 1, choose = 2 };

struct InputDef {
  UInt16 prompt_screen;              // 0
  std::uint8_t row = 0;              // 2
  std::uint8_t column = 0;           // 3
  std::uint8_t length = 0;           // 4
  InputType type = InputType::text;  // 5
  UInt16 help_screen;                // 6
};
static_assert(sizeof(InputDef) == 8);

struct FieldDef {
  std::uint8_t row = 0;                      //  0 the selection bar
  std::uint8_t column = 0;                   //  1
  std::uint8_t width = 0;                    //  2
  FieldAction action = FieldAction::choose;  //  3
  UInt16 help_screen;                        //  4
  InputDef input;                            //  6
  Int16 value;                               // 14
};
static_assert(sizeof(FieldDef) == 16);

struct ScreenRecord {
  ScreenKind kind = ScreenKind::text;
  Window window;
  std::string body;
  int prev_page = 0;
  int next_page = 0;
  std::optional<Window> frame;
  InputDef input;
  std::vector<FieldDef> fields;
};

// The window of the result lies on the screen and a menu has a field; anything else is an internal error.
ScreenRecord read_screen_record(ByteReader& reader);
std::string screen_record_bytes(const ScreenRecord& screen);

}  // namespace qta::addon
