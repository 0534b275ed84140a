#include "screen/key_line.h"

#include "support/text.h"

namespace qta {
namespace {

constexpr int label_width = 15;
constexpr int first_label_column = 10;
constexpr int insert_column = 74;
constexpr int caps_lock_column = 76;
constexpr int num_lock_column = 78;

void draw(TextWindow& base, int column, std::string_view text, bool active) {
  const int row = base.first_row_in_view() + base.inner_height() - 1;
  base.put(row, column, text, active ? base.colours().highlight : base.colours().normal);
}

}  // namespace

int KeyLabels::define(std::string_view items) {
  MarkupReader reader(items);
  for (int item = 1; !reader.at_end(); ++item) {
    const Key named = read_function_key(reader);
    if (named == 0) return item;
    labels_[named] = reader.take_until("|");
    reader.accept('|');
  }
  return 0;
}

KeyCaptions KeyLabels::captions_for(const KeySet& keys) const {
  KeyCaptions captions;
  for (std::size_t place = 0; place < KeySet::places; ++place) {
    const auto found = labels_.find(keys.keys.at(place));
    if (found != labels_.end()) captions.at(place) = {found->second, true};
  }
  return captions;
}

void draw_key_line(TextWindow& base, bool help_open, const KeyCaptions& captions) {
  draw(base, 0, " F1-Help ", help_open);
  int column = first_label_column;
  for (const KeyCaption& caption : captions) {
    draw(base, column, padded(caption.label, label_width), caption.active);
    column += label_width + 1;
  }
}

void draw_indicators(TextWindow& base, bool insert_mode, LockKeys locks) {
  draw(base, insert_column, insert_mode ? "I" : " ", insert_mode);
  draw(base, caps_lock_column, locks.caps_lock ? "C" : " ", locks.caps_lock);
  draw(base, num_lock_column, locks.num_lock ? "N" : " ", locks.num_lock);
}

}  // namespace qta
