/*
 * Plays a user at the console. Every wait for a key first checks the screen, then hands out a key:
 * the lead, then random keys planned in small groups, then attempts to get out. HangUp is thrown
 * when these are used up or a fault is seen. begin() sets up a visit, while the random sequence,
 * the key count and a complaint carry over from one visit to the next.
 */
#include "tests/random_keys/typist.h"

#include <algorithm>
#include <utility>

#include "platform/dos_name.h"
#include "platform/endings.h"
#include "support/text.h"
#include "tests/harness/key_names.h"

namespace qta::test {
namespace {

// A form that wants valid values, or a session that must balance, is never left by chance.
constexpr int most_keys_to_get_out = 120;
// Enough to leave a menu or message that follows the program, without wandering on from there.
constexpr int keys_without_interest = 8;
constexpr std::size_t keys_remembered = 80;

constexpr const char* signs_of_a_fault[] = {"SYSTEM ERROR", "Error message not found.", "No Help Found.",
                                            "Help Message Not Found."};

// Repeats are weights: {Down} is drawn 3 times in 18, {Left} once.
constexpr const char* moves[] = {"{Up}",   "{Up}",    "{Down}", "{Down}", "{Down}",      "{Down*3}",
                                 "{Left}", "{Right}", "{Home}", "{End}",  "{PgUp}",      "{PgDn}",
                                 "{Tab}",  "{Ins}",   "{Del}",  " ",      "{Backspace}", "{Shift-Tab}"};
constexpr const char* ways_out[] = {"{Esc}",   "{Esc}",    "{F10}",    "{F10}",       "{F8}",
                                    "{Enter}", "Y{Enter}", "N{Enter}", "{F9}1{Enter}"};
// Typed into whatever field has the cursor. 32768 is one more than a signed 16-bit number holds,
// and COMP.D@@ is a data file of the installation itself.
constexpr const char* awkward_values[] = {"",
                                          "0",
                                          "1",
                                          "2",
                                          "-1",
                                          "12",
                                          "13",
                                          "99",
                                          ".",
                                          "-",
                                          "0.005",
                                          "12.34",
                                          "-12.34",
                                          "1e9",
                                          "32768",
                                          "061594",
                                          "022900",
                                          "123199",
                                          "000000",
                                          "999999",
                                          "<>",
                                          "[M9999]",
                                          "@",
                                          "?",
                                          "*.*",
                                          "..\\..",
                                          "A:",
                                          "D:\\",
                                          "Z:\\",
                                          "NUL",
                                          "R7.RTM",
                                          "COMP.D@@",
                                          "OUT.TXT",
                                          "99999999999999999999",
                                          "-99999999999.99"};

// Gives the recent keys a readable form for a complaint. An opening brace comes out as {123}, so
// that it can't be taken for the start of a key name.
std::string name_of(Key key) {
  if (key == key::enter) return "{Enter}";
  if (key == key::escape) return "{Esc}";
  if (key >= key::f1 && key <= key::f10) return "{F" + std::to_string(key - key::f1 + 1) + "}";
  if (key >= ' ' && key < '{') return {static_cast<char>(key)};
  return "{" + std::to_string(key) + "}";
}

}  // namespace

// The words must not be empty, as one_of() takes a remainder by the size of its list.
Typist::Typist(unsigned seed, const std::vector<std::string>& words)
    : MemoryConsole(seed % 4 == 0), random_(seed), words_(words) {}

void Typist::begin(const Visit& visit) {
  visit_ = visit;
  const std::vector<Key> lead = parse_keys(visit.lead);
  lead_.assign(lead.begin(), lead.end());
  planned_.clear();
  recent_.clear();
  // With zero here, next_key() hangs up as soon as the random keys run out.
  keys_to_get_out_ = visit.parting == Parting::hangs_up ? 0 : most_keys_to_get_out;
}

void Typist::lose_interest() {
  // Programs that end while the lead is still being typed don't count. The minimum never adds
  // keys: 300 left become 8, but 3 stay 3.
  if (lead_.empty()) visit_.keys = std::min(visit_.keys, keys_without_interest);
}

Key Typist::wait_key() {
  // After a complaint no more keys come, so a program that asks again can't replace the first
  // screen on record.
  if (!complaint_.empty()) throw HangUp{};
  const std::string screen = characters();
  for (const char* sign : signs_of_a_fault) {
    if (contains(screen, sign)) complain("The screen shows a fault");
  }
  // The landmark is due at the first wait after the last key of the lead. The exchange empties it,
  // so later screens are not held to it.
  if (lead_.empty() && !contains(screen, std::exchange(visit_.landmark, "")))
    complain("The lead went astray");

  // The Escape promised by key_waiting() is taken now, so the promise has to end here.
  impatient_ = false;
  recent_.push_back(next_key());
  if (recent_.size() > keys_remembered) recent_.pop_front();
  return recent_.back();
}

// Now and then a key is pressed in the middle of long work.
bool Typist::key_waiting() {
  // One poll in 40 promises a key. This needs random keys left, because next_key() then takes the
  // Escape from the front of the plan. The answer stays true until the key is fetched or
  // discarded.
  if (!impatient_ && lead_.empty() && visit_.keys > 0 && below(40) == 0) {
    impatient_ = true;
    planned_.push_front(key::escape);
  }
  return impatient_;
}

Key Typist::next_key() {
  const auto take = [](std::deque<Key>& keys) {
    const Key first = keys.front();
    keys.pop_front();
    return first;
  };
  // Keys of the lead count neither against the visit nor in keys_typed_.
  if (!lead_.empty()) return take(lead_);

  // A plan may be longer than the keys left. The rest of it is then typed in the next phase and
  // uses up the allowance for getting out. Planning is repeated because a thought can yield
  // nothing, as on a blank screen.
  if (visit_.keys > 0) {
    --visit_.keys;
    while (planned_.empty()) think_of_keys();
  } else if (keys_to_get_out_ > 0) {
    --keys_to_get_out_;
    if (planned_.empty()) add(one_of(ways_out));
  } else {
    throw HangUp{};
  }
  ++keys_typed_;
  return take(planned_);
}

// The limits are cumulative, so a share is the difference from the limit before: 54 to 65 gives
// the moves 12 in 100. A roll of 70 types an awkward value, half the time with {F9} ahead of it.
void Typist::think_of_keys() {
  const int dice = below(100);
  if (dice < 24) return add("{Enter}");
  if (dice < 48) return add(one_of(words_));
  if (dice < 54) return add(below(3) == 0 ? "N{Enter}" : "Y{Enter}");
  if (dice < 66) return add(one_of(moves));
  if (dice < 72) return add((below(2) == 0 ? "{F9}" : "") + std::string(one_of(awkward_values)) + "{Enter}");
  if (dice < 76) return add_word_from(characters());
  if (dice < 80) return add("{F1}{Esc}");
  if (dice < 83) return add(below(2) == 0 ? "{Esc}" : "{F10}");
  if (dice < 88) return planned_.push_back(key::function(1 + below(9)));
  if (dice < 93) return planned_.push_back('A' + below(26));
  if (dice < 96) return planned_.push_back('0' + below(10));
  // The 1 keeps zero from being drawn. Replacing the plan loses nothing, as next_key() calls this
  // with an empty one.
  const Key any = 1 + below(key::ctrl_page_up);
  // A key that is held down, rarely.
  planned_.assign(below(12) == 0 ? 40 : 1, any);
}

// Blanks already separate the words in the list, so a word such as A_B needs the underscore to
// type a space inside it.
void Typist::add(std::string_view keys) {
  for (const Key key : parse_keys(keys)) planned_.push_back(key == '_' ? ' ' : key);
}

void Typist::add_word_from(const std::string& screen) {
  const std::vector<std::string> words = pieces_between(" \xB3\xBA\xC4\xCD\xB0\xB1\xB2", screen);
  if (words.empty()) return;
  // Pushed directly and not through add(), so that a brace or underscore on the screen is typed as
  // it stands. As unsigned characters, codes above 127 don't turn into negative keys.
  for (const unsigned char character : one_of(words)) planned_.push_back(character);
  planned_.push_back(key::enter);
}

// The rows are joined without a break, so the first cell of the second row is at index
// screen_columns. The image must have exactly screen_rows by screen_columns cells.
std::string Typist::characters() const {
  std::string text(screen_rows * screen_columns, ' ');
  char* place = text.data();
  for (const ScreenRow& row : image()) {
    for (const Cell& cell : row) *place++ = cell.character;
  }
  return text;
}

// Never returns, which is why wait_key() goes no further after a fault. The text must be complete
// before the throw, since the test reads it once the visit is over.
void Typist::complain(const std::string& reason) {
  complaint_ = reason + ":\n";
  for (int row = 0; row < screen_rows; ++row) complaint_ += trimmed_right(visible_row(row)) + '\n';
  complaint_ += "after ";
  for (const Key key : recent_) complaint_ += name_of(key);
  throw HangUp{};
}

}  // namespace qta::test
