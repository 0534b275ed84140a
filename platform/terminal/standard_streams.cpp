/*
 * Carries text and keys between the program and the process's standard descriptors, translating
 * text only where a descriptor is a terminal. The console gives up the terminal before bytes are
 * read or written. A read then compares the signal counts with a baseline of interrupts. A
 * difference, or a request to end, sets interrupted_, and once that is noted the read returns
 * nothing.
 */
#include "platform/terminal/standard_streams.h"

#include <unistd.h>

#include "platform/code_page.h"
#include "platform/terminal/descriptor_io.h"
#include "platform/terminal/keyboard.h"

namespace qta {
namespace {

// Only the codes that lay out text act; a file name or a damaged record cannot steer the terminal.
std::string for_terminal(std::string_view text) {
  constexpr std::string_view layout_codes = "\a\b\t\n\r";
  std::string shown;
  for (char character : text) {
    if (layout_codes.find(character) != layout_codes.npos) {
      shown += character;
    } else {
      append_glyph(shown, character);
    }
  }
  return shown;
}

class StandardStreams final : public Streams {
 public:
  explicit StandardStreams(Console& console) : console_(console) {}

  void write_output(std::string_view text) override { write(STDOUT_FILENO, text); }
  void write_error(std::string_view text) override { write(STDERR_FILENO, text); }

  std::optional<char> read_key() override {
    // The watch must exist before begin_reading() takes its baseline, since the counts start from
    // 0 with the first watch.
    const SignalWatch watch;
    if (!begin_reading()) return std::nullopt;
    // Asking for the mode fails on a pipe or a file, and then the next byte is returned as it is.
    if (termios normal{}; tcgetattr(STDIN_FILENO, &normal) == 0) return read_terminal_key(normal);
    std::string byte;
    return read_more(byte) ? std::optional(byte[0]) : std::nullopt;
  }

  std::optional<std::string> read_line() override {
    const SignalWatch watch;
    if (!begin_reading()) return std::nullopt;
    std::string line;
    while (!line.ends_with('\n') && read_more(line)) continue;
    // An empty line still has its newline here, so nothing at all means the end of input. A last
    // line without a newline is returned, but an interrupt drops what was read so far.
    if (line.empty() || interrupted_) return std::nullopt;
    if (line.ends_with('\n')) line.pop_back();
    if (line.ends_with('\r')) line.pop_back();
    return isatty(STDIN_FILENO) ? from_utf8(line) : line;
  }

  void discard_input() override {
    console_.release_terminal();
    tcflush(STDIN_FILENO, TCIFLUSH);
  }

  void catch_interrupts() override {
    if (watch_) return;
    // From here on begin_reading() no longer clears interrupted_, so an interrupt stays noted from
    // one read to the next.
    watch_.emplace();
    earlier_interrupts_ = signal_counts().interrupts;
  }

  bool interrupted() override {
    if (watch_) note(signal_counts());
    return interrupted_;
  }

 private:
  void write(int descriptor, std::string_view text) {
    console_.release_terminal();
    write_all(descriptor, isatty(descriptor) ? for_terminal(text) : text);
  }

  // Unless interrupts are being caught, a Ctrl-C counts only against the read during which it comes.
  bool begin_reading() {
    console_.release_terminal();
    if (!watch_) {
      interrupted_ = false;
      earlier_interrupts_ = signal_counts().interrupts;
    }
    return !note(signal_counts());
  }

  // True once interrupted.
  bool note(SignalCounts counts) {
    // End requests are compared with 0 and not with a baseline, so one that came between two reads
    // under the same watch still stops the second.
    if (counts.end_requests > 0 || counts.interrupts != earlier_interrupts_) interrupted_ = true;
    return interrupted_;
  }

  // Appends a byte. False at the end of input or when interrupted.
  bool read_more(std::string& bytes) {
    for (const std::size_t before = bytes.size(); bytes.size() == before;) {
      // The counts are taken before the wait, so a signal that comes after this look ends the wait
      // at once. A resized window also ends it; no byte is added then, and the loop goes round
      // again.
      const SignalCounts seen = signal_counts();
      if (note(seen)) return false;
      const bool readable = wait_for_input(STDIN_FILENO, std::nullopt, seen) == WaitEnd::readable;
      if (readable && !read_byte(STDIN_FILENO, bytes)) return false;
    }
    return true;
  }

  std::optional<char> read_terminal_key(const termios& normal) {
    const RawMode raw_mode(STDIN_FILENO, STDOUT_FILENO, normal, "");
    keyboard_.taken_over_from(normal);
    std::optional<Key> key;
    while (!key) {
      const SignalCounts seen = signal_counts();
      if (note(seen) || keyboard_.ended()) return std::nullopt;
      key = keyboard_.wait(seen);
    }
    // Raw mode turns ISIG off, so Ctrl-C arrives as a key and not as a counted signal, and has to
    // be noted by hand.
    if (key == key::ctrl_c) {
      interrupted_ = true;
      return std::nullopt;
    }
    return *key < key::extended ? static_cast<char>(*key) : '\0';
  }

  Console& console_;
  Keyboard keyboard_{STDIN_FILENO, host_dialect()};
  std::optional<SignalWatch> watch_;
  int earlier_interrupts_ = 0;
  bool interrupted_ = false;
};

}  // namespace

std::unique_ptr<Streams> make_standard_streams(Console& console) {
  return std::make_unique<StandardStreams>(console);
}

}  // namespace qta
