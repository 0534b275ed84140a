/*
 * Turns the bytes of a stored screen into a ScreenRecord and back. The two public functions mirror
 * each other: both handle the head and body first and then the part that depends on the kind, so a
 * change to the format has to be made in both. Windows and the field count are checked on reading,
 * not on writing.
 */
#include "addon/screens/screen_record.h"

namespace qta::addon {
namespace {

struct StoredWindow {
  std::uint8_t top = 0, left = 0, bottom = 0, right = 0;
};

struct ScreenHead {
  ScreenKind kind = ScreenKind::text;
  StoredWindow window;
  UInt16 body_len;
};

struct PageLinks {
  UInt16 prev_page, next_page;
};

template <DiskRecord Record>
Record read_as(ByteReader& reader) {
  return record_from<Record>(reader.read(sizeof(Record)));
}

Window checked(const StoredWindow& stored) {
  const Window window{stored.top, stored.left, stored.bottom, stored.right};
  const bool on_screen = window.bottom < screen_rows && window.right < screen_columns;
  // The stored bytes cannot be negative, so upper limits are enough; a window with left 5 and
  // right 4 fails by its width of 0.
  if (!on_screen || window.width() <= 0 || window.height() <= 0) interror(IE_SCREEN, RC_SHORTREAD);
  return window;
}

StoredWindow stored(const Window& window) {
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  return {byte(window.top), byte(window.left), byte(window.bottom), byte(window.right)};
}

}  // namespace

ScreenRecord read_screen_record(ByteReader& reader) {
  const auto head = read_as<ScreenHead>(reader);
  ScreenRecord screen{.kind = head.kind, .window = checked(head.window), .body = reader.read(head.body_len)};
  if (screen.kind == ScreenKind::text) {
    const auto links = read_as<PageLinks>(reader);
    screen.prev_page = links.prev_page;
    screen.next_page = links.next_page;
    return screen;
  }
  // Zero in both bottom and right means that the screen has no frame, so such a window skips the
  // check.
  if (const auto frame = read_as<StoredWindow>(reader); frame.bottom != 0 || frame.right != 0) {
    screen.frame = checked(frame);
  }
  if (screen.kind == ScreenKind::input) {
    screen.input = read_as<InputDef>(reader);
    return screen;
  }
  screen.fields.resize(read_as<std::uint8_t>(reader));
  // A kind byte outside the three known ones also gets this far and is turned away here.
  if (screen.kind != ScreenKind::menu || screen.fields.empty()) interror(IE_SCREEN, RC_SHORTREAD);
  for (FieldDef& field : screen.fields) field = read_as<FieldDef>(reader);
  return screen;
}

std::string screen_record_bytes(const ScreenRecord& screen) {
  ScreenHead head{screen.kind, stored(screen.window)};
  head.body_len = static_cast<std::uint16_t>(screen.body.size());
  std::string bytes = std::string(bytes_of(head)) + screen.body;
  if (screen.kind == ScreenKind::text) {
    PageLinks links;
    links.prev_page = static_cast<std::uint16_t>(screen.prev_page);
    links.next_page = static_cast<std::uint16_t>(screen.next_page);
    return bytes.append(bytes_of(links));
  }
  bytes += bytes_of(stored(screen.frame.value_or(Window{})));
  if (screen.kind == ScreenKind::input) return bytes.append(bytes_of(screen.input));
  // The count has a single byte, so a menu can carry up to 255 fields.
  bytes += static_cast<char>(screen.fields.size());
  for (const FieldDef& field : screen.fields) bytes += bytes_of(field);
  return bytes;
}

}  // namespace qta::addon
