#pragma once

#include <functional>
#include <string_view>

#include "platform/program_entry.h"
#include "runtime/runtime.h"

// The frame of an application program:
//
//   extern "C" int qta_program_entry(qta::Station& station, const qta::ProgramStart& start) {
//     return qta::run_application(station, [](qta::Runtime& rt) { ... });
//   }

namespace qta {

// The window above the forms in which programs show their heading. It stays open from program to program.
inline const std::string heading_window = "060301010480<>";

// Sets the standard function-key labels, reads the hand-over block, runs the body under the error trap, and
// closes the files however the body ends.
int run_application(Station& station, const std::function<void(Runtime&)>& body);

// Runs the work under the error trap. False when an error ended it and has been reported. The ways in which
// a program or the station ends are not errors, and pass through.
bool trap_errors(Runtime& rt, const std::function<void()>& work);

// The system-error screen.
void rt_errreport(Runtime& rt, int number, std::string_view text);

// Makes the screen ready: closes the windows that an earlier program left, except its heading.
void rt_startup(Runtime& rt);
// Opens the heading window, empty, unless the program before left it open.
void keep_heading_window(Runtime& rt);
// A window keeps the colours in which it was opened. After a change of colours, this opens the base window
// and the heading window afresh, both empty.
void take_up_colours(Runtime& rt);
// Closes every window and blanks the screen, as a program does before the suite ends.
void clear_screen(Runtime& rt);

// Closes all files and reads the company record and the terminal's printers into the common block. False,
// after a message, when the hand-over block names no company, or a configuration type that is not there.
[[nodiscard]] bool rt_startcheck(Runtime& rt);

// Reads the driver's block into `hand_over` and its fields into the common block. False when no program
// has written one yet; nothing changes then.
bool rt_getblock(Runtime& rt);
void rt_putblock(Runtime& rt);

// The command list that the driver runs after this program; an empty one ends the driver.
void rt_setnext(Runtime& rt, std::string_view next_program);
[[noreturn]] void rt_end(Runtime& rt);
// Closes the files, names the next program and ends.
[[noreturn]] void rt_chain(Runtime& rt, std::string_view next_program);

}  // namespace qta
