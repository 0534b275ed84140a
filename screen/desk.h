#pragma once

#include "screen/coded_texts.h"
#include "screen/key_line.h"
#include "screen/screen.h"

namespace qta {

// What forms, lists and messages share: the windows, the keyboard, the bottom row and the help file.
class Desk {
 public:
  // Form rows count from here; the rows above are left to the programs' header window.
  static constexpr int base_window_top = 4;

  Desk(Station& station, const ColourTable& colours, ScreenHooks hooks);

  WindowStack& windows() { return windows_; }
  KeyLabels& key_labels() { return key_labels_; }
  CodedTexts& help() { return help_; }
  DateOrder date_order() const { return station_.machine.date_order; }
  bool monochrome() const { return hooks_.monochrome && hooks_.monochrome(); }

  // Opens it if need be, beneath all other windows. It follows colour group 1 as the table changes.
  TextWindow& base_window();
  void close_base_window();
  void reopen_base_window();

  void show_key_line(const KeyCaptions& captions);
  Key wait_key();
  // Waits for a key of a field or list, seeing to the help key and the shell key on the way.
  Key wait_input_key(const KeySet& keys, std::string_view help_code);

  // Lasts across fields and forms.
  bool insert_mode = false;

 private:
  void open_base_window();

  Station& station_;
  ScreenHooks hooks_;
  WindowStack windows_;
  TextWindow* base_ = nullptr;
  KeyLabels key_labels_;
  CodedTexts help_;
};

}  // namespace qta
