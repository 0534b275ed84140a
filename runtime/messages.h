#pragma once

#include <string>
#include <string_view>

#include "runtime/screens.h"

// The message window: a text with a prompt under it. A prompt begins with its column and the rest of a
// command, and ends with a field: "03K][H]RETRY - Y/N:<Y001601>".

namespace qta {

// A text, in which a carriage return ends a line, or a numbered message of the file `msg_file`.
struct Message {
  Message(std::string text) : msg_text(std::move(text)) {}
  Message(const char* text) : msg_text(text) {}

  std::string msg_text;
  std::string msg_code;
};

// Message "044" for 44.
Message coded(int number);

// Shows an error or a refusal until a key ends the prompt.
Input rt_message(Runtime& rt, const Message& message, std::string_view msg_prompt = prompt_enter);

// The same for news that is no error: the window has no title.
Input rt_notice(Runtime& rt, const Message& message, std::string_view msg_prompt = prompt_enter);

// The same with a prompt whose field is a yes/no field.
Answer ask(Runtime& rt, const Message& message, std::string_view msg_prompt, bool default_answer);

}  // namespace qta
