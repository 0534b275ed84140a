#pragma once

#include <string>
#include <string_view>

namespace qta {

// Gives up quietly when the descriptor fails. Safe in a signal handler.
void write_all(int descriptor, std::string_view bytes);

// Appends one byte, or none when the read was interrupted. False when the input has ended or failed.
// Bytes are taken singly so that input which is meant for a child process stays where it is.
[[nodiscard]] bool read_byte(int descriptor, std::string& bytes);

}  // namespace qta
