/*
 * Lists the keys of a keyed file in a pop-up window, one page at a time. rt_lookup gets a page of
 * keys from Pages, lets show_page fetch their records and show the lines, and turns the answer
 * into another page, a chosen key or nothing. No place in the file is held between pages: each
 * turn reads on from the first or last key of the page shown.
 */
#include "runtime/lookup.h"

#include <algorithm>

#include "runtime/messages.h"

namespace qta {
namespace {

// Every help file has a text for this code.
const std::string list_help = "<905>";

using Page = std::vector<KeyEntry>;

class Pages {
 public:
  // Top and bottom rows carry no lines: a window from 5 to 17 has pages of 11.
  Pages(const KeyedFile& file, const Lookup& lookup)
      : file_(file),
        lookup_(lookup),
        lines_(std::max(lookup.definition.bottom - lookup.definition.top - 1, 1)) {}

  Page first() const {
    // The start may not lie below the limits, because from() stops at the first key that is not
    // listed and the page would come out empty.
    const std::string lowest = std::max(lookup_.prefix, lookup_.low_key);
    Page page = from(seek(std::max(lowest, trimmed_right(lookup_.start_key))));
    return page.empty() && !lookup_.strict_start ? from(seek(lowest)) : page;
  }

  Page after(const Page& page) const {
    Page following = from(file_.rt_keyread(ReadMode::next, page.back()));
    return following.empty() ? page : following;
  }

  Page before(const Page& page) const {
    KeyEntry top = page.front();
    // Going back key by key and then reading forward keeps the page full near the beginning: with
    // 5 lines and the fourth key on top, three steps reach the first key and the page shows keys 1
    // to 5.
    for (std::size_t step = 0; step < lines_; ++step) {
      const std::optional<KeyEntry> previous = file_.rt_keyread(ReadMode::previous, top);
      if (!listed(previous)) break;
      top = *previous;
    }
    return from(top);
  }

 private:
  std::optional<KeyEntry> seek(const std::string& text) const {
    return file_.rt_keyread(text.empty() ? ReadMode::first : ReadMode::find, {lookup_.key_number, text});
  }

  bool listed(const std::optional<KeyEntry>& key) const {
    return key && key->text.starts_with(lookup_.prefix) && key->text >= lookup_.low_key &&
           (lookup_.high_key.empty() || key->text <= lookup_.high_key);
  }

  Page from(std::optional<KeyEntry> key) const {
    Page page;
    // Prefix and limits enclose one unbroken run of the key order, so the first key outside it
    // ends the page.
    for (; listed(key) && page.size() < lines_; key = file_.rt_keyread(ReadMode::next, *key))
      page.push_back(*key);
    return page;
  }

  const KeyedFile& file_;
  const Lookup& lookup_;
  std::size_t lines_;
};

int show_page(Runtime& rt, const KeyedFile& file, const Lookup& lookup, const Page& page) {
  MenuItems lines;
  for (const KeyEntry& key : page)
    lines.push_back(plain(lookup.line(key, file.rt_fetch(key.position))) + list_help);
  MenuDefinition definition = lookup.definition;
  definition.columns = 1;
  definition.fit_height(lines.size());
  // The menu lives only for this statement, so its window is closed before the next page opens one
  // of its own height.
  return ListMenu(rt, definition, lines).choose();
}

}  // namespace

LookupLine key_and_text(int key_start, int key_length, int text_start, int text_width) {
  return [=](const KeyEntry&, std::string_view record) {
    return " " + slice(record, key_start - 1, key_length) + " - " + slice(record, text_start - 1, text_width);
  };
}

std::optional<KeyEntry> rt_lookup(Runtime& rt, const KeyedFile& file, const Lookup& lookup) {
  const Pages pages(file, lookup);
  Page page = pages.first();
  while (!page.empty()) {
    const int choice = show_page(rt, file, lookup, page);
    if (choice == list_result::page_down) {
      page = pages.after(page);
    } else if (choice == list_result::page_up) {
      page = pages.before(page);
    } else if (choice >= 1 && choice <= static_cast<int>(page.size())) {
      return page[choice - 1];
    } else {
      return std::nullopt;
    }
  }
  // Only an empty first page leads here, since after() and before() return at least one key.
  rt_message(rt, "No selections available.");
  return std::nullopt;
}

}  // namespace qta
