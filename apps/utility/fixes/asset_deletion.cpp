/*
 * Deletes one fixed asset and takes it out of the totals in the asset file's header record. The
 * shared dialogue picks and confirms the asset, then calls the function given here, which reads
 * the header, removes the asset and writes the header back.
 */
#include "apps/utility/fixes/deletion_dialogue.h"
#include "apps/utility/fixes/deletions.h"
#include "apps/utility/fixes/removal.h"
#include "records/asset_records.h"

namespace qta::fixes {

void delete_asset(Workbench& bench) {
  const KeyedFile assets =
      bench.file(bench.names.without_generation(AssetRecord::piece), "Fixed Assets Asset File for ");
  if (!bench.open({assets})) return;

  // The totals are read first, so that an asset never goes without them.
  const auto remove = [&](const Subject& subject) {
    const auto bytes =
        read_header(assets, AssetHeaderRecord::record_position, "Unable to reader Asset file header record ");
    // Without the header nothing has been touched yet, so the asset stays.
    if (!bytes) return;
    const auto asset = record_from<AssetRecord>(subject.bytes);
    auto header = record_from<AssetHeaderRecord>(*bytes);
    // The -1 takes the asset off the totals. The asset's bytes were read by the dialogue, so this
    // does not depend on the record after its removal.
    header.count(asset, record_from<AssetOptionsRecord>(bench.options), -1);
    carry_out({{assets, asset.keys().front(), Removal::Match::whole_key, Removal::Record::freed,
                keys_of<AssetRecord>}});
    assets.rt_rewrite(header.record_position, bytes_of(header));
  };
  run_deletion(bench, {.master = assets,
                       .prompt = "[M0501KL]ENTER ASSET CODE...........<A{2}002706003>",
                       .list = "02Y000210615166001@@< Select Asset >",
                       .not_found = "Asset not found ",
                       .confirmation = "[M1901KL]Delete Asset (Y/N)..[H]<Y002301004>",
                       .remove = remove});
}

}  // namespace qta::fixes
