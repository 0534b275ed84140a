/*
 * Draws numbered screens and turns the keys pressed on them into an Answer. runscreen chooses by
 * the kind of screen: a text is only shown, an input goes to the line editor, and a menu runs
 * until a field is taken or the user leaves. ask_choice and ask_text check the kind first and then
 * use runscreen, while getinput calls the editor itself to give it a starting text.
 */
#include "addon/screens/input_loop.h"

#include "addon/screens/line_editor.h"

namespace qta::addon {
namespace {

// The only screen on which F2 ends the input.
constexpr int f2_screen = 0;

// The field that an arrow key leads to; the current one when there is none, or for any other key.
int neighbour(const std::vector<FieldDef>& fields, int current, Key pressed) {
  const bool vertical = pressed == key::up || pressed == key::down;
  if (!vertical && pressed != key::left && pressed != key::right) return current;
  // The sign makes distances positive in the direction of the key: going up from row 8 to row 6
  // gives (6 - 8) * -1 = 2. One set of comparisons then serves both directions.
  const int step = pressed == key::up || pressed == key::left ? -1 : 1;
  const FieldDef& from = fields[current];
  std::optional<int> in_next_column;
  for (int index = current + step; index >= 0 && index < std::ssize(fields); index += step) {
    const int rows_on = (fields[index].row - from.row) * step;
    const int columns_on = (fields[index].column - from.column) * step;
    if (vertical ? columns_on == 0 && rows_on > 0 : rows_on == 0 && columns_on > 0) return index;
    // Used when the column has no further field. With rows 5 and 6 in column 10, then the same in
    // column 40, Down from the end of the first column leads to the top of the second, and Up from
    // there leads back. This relies on the fields being listed column by column.
    if (vertical && columns_on > 0 && !in_next_column) in_next_column = index;
  }
  return in_next_column.value_or(current);
}

Key key_on_field(ScreenLibrary& screens, const FieldDef& field) {
  Display& display = screens.display();
  display.invert(field.row, field.column, field.width);
  display.gotoxy(field.row, field.column);
  const Key pressed = display.readkey();
  // The second inversion restores the cells, so the field is highlighted only while a key is
  // awaited.
  display.invert(field.row, field.column, field.width);
  return pressed;
}

Answer run_menu(ScreenLibrary& screens, int number, const std::vector<FieldDef>& fields) {
  // The first field is read before any key, so a menu must have at least one.
  for (int current = 0;;) {
    const FieldDef& field = fields[current];
    const Key pressed = key_on_field(screens, field);
    if (pressed == key::escape) return {Ending::escaped};
    if (pressed == key::f2 && number == f2_screen) return {Ending::f2};
    if (pressed == key::f1) screens.helpview(field.help_screen);
    if (pressed == key::enter) {
      if (field.action != FieldAction::edit) return {Ending::chosen, field.value};
      // Esc in the editor gives no text and does not end the menu, which goes on at the same
      // field.
      if (const auto text = editfield(screens, field.input)) return {Ending::entered, field.value, *text};
    }
    current = neighbour(fields, current, pressed);
  }
}

Answer run_input(ScreenLibrary& screens, const InputDef& input) {
  const auto text = editfield(screens, input);
  return text ? Answer{Ending::entered, 0, *text} : Answer{Ending::escaped};
}

Answer run_of_kind(ScreenLibrary& screens, int number, ScreenKind kind) {
  // Tested before anything is drawn or any key is taken.
  if (screens.load(number).kind != kind) interror(IE_SCREEN, RC_SHORTREAD);
  return runscreen(screens, number);
}

}  // namespace

Answer runscreen(ScreenLibrary& screens, int number) {
  const ScreenRecord screen = screens.load(number);
  screens.draw(screen);
  if (screen.kind == ScreenKind::text) return {Ending::shown};
  // The double, bright frame marks the screen that is taking keys; it goes back to a single line
  // once there is an answer.
  if (screen.frame) screens.display().drawbox(*screen.frame, BoxStyle::double_line, colour::bright);
  Answer answer = screen.kind == ScreenKind::input ? run_input(screens, screen.input)
                                                   : run_menu(screens, number, screen.fields);
  if (screen.frame) screens.display().drawbox(*screen.frame, BoxStyle::single_line, colour::normal);
  return answer;
}

std::optional<int> ask_choice(ScreenLibrary& screens, int number) {
  const Answer answer = run_of_kind(screens, number, ScreenKind::menu);
  // Only Esc gives nothing. F2 on screen 0 comes back as 0, and an edited field as its value
  // without the text.
  if (answer.ending == Ending::escaped) return std::nullopt;
  return answer.value;
}

std::optional<std::string> ask_text(ScreenLibrary& screens, int number) {
  const Answer answer = run_of_kind(screens, number, ScreenKind::input);
  if (answer.ending == Ending::escaped) return std::nullopt;
  return answer.text;
}

std::optional<std::string> getinput(ScreenLibrary& screens, int number, std::string_view kept) {
  const ScreenRecord screen = screens.load(number);
  // Here another kind of screen gives the same result as Esc, and it is not drawn.
  if (screen.kind != ScreenKind::input) return std::nullopt;
  screens.draw(screen);
  return editfield(screens, screen.input, kept);
}

}  // namespace qta::addon
