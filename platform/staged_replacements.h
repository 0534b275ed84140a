#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

// Files that are to take the places of others in a directory, and the intent that puts several of them in
// place together.
//
// A file's new content lies beside it in NNNNNNNN.#RN, NNNNNNNN being eight hexadecimal digits, and its
// owner holds the mark NNNNNNNN.#RO of the same number open, to itself alone, for as long as the content is
// its own. A station that dies leaves both behind and its host lets go of the mark, which tells whoever
// comes next that the content has no owner.
//
// Contents that must take their places all together are listed, once every one of them is whole and on the
// disk, in the directory's intent RESTORE.#RI:
//
//   QTA INTENT 1
//   OWNER 0A1B2C3D.#RO          the mark that its owner holds
//   5E6F7A8B.#RN GLMST.D01      each content and the name it takes, one a line
//   END 89ABCDEF01234567        a checksum of every byte before it, in hexadecimal
//
// From the moment the intent is on the disk the files are as good as replaced: the owner renames them in
// place and then removes the intent. Whoever finds an intent whose owner is gone does the renames that are
// left (a content that is gone was renamed already) before anything else touches the directory. An intent
// that never reached the disk whole replaced nothing, and goes with the contents it had no time to list.

namespace qta {

inline constexpr std::string_view replacement_content_extension = ".#RN";
inline constexpr std::string_view replacement_mark_extension = ".#RO";
inline constexpr std::string_view replacement_intent_name = "RESTORE.#RI";

// Whether a name is one of the files above, which the checks for an intent pass over.
bool is_replacement_file(std::string_view name);

struct StagedRename {
  std::string content;  // names within the directory
  std::string target;
};

struct ReplacementIntent {
  std::string owner;
  std::vector<StagedRename> renames;

  std::string encoded() const;
  // Nothing for a text that is not whole.
  static std::optional<ReplacementIntent> decoded(std::string_view text);
};

// A mark taken under a fresh number, to its holder alone. The two names are those of the directory
// ("C:\DATA\"), in full.
struct HeldMark {
  std::string number;
  std::string path;
  FileHandle file;

  std::string content_path() const;
  // Closes and removes the mark; nothing that goes wrong is reported, as a mark left costs only space.
  void let_go(FileSystem& files);
};
DosResult<HeldMark> take_mark(FileSystem& files, const std::string& directory);

enum class IntentState {
  none,     // no intent: the directory is free
  settled,  // an intent that its owner left was carried out or cleared
  at_work,  // its owner, or another station that settles it, is at work on it
  blocked,  // a rename was refused, as another station holds its file: the intent stays for later
};

// Settles the intent that a gone owner left in the directory ("C:\DATA\"). Whoever settles takes over the
// owner's mark, so only one station carries it out.
IntentState settle_replacement_intent(FileSystem& files, const std::string& directory);

// Puts a content in the place of its file, which may be read-only.
DosError replace_file(FileSystem& files, const std::string& content, const std::string& target);

// Renames the intent's contents into place, as far as they are not there yet, and removes the intent. The
// caller holds the intent's mark.
DosError carry_out(FileSystem& files, const std::string& directory, const ReplacementIntent& intent);

// Removes from the directory the contents and marks whose owners have died; those of a live owner stay,
// and so does everything while an intent there is not settled. Nothing that goes wrong on the way stops the
// caller: what is left costs only space, and the next caller tries again.
void clear_leftover_replacements(FileSystem& files, const std::string& directory);

}  // namespace qta
