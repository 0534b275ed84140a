/*
 * Compares the exact bytes that the renderer sends for a screen image, and checks the code page in
 * both directions. A memory console holds the image, and changes() returns what differs since its
 * last call, so the order of the calls matters.
 */
#include "platform/terminal/renderer.h"

#include <gtest/gtest.h>

#include "platform/code_page.h"
#include "platform/memory_console.h"

namespace qta {
namespace {

class RenderedConsole : public MemoryConsole {
 public:
  // The first rendering is taken here and thrown away, so that tests see just the later
  // differences.
  explicit RenderedConsole(bool monochrome) : renderer_(TerminalDialect::common, monochrome) { changes(); }

  std::string changes() {
    std::string output;
    renderer_.render(image(), cursor(), output);
    return output;
  }

 private:
  Renderer renderer_;
};

TEST(Renderer, SendsOnlyWhatChanged) {
  RenderedConsole console(false);
  console.write(4, 10, "12  ", 0x1C);
  console.set_cursor({4, 12});
  // Row 4, column 10 becomes 5;11, since terminals count from 1. 0x1C is bright red, 91, on blue,
  // 44.
  EXPECT_EQ(console.changes(), "\033[5;11H\033[0;91;44m12  \033[5;13H");

  console.write(4, 10, "123 ", 0x1C);
  console.set_cursor({4, 13});
  // Column 12 alone differs, the cursor already stands there and the colour is set, so one
  // character is enough.
  EXPECT_EQ(console.changes(), "3");

  console.show(ScreenImage(console.image()));
  EXPECT_EQ(console.changes(), "");
  console.set_cursor({25, 81});
  EXPECT_EQ(console.changes(), "\033[?25l");
}

TEST(Renderer, UsesStylesInPlaceOfColoursOnAMonochromeMonitor) {
  const std::pair<TextAttribute, std::string> styles[] = {{0x0F, "\033[0;1mx"},
                                                          {0x70, "\033[0;7mx"},
                                                          {0x01, "\033[0;4mx"},
                                                          {0x87, "\033[0;5mx"},
                                                          {0x00, "\033[0m "}};
  for (const auto& [attribute, expected] : styles) {
    RenderedConsole console(true);
    console.write(0, 0, "x", attribute);
    console.set_cursor({0, 1});
    EXPECT_EQ(console.changes(), expected);
  }
}

TEST(CodePage, EveryByteIsAGlyphThatLeadsBackToIt) {
  // 0 and 0xFF are left out because both become blanks and cannot lead back.
  for (int byte = 1; byte < 0xFF; ++byte) {
    const std::string text(1, static_cast<char>(byte));
    const char32_t glyph = glyph_of(text[0]);
    EXPECT_TRUE((glyph >= 0x20 && glyph < 0x7F) || glyph > 0xA0) << byte;
    EXPECT_EQ(from_utf8(to_utf8(text)), text) << byte;
  }
  EXPECT_EQ(to_utf8(std::string_view("\0\xFF", 2)), "  ");
  EXPECT_EQ(from_utf8("€\xE2\x95"), "??");
}

}  // namespace
}  // namespace qta
