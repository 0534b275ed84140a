/*
 * Puts questions to the operator and waits until an answer fits, and words the messages about
 * disks. The constructor has the streams catch interrupts, which end the run where
 * allow_interruption() is called. Input that has come to its end counts as an interruption too, so
 * no question can repeat forever without an operator.
 */
#include "archive/operator.h"

#include "archive/endings.h"
#include "support/text.h"

namespace qta::archive {

Operator::Operator(Streams& streams) : streams_(streams) { streams.catch_interrupts(); }

void Operator::allow_interruption() {
  if (streams_.interrupted()) end_interrupted();
}

char Operator::key() {
  const auto pressed = streams_.read_key();
  if (pressed) return *pressed;
  tell("\n");
  end_interrupted();
}

void Operator::wait_until_ready() {
  // Keys typed ahead must not pass for the go-ahead.
  streams_.discard_input();
  tell("Press any key when ready...");
  key();
  tell("\n\n");
}

char Operator::ask_key(std::string_view question, std::string_view answers) {
  while (true) {
    tell(question);
    const char answer = capital(key());
    // A key that is not among the answers brings the question again. `answers` must be in
    // capitals.
    if (answers.find(answer) == std::string_view::npos) continue;
    tell(std::string{answer, '\n'});
    return answer;
  }
}

char Operator::ask_line(std::string_view question, std::string_view answers) {
  while (true) {
    tell(question);
    const auto line = streams_.read_line();
    if (!line) break;
    // An empty line or a whole word such as "YES" is asked again.
    if (line->size() == 1 && contains(answers, capitals(*line))) return capital(line->front());
  }
  tell("\n");
  end_interrupted();
}

std::string about_disk(char drive, std::string_view remark) {
  return "The disk in drive " + drive_name(drive) + " " + std::string(remark) + "\n";
}

std::string disk_is_in_drive(int number, char drive) {
  return "Backup disk " + std::to_string(number) + " is in drive " + drive_name(drive) + "\n";
}

std::string put_disk_in_drive(int number, char drive) {
  return "Put backup disk " + std::to_string(number) + " in drive " + drive_name(drive) + "\n";
}

}  // namespace qta::archive
