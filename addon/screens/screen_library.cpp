/*
 * Finds numbered screens through an offset table, reads their records from the data file and draws
 * them. The table is read once, by the constructor, while load fetches the record anew at each
 * call. helpview combines load, draw and SavedArea to page through linked screens and put the
 * display back afterwards.
 */
#include "addon/screens/screen_library.h"

#include "addon/library/file_access.h"
#include "addon/screens/screen_text.h"

namespace qta::addon {
namespace {

std::vector<std::uint32_t> read_offsets(Station& station, const std::string& name) {
  const auto found = pathopen(station, name, Access::read);
  if (!found) interror(IE_SCRINDEX, RC_NOOPEN);
  ByteReader reader(*found->file, IE_SCRINDEX);
  // The table opens with a 16-bit count, and that many 32-bit offsets follow.
  std::vector<std::uint32_t> offsets(load<std::uint16_t>(reader.read(2), 0));
  for (std::uint32_t& offset : offsets) offset = load<std::uint32_t>(reader.read(4), 0);
  return offsets;
}

}  // namespace

ScreenLibrary::ScreenLibrary(Station& station, const std::string& name, HelpScreens help)
    : display_(station.console()), help_(help), offsets_(read_offsets(station, name + ".idx")) {
  auto found = pathopen(station, name + ".dat", Access::read);
  if (!found) interror(IE_SCRDATA, RC_NOOPEN);
  records_ = std::move(found->file);
}

ScreenRecord ScreenLibrary::load(int number) {
  if (number < 0 || number >= std::ssize(offsets_)) interror(IE_SCRNUM, number);
  ByteReader reader(*records_, IE_SCREEN);
  reader.seek(offsets_[number]);
  return read_screen_record(reader);
}

void ScreenLibrary::draw(const ScreenRecord& screen) {
  draw_screen_text(display_, screen.window, screen.body);
}

void ScreenLibrary::showinput(int number, std::string_view text) {
  const ScreenRecord screen = load(number);
  draw(screen);
  // The input member is filled in for input screens alone; for another kind the text is dropped.
  if (screen.kind != ScreenKind::input) return;
  display_.putsat(screen.input.row, screen.input.column, colour::normal, text);
}

void ScreenLibrary::putfield(int number, int value, std::string_view text) {
  for (const FieldDef& field : load(number).fields) {
    // A field at column 10 with width 5 gets its text from column 15 on.
    if (field.value == value) display_.putsat(field.row, field.column + field.width, colour::normal, text);
  }
}

void ScreenLibrary::wait_on(int number) {
  showscreen(number);
  display_.gotoxy(23, 79);
  display_.waitkey();
}

void ScreenLibrary::helpview(int page) {
  while (page != no_screen) {
    const ScreenRecord shown = load(page);
    const ScreenRecord frame = help_.frame == no_screen ? shown : load(help_.frame);
    // Taken before drawing and given back at the end of each turn, so the next page starts from
    // the caller's display. The page and the two further screens must lie inside the frame's
    // window, as nothing outside it is restored.
    const SavedArea saved(display_, frame.window);
    draw(frame);
    draw(shown);
    if (shown.prev_page != no_screen && help_.more_above != no_screen) showscreen(help_.more_above);
    if (shown.next_page != no_screen && help_.more_below != no_screen) showscreen(help_.more_below);
    display_.cursorshape(CursorShape::hidden);

    const Key pressed = display_.readkey();
    if (pressed == key::escape) return;
    // Without a page in that direction the number stays the same, and the current page is drawn
    // again.
    if ((pressed == key::page_up || pressed == key::up) && shown.prev_page != no_screen)
      page = shown.prev_page;
    if ((pressed == key::page_down || pressed == key::down) && shown.next_page != no_screen) {
      page = shown.next_page;
    }
  }
}

void show_file_error(ScreenLibrary& screens, int error_screen, int wait_screen, std::string_view name,
                     DosError error) {
  screens.showscreen(error_screen);
  screens.putfield(error_screen, 0, name.substr(0, 75));
  screens.putfield(error_screen, 1, std::to_string(error_number(error)));
  screens.wait_on(wait_screen);
}

}  // namespace qta::addon
