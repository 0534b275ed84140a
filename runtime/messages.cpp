#include "runtime/messages.h"

#include <algorithm>

#include "driver/services.h"

namespace qta {
namespace {

// Window 9 is kept for messages, so that one can appear over any of a program's own windows.
const std::string message_window = "09";
constexpr int bottom_row = 21;
constexpr int most_text_rows = 13;

// As wide as the longest prompts need, with a blank row and the prompt's row under the text.
std::string window_for(int text_rows, std::string_view title) {
  return message_window + "10" + two_digits(bottom_row - text_rows - 3) + "03" + two_digits(bottom_row) +
         "78<" + std::string(title) + ">";
}

class MessageWindow {
 public:
  // The window grows until the text fits.
  MessageWindow(Runtime& rt, const Message& message, std::string_view title) : rt_(rt) {
    const bool is_coded = !message.msg_code.empty();
    for (;;) {
      rt_winclose(rt, message_window);
      const int result =
          rt.driver().dsv_message(window_for(text_rows_, title), is_coded ? rt.common.msg_file : "",
                                  is_coded ? message.msg_code : message.msg_text);
      if (result != service_ok) throw RuntimeError(result, "Cannot open the message window");
      const int needed = std::min(rt.driver().message_rows(), most_text_rows);
      if (needed <= text_rows_) return;
      text_rows_ = needed;
    }
  }
  ~MessageWindow() { rt_winclose(rt_, message_window); }

  std::string form(std::string_view prompt) const {
    return "[W" + message_window + "M" + two_digits(text_rows_ + 2) + std::string(prompt);
  }

 private:
  Runtime& rt_;
  int text_rows_ = 1;
};

}  // namespace

Message coded(int number) {
  Message message("");
  message.msg_code = zero_padded(number, 3);
  return message;
}

Input rt_message(Runtime& rt, const Message& message, std::string_view msg_prompt) {
  const MessageWindow window(rt, message, " ERROR ");
  return wait_at(rt, window.form(msg_prompt));
}

Input rt_notice(Runtime& rt, const Message& message, std::string_view msg_prompt) {
  const MessageWindow window(rt, message, "");
  return wait_at(rt, window.form(msg_prompt));
}

Answer ask(Runtime& rt, const Message& message, std::string_view msg_prompt, bool default_answer) {
  const MessageWindow window(rt, message, "");
  return rt_inputyn(rt, window.form(msg_prompt), default_answer);
}

}  // namespace qta
