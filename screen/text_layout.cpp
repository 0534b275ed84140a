/*
 * Turns raw text into window lines in two stages. Incoming lines are first joined into one string
 * in which '~' marks the forced breaks, and that string is then wrapped paragraph by paragraph.
 * Messages and help differ only in how they join.
 */
#include "screen/text_layout.h"

#include <algorithm>

#include "screen/markup_reader.h"
#include "support/text.h"

namespace qta {
namespace {

constexpr std::size_t longest_title = 57;

std::string_view take_line(MarkupReader& reader) {
  const std::string_view line = reader.take_until("\r\n");
  reader.accept('\r');
  reader.accept('\n');
  return line;
}

void wrap(std::string_view paragraph, std::size_t width, std::vector<std::string>& lines) {
  // Running at least once lets an empty paragraph produce an empty line.
  do {
    std::size_t cut = paragraph.size();
    if (cut > width) {
      // The search includes index `width`: at width 10, "PRINTER IS READY" is cut at the blank at
      // 10, giving "PRINTER IS". When only blanks precede the cut, the text is split at `width`
      // instead.
      const std::size_t blank = paragraph.rfind(' ', width);
      cut = blank == std::string_view::npos || is_blank(paragraph.substr(0, blank)) ? width : blank;
    }
    lines.push_back(trimmed_right(paragraph.substr(0, cut)));
    paragraph.remove_prefix(std::min(paragraph.find_first_not_of(' ', cut), paragraph.size()));
  } while (!paragraph.empty());
}

// `text` has a '~' wherever a line must end.
std::vector<std::string> wrap_paragraphs(std::string_view text, int width) {
  std::vector<std::string> lines;
  for (MarkupReader reader(text); !reader.at_end(); reader.accept('~')) {
    // A width below 1 would never shorten the paragraph, and wrap would not end.
    wrap(reader.take_until("~"), std::max(width, 1), lines);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

}  // namespace

std::vector<std::string> lay_out_message(std::string_view text, int width) {
  std::string joined;
  for (MarkupReader reader(text); !reader.at_end();) {
    const std::string_view line = take_line(reader);
    joined += line;
    if (!line.ends_with('~')) joined += '~';
  }
  return wrap_paragraphs(joined, width);
}

HelpText lay_out_help(std::string_view text, int width) {
  MarkupReader reader(text);
  HelpText help;
  if (reader.accept('!')) help.title = take_line(reader).substr(0, longest_title);

  std::string joined;
  while (!reader.at_end()) {
    const std::string line = trimmed_right(take_line(reader));
    // "PRESS", "ENTER", "", "THEN" become "PRESS ENTER~THEN"; a second empty line would leave a
    // blank line between them.
    if (line.empty()) {
      joined += '~';
    } else if (joined.empty() || joined.back() == '~') {
      joined += line;
    } else {
      joined += ' ' + trimmed(line);
    }
  }
  help.lines = wrap_paragraphs(joined, width);
  return help;
}

}  // namespace qta
