/*
 * Turns the bytes that a terminal sends into PC key codes, however they are split. KeyDecoder
 * collects them in bytes_, and next() takes one character or escape sequence at a time off the
 * front through decode(). A decoded length of 0 means that more bytes are needed and leaves the
 * buffer alone; any other length is removed, with or without a key. When the rest may never come,
 * the caller waits for patience_milliseconds() and then has give_up() resolve what is left.
 */
#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <array>

#include "platform/code_page.h"

namespace qta {
namespace {

constexpr char escape = key::escape;
constexpr char rubout = 127;
constexpr Key no_key = 0;

// Esc must feel instant, while a sequence that is plainly begun may straggle over a slow line.
constexpr int escape_patience = 35;
constexpr int sequence_patience = 500;
// Bounds what an endless sequence can hold back: after 32 bytes decode_sequence drops them and
// starts afresh with the next.
constexpr std::size_t longest_sequence = 32;

// A sequence carries the sum of these, plus one.
enum Modifier { shift = 1, alt = 2, ctrl = 4 };

struct Decoded {
  std::size_t length = 0;  // 0 while more bytes are needed
  Key key = no_key;
};

// ESC, '[' or 'O', numbers separated by ';', and a final character.
struct Sequence {
  char introducer = '[';
  std::array<int, 3> numbers{};
  char final = 0;
};

bool is_function_key(Key key) { return key >= key::f1 && key <= key::f10; }

Key with_ctrl(Key key) {
  switch (key) {
    case key::left: return key::ctrl_left;
    case key::right: return key::ctrl_right;
    case key::home: return key::ctrl_home;
    case key::end: return key::ctrl_end;
    case key::page_up: return key::ctrl_page_up;
    case key::page_down: return key::ctrl_page_down;
    case key::enter: return key::ctrl_enter;
    case key::backspace: return key::ctrl_backspace;
    default: return key >= '@' && key <= '~' ? key::ctrl(static_cast<char>(key)) : key;
  }
}

// As on the PC, Alt outweighs Ctrl and Ctrl outweighs Shift.
Key modified(Key key, int modifiers) {
  if (is_function_key(key)) {
    const int number = key - key::f1 + 1;
    if (modifiers & alt) return key::alt_function(number);
    if (modifiers & ctrl) return key::ctrl_function(number);
    return modifiers & shift ? key::shift_function(number) : key;
  }
  // Other keys from key::extended on have no Alt form here: with Alt alone they keep their plain
  // code, and with Alt and Ctrl they take the Ctrl form.
  if (modifiers & alt && key < key::extended) return key::alt(static_cast<char>(key));
  if (modifiers & ctrl) return with_ctrl(key);
  return modifiers & shift && key == key::tab ? key::shift_tab : key;
}

Key character_key(char32_t character) {
  if (character == rubout) return key::backspace;
  const Key key = static_cast<unsigned char>(code_page_byte(character).value_or(no_key));
  // A picture that shares its byte with a control code must not act as that code.
  const bool picture = character > rubout && key <= rubout;
  return picture ? no_key : key;
}

struct Terminal {
  TerminalDialect dialect;
  ConsoleKeyMap key_map;
};

Key numbered_key(int number, const Terminal& terminal) {
  static constexpr std::array editing_keys = {key::home,    key::insert,    key::del,  key::end,
                                              key::page_up, key::page_down, key::home, key::end};
  if (number >= 1 && number <= std::ssize(editing_keys)) return editing_keys[number - 1];

  // F1 to F20. The upper ones are how Shift is sent: from F11 on, but from F13 on by the Linux console with
  // Debian's key map, where the two clash.
  static constexpr std::array function_numbers = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21,
                                                  23, 24, 25, 26, 28, 29, 31, 32, 33, 34};
  const auto* found = std::find(function_numbers.begin(), function_numbers.end(), number);
  if (found == function_numbers.end()) return no_key;
  // The place in the table gives the function key, as the numbers have gaps: 25 stands at index 12
  // and is F13.
  const int function = static_cast<int>(found - function_numbers.begin()) + 1;
  if (function <= 10) return key::function(function);
  const bool from_f13 =
      terminal.dialect == TerminalDialect::linux_console && terminal.key_map == ConsoleKeyMap::debian;
  // F13 becomes Shift-F1 under Debian's console map (13 - 12) and Shift-F3 elsewhere (13 - 10).
  // Under that map F11 and F12 give -1 and 0, which stand for no key.
  const int shifted = function - (from_f13 ? 12 : 10);
  return shifted >= 1 ? key::shift_function(shifted) : no_key;
}

Key lettered_key(char letter) {
  switch (letter) {
    case 'A': return key::up;
    case 'B': return key::down;
    case 'C': return key::right;
    case 'D': return key::left;
    case 'F': return key::end;
    case 'H': return key::home;
    case 'Z': return key::shift_tab;
    default: return letter >= 'P' && letter <= 'S' ? key::function(letter - 'P' + 1) : no_key;
  }
}

// A modifier number of 5 gives 4, ctrl. A missing one is 0 and is held at 0 instead of turning
// into -1, which would set every modifier bit.
int modifiers_in(int number) { return std::max(number - 1, 0); }

// rxvt sends the arrows in small letters when Shift or Ctrl is held.
bool is_small_arrow(char final) { return final >= 'a' && final <= 'd'; }
Key small_arrow_key(char final) { return lettered_key(static_cast<char>(final - 'a' + 'A')); }

// ESC [ 1 ; 5 C arrives as the numbers 1, 5 and 0 with the final C: lettered_key gives the right
// arrow, modifiers_in(5) gives ctrl, and the result is key::ctrl_right.
Key control_sequence_key(const Sequence& sequence, const Terminal& terminal) {
  constexpr int other_key = 27;  // ESC [ 27 ; modifiers ; character ~
  const auto [first, second, third] = sequence.numbers;
  // The Linux console's Pause key, where others would mean F1.
  if (terminal.dialect == TerminalDialect::linux_console && sequence.final == 'P' && first == 0)
    return no_key;
  switch (sequence.final) {
    case '~':
      return modified(first == other_key ? character_key(third) : numbered_key(first, terminal),
                      modifiers_in(second));
    case 'u': return modified(character_key(first), modifiers_in(second));
    case '$': return modified(numbered_key(first, terminal), shift);
    case '^':
    case '@': return modified(numbered_key(first, terminal), ctrl);
    default:
      if (is_small_arrow(sequence.final)) return small_arrow_key(sequence.final);
      return modified(lettered_key(sequence.final), modifiers_in(second));
  }
}

Key single_shift_key(const Sequence& sequence, const Terminal& terminal) {
  const char final = sequence.final;
  constexpr int keypad_offset = 'p' - '0';
  // Keypad characters are sent 64 places above their own code: 'j' (106) gives '*' (42), 'y' gives
  // '9', and 'M' (77) gives 13, Enter.
  if (final == 'M' || (final >= 'j' && final <= 'y')) return final - keypad_offset;
  if (is_small_arrow(final)) return with_ctrl(small_arrow_key(final));
  if (terminal.dialect == TerminalDialect::putty && final >= 'A' && final <= 'D')
    return with_ctrl(lettered_key(final));
  // The modifier may be the only number or the second one: ESC O 5 P and ESC O 1 ; 5 P both give
  // 5, and so Ctrl-F1.
  return modified(lettered_key(final), modifiers_in(std::max(sequence.numbers[0], sequence.numbers[1])));
}

bool starts_sequence(std::string_view bytes) {
  return bytes.starts_with("\033[") || bytes.starts_with("\033O");
}

// ESC [ [ A to E are F1 to F5 of the Linux console.
Decoded decode_double_bracket(std::string_view bytes) {
  if (bytes.size() < 4) return {};
  return {4, bytes[3] >= 'A' && bytes[3] <= 'E' ? key::function(bytes[3] - 'A' + 1) : no_key};
}

Decoded decode_sequence(std::string_view bytes, const Terminal& terminal) {
  if (bytes.starts_with("\033[[")) return decode_double_bracket(bytes);
  constexpr int beyond_unicode = 0x110000;
  Sequence sequence{.introducer = bytes[1]};
  std::size_t count = 0;
  bool is_key = true;
  for (std::size_t place = 2; place < bytes.size(); ++place) {
    const char byte = bytes[place];
    // A byte that cannot belong to the sequence is left in the buffer, as the length stops before
    // it, and is decoded on its own next. An Esc that breaks in thus begins a new key.
    if (byte < ' ' || byte > '~' || place == longest_sequence) return {place, no_key};
    if (byte >= '@' || byte == '$') {
      sequence.final = byte;
      if (!is_key) return {place + 1, no_key};
      return {place + 1, sequence.introducer == '[' ? control_sequence_key(sequence, terminal)
                                                    : single_shift_key(sequence, terminal)};
    }
    if (byte >= '0' && byte <= '9') {
      // The ceiling keeps a long run of digits from overflowing the int: even 0x110000 * 10 + 9
      // still fits.
      sequence.numbers[count] = std::min(sequence.numbers[count] * 10 + (byte - '0'), beyond_unicode);
    } else if (byte == ';' && count + 1 < sequence.numbers.size()) {
      ++count;
    } else {
      // Reading goes on to the final character, so that an unsuitable sequence, such as one with
      // '?' or a fourth number, is dropped whole and its tail is not taken for typed keys.
      is_key = false;
    }
  }
  return {};
}

// Esc in front of a key means Alt where the PC has such a key. Otherwise they are two key presses.
Decoded decode_after_escape(std::string_view rest, const Terminal& terminal) {
  constexpr Decoded lone_escape{1, key::escape};
  if (rest.empty() || rest == "\033") return {};
  if (starts_sequence(rest)) {
    // ESC ESC [ 1 1 ~ is Alt-F1, and both parts are consumed. ESC ESC [ A yields only the Esc; the
    // arrow's bytes stay and are decoded in the next round.
    const Decoded inner = decode_sequence(rest, terminal);
    if (inner.length == 0) return {};
    return is_function_key(inner.key) ? Decoded{inner.length + 1, modified(inner.key, alt)} : lone_escape;
  }
  if (rest[0] == key::tab && terminal.dialect == TerminalDialect::linux_console) return {2, key::shift_tab};
  return key::alt(rest[0]) != no_key ? Decoded{2, key::alt(rest[0])} : lone_escape;
}

Decoded decode(std::string_view bytes, const Terminal& terminal) {
  if (starts_sequence(bytes)) return decode_sequence(bytes, terminal);
  if (bytes[0] == escape) return decode_after_escape(bytes.substr(1), terminal);
  const Utf8Character character = first_utf8_character(bytes);
  if (!character.byte) return {character.length, no_key};
  return {character.length, character_key(character.length == 1 ? bytes[0] : glyph_of(*character.byte))};
}

}  // namespace

TerminalDialect dialect_of(std::string_view terminal_name) {
  if (terminal_name.starts_with("linux")) return TerminalDialect::linux_console;
  return terminal_name.starts_with("putty") ? TerminalDialect::putty : TerminalDialect::common;
}

std::optional<Key> KeyDecoder::next() {
  while (!bytes_.empty()) {
    const Decoded decoded = decode(bytes_, {dialect_, key_map_});
    if (decoded.length == 0) break;
    bytes_.erase(0, decoded.length);
    if (decoded.key != no_key) return decoded.key;
  }
  return std::nullopt;
}

std::optional<int> KeyDecoder::patience_milliseconds() const {
  if (bytes_.empty()) return std::nullopt;
  // Each of these may be a key press in itself (Esc, Esc twice, Alt-O), which give_up() turns into
  // a key; the short wait keeps that key from lagging.
  const bool may_be_whole = bytes_ == "\033" || bytes_ == "\033\033" || bytes_ == "\033O";
  return may_be_whole ? escape_patience : sequence_patience;
}

std::optional<Key> KeyDecoder::give_up() {
  if (bytes_ == "\033" || bytes_.starts_with("\033\033")) {
    // Only the first Esc goes. What follows it, a second Esc or a broken-off sequence, stays for
    // another round of next() and give_up().
    bytes_.erase(0, 1);
    return key::escape;
  }
  const bool alt_o = bytes_ == "\033O";
  bytes_.clear();
  return alt_o ? std::optional(key::alt('O')) : std::nullopt;
}

}  // namespace qta
