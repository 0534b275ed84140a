/*
 * Loads, shows, edits and files the messages for the three aging periods. Each message is 375
 * characters in memory but two records in the options file, and the table of pieces ties the two
 * forms together for both loading and writing. Editing works on the caller's DunningMessages and
 * leaves the file alone, so the caller must write them afterwards.
 */
#include "apps/ar/options/dunning_messages.h"

#include "apps/common/file_change.h"
#include "apps/common/text_editor.h"
#include "records/ar_options.h"
#include "screen/results.h"

namespace qta::ar {
namespace {

constexpr int period_count = 3;
constexpr int line_count = 5;
constexpr int line_width = 75;
// One row for the heading above the five lines.
constexpr int rows_per_period = line_count + 1;

// The part of a message that one record holds.
struct Piece {
  std::string_view key;
  std::size_t message;
  std::size_t start;
  std::size_t length;
};

// The first record of a message holds three lines (225) and the second two (150), 375 together.
// The order matters: DUNNINGLOAD appends the pieces as they come, so the piece that starts at 0
// must stand before the one at 225.
constexpr Piece pieces[] = {{"D1", 0, 0, 225},   {"D2", 0, 225, 150}, {"D3", 1, 0, 225},
                            {"D4", 1, 225, 150}, {"D5", 2, 0, 225},   {"D6", 2, 225, 150}};

// With 30 days the headings read 1 - 30, 31 - 60 and over 60.
void DUNNINGSHOW(Runtime& rt, const DunningMessages& messages, int days) {
  const std::string first = std::to_string(days);
  const std::string second = std::to_string(2 * days);
  rt_show(rt, "[C][M0102H]Period 1 ( 1 - " + first + " days ):[M0702H]Period 2 ( " +
                  std::to_string(days + 1) + " - " + second + " days ):[M1302H]Period 3 ( over " + second +
                  " days ):<>");
  for (int period = 0; period < period_count; ++period) {
    for (int line = 0; line < line_count; ++line) {
      // The texts land on rows 2 to 6, 8 to 12 and 14 to 18, between the headings. The last line
      // starts at character 300, and substr throws if a text is shorter than that.
      rt_show(rt, "[H]<A" + two_digits(period * rows_per_period + line + 2) + "0375!",
              messages.texts.at(period).substr(std::size_t{line_width} * line, line_width));
    }
  }
}

// Answers the key that ended the editor. Esc leaves the text as it was.
Key edit_message(Runtime& rt, std::string& text, int period) {
  EditWindowRecord window{.top_row = rows_per_period * period,
                          .left_column = 3,
                          .height = line_count,
                          .width = line_width,
                          .colour_group = 3,
                          .frame = EditWindowRecord::double_line,
                          .help_file = "AROPTS.MSG",
                          .help_key = "258"};
  // The editor works on a copy, which is what lets Esc drop the changes.
  std::string edited = text;
  const int result = txedit(rt, edited, "|||0 F10 - Done",
                            " Period " + std::to_string(period) + " Dunning Message ", window);
  if (result != 0) throw RuntimeError(result, "Cannot edit the dunning message");
  if (window.end_key != list_result::escape) text = edited;
  return window.end_key;
}

// Round the periods until F10.
void edit_messages(Runtime& rt, DunningMessages& messages, int days) {
  DUNNINGSHOW(rt, messages, days);
  Key key = 0;
  for (int place = 0; key != key::f10;
       place = (place + (key == list_result::escape ? period_count - 1 : 1)) % period_count) {
    key = edit_message(rt, messages.texts.at(place), place + 1);
    DUNNINGSHOW(rt, messages, days);
  }
  // Set even if nothing was typed, so that the messages are shown before the next round of
  // editing.
  messages.exist = true;
}

}  // namespace

DunningMessages DUNNINGLOAD(const KeyedFile& options_file) {
  DunningMessages messages;
  for (const Piece& piece : pieces) {
    const std::optional<KeyEntry> key = options_file.find_key(piece.key);
    const auto record = record_from<DunningRecord>(key ? options_file.rt_fetch(key->position) : "");
    // Cut to the length of the piece, because the record's text field is wider. A missing record
    // still adds its blanks, which keeps the second piece at offset 225.
    messages.texts.at(piece.message) += slice(record.text, 0, piece.length);
    // One record out of six is enough.
    if (key) messages.exist = true;
  }
  return messages;
}

void write_dunning_messages(const KeyedFile& options_file, const DunningMessages& messages) {
  FileChange::make(options_file.runtime(), [&](FileChange& change) {
    for (const Piece& piece : pieces) {
      const DunningRecord record{
          Text<2>(piece.key), Text<285>(slice(messages.texts.at(piece.message), piece.start, piece.length))};
      // Looked up piece by piece, so a file that has only some of the records gets those rewritten
      // and the others added.
      if (const std::optional<KeyEntry> key = options_file.find_key(piece.key)) {
        change.rewrite(options_file, key->position, bytes_of(record));
      } else {
        change.add(options_file, bytes_of(record), record.keys());
      }
    }
  });
}

Verdict DUNNINGEDIT(Runtime& rt, DunningMessages& messages, int age_period_length) {
  // Serves both as the first edit and as the one handed to ask_to_accept. It changes the caller's
  // messages directly, so they may differ afterwards whatever the verdict.
  const auto edit = [&] { edit_messages(rt, messages, age_period_length); };
  if (messages.exist) {
    DUNNINGSHOW(rt, messages, age_period_length);
  } else {
    edit();
  }
  return ask_to_accept(
      rt, "[M1901L]" + std::string(screen_columns, '\xC4') + "[R][H]Accept? (Y/N): <Y{  8}000001157>", edit);
}

}  // namespace qta::ar
