/*
 * Walks the user through the option pages on a working copy and saves it once the last page is
 * accepted. The shared options are replaced only after the save has succeeded, so leaving early or
 * a failed write keeps the old ones in force.
 */
#include "apps/ar/options/options_editing.h"

#include "apps/ar/options/dunning_messages.h"
#include "apps/ar/options/options_forms.h"
#include "apps/ar/options/options_rules.h"
#include "apps/ar/options/saving.h"

namespace qta::ar {
namespace {

enum class Page { module_options, dunning, terms };

// True when the user accepted every page.
bool review(Runtime& rt, ArOptionsRecord& options, DunningMessages& dunning) {
  // The dunning page is part of the way only while the extended messages are 'Y', in both
  // directions. Going back from the first page ends the review like an undo.
  for (Page page = Page::module_options;;) {
    if (page == Page::module_options) {
      if (review_module_options(rt, options) != Verdict::accepted) return false;
      page = options.extended_messages == 'Y' ? Page::dunning : Page::terms;
    } else if (page == Page::dunning) {
      const Verdict verdict = DUNNINGEDIT(rt, dunning, leading_number(options.age_period_length));
      if (verdict == Verdict::undo) return false;
      page = verdict == Verdict::accepted ? Page::terms : Page::module_options;
    } else {
      const Verdict verdict = review_payment_terms(rt, options);
      if (verdict != Verdict::back) return verdict == Verdict::accepted;
      page = options.extended_messages == 'Y' ? Page::dunning : Page::module_options;
    }
  }
}

}  // namespace

void edit_options(ArSharedBlock& shared, const Table<ArOptionsRecord>& file) {
  ArOptionsRecord options = editable(shared.ar_options);
  DunningMessages dunning = DUNNINGLOAD(file);
  if (!review(shared.rt, options, dunning)) return;

  // The options and their dunning messages are saved together or not at all.
  const bool saved = save(file, "options record", [&] {
    const std::optional<KeyEntry> key = file.find_key("AR");
    if (!key) return file.check(ST_NOMATCH, "find the options in");
    file.rt_rewrite(key->position, bytes_of(options));
    // Texts entered on the dunning page are dropped if the user then went back and switched the
    // extended messages off.
    if (options.extended_messages == 'Y') write_dunning_messages(file, dunning);
  });
  if (!saved) return;
  shared.ar_options = options;
  // The station's common data repeats the Use Menus option, so it has to follow the saved record.
  shared.rt.common.module_flag = options.use_menus;
}

}  // namespace qta::ar
