/*
 * Reads the keyword file line by line into a set, taking only the keyword column of each
 * fixed-layout entry.
 */
#include "addon/library/keywords.h"

#include "addon/library/byte_stream.h"
#include "addon/library/file_access.h"
#include "support/fields.h"

namespace qta::addon {
namespace {

struct KeywordEntry {
  Text<4> number;    //  0
  Text<7> flags;     //  4
  Text<20> keyword;  // 11
};
static_assert(sizeof(KeywordEntry) == 31);

}  // namespace

Keywords Load_Keywords(Station& station) {
  const auto found = pathopen(station, "zrkwd.dat", Access::read);
  if (!found) interror(IE_KWDFILE, RC_NOOPEN);
  ByteReader reader(*found->file, IE_KWDFILE);
  Keywords keywords;
  // The limit leaves room for the CR LF. With 31 alone, a full entry would leave its CR LF behind,
  // to be read as an empty line.
  while (const auto line = reader.readline(sizeof(KeywordEntry) + line_end.size())) {
    const bool is_new = keywords.insert(record_from<KeywordEntry>(*line).keyword.trimmed()).second;
    // A word that occurs twice after trimming is an error.
    if (!is_new) interror(IE_KWDFILE, RC_NOMEM);
  }
  return keywords;
}

}  // namespace qta::addon
