#include "server/company_services.h"

#include <cstddef>
#include <optional>

#include "records/company_record.h"
#include "records/configuration.h"
#include "records/driver_anchor.h"
#include "records/hand_over_block.h"
#include "server/key_text.h"
#include "server/keyed_pair.h"
#include "server/settings.h"
#include "support/critical_error_prompt.h"

namespace qta::server {
namespace {

std::size_t answer(std::span<char> buffer, std::string_view bytes) {
  return bytes.copy(buffer.data(), buffer.size());
}

std::optional<Module> numbered_module(int number) {
  if (number < 1 || number > static_cast<int>(data_module_count)) return std::nullopt;
  return static_cast<Module>(number);
}

// The record with this text as its key 1. The engine is one of its own, whose end closes the files.
std::optional<std::string> look_up(Station& station, const std::string& file_name, std::string_view key) {
  constexpr int data = 0;
  constexpr int index = 1;
  constexpr int mode = open_mode::shared | open_mode::read_only;
  KeyedFileEngine engine(station.files(), station.clock());
  const auto index_name = index_name_of(file_name);
  if (!index_name || failed(engine.kfinit(node_buffers, file_slots, node_pages)) ||
      failed(engine.kfopen(data, file_name, mode)) || failed(engine.kfopen(index, *index_name, mode)) ||
      engine.known_header(index).file_type != KeyedFileType::index) {
    return std::nullopt;
  }

  std::string found;
  const FilePosition position = engine.kfkeyge(index, stored_key(engine.known_header(index), key, 0), found);
  if (position == 0 || text_of_key(engine.known_header(index), found) != key) return std::nullopt;
  std::string record(engine.known_header(data).record_length, ' ');
  if (failed(engine.kfreadrec(data, position, record))) return std::nullopt;
  return record;
}

class CompanyServices final : public CompanyData {
 public:
  explicit CompanyServices(Station& station) : station_(station) {}

  std::size_t tsq_colors(std::span<char> buffer) override {
    const DriverAnchor* anchor = station_.vectors.driver_anchor;
    if (anchor == nullptr) return 0;
    const ColourTable& table = anchor->colour_table();
    return answer(buffer, {reinterpret_cast<const char*>(&table), sizeof table});
  }

  std::size_t tsq_companyid(std::span<char> buffer) override {
    const auto block = hand_over_block();
    return block ? answer(buffer, block->company_id) : 0;
  }

  std::size_t tsq_workdate(std::span<char> buffer) override {
    const auto block = hand_over_block();
    return block ? answer(buffer, block->work_date) : 0;
  }

  std::size_t tsq_company(std::span<char> buffer) override {
    const auto company = current_company();
    if (!company) return 0;
    return answer(buffer, company->company_name.str() + company->address_line1.str() +
                              company->address_line2.str() + company->address_line3.str());
  }

  std::size_t tsq_companyx(std::span<char> buffer) override {
    const auto company = current_company();
    if (!company) return 0;
    return answer(buffer, company->account_digits.str() + company->backup_drive.str() +
                              company->backup_disk_size.str());
  }

  std::size_t tsq_module(std::span<char> buffer, int number) override {
    const auto module = numbered_module(number);
    const auto company = module ? current_company() : std::nullopt;
    if (!company) return 0;
    return answer(buffer, company->flag(*module) + company->module_paths.at(module_slot(*module)).str());
  }

  std::size_t tsq_modcomp(std::span<char> buffer, int number) override {
    const auto module = numbered_module(number);
    const auto company = module ? current_company() : std::nullopt;
    if (!company) return 0;
    const Module owner = options_owner(*module);
    auto options = record<ModuleOptionsRecord>(
        options_file_name(company->path(owner), owner, company->company_id), code_of(owner));
    if (!options) return 0;
    if (owner == Module::fa || owner == Module::po) options->file_generation = "";
    if (owner == Module::fa || owner == Module::po || owner == Module::jc) options->current_period = "";
    return answer(buffer, options->file_generation.str() + options->current_period.str());
  }

  std::size_t tsq_syscomp(std::span<char> buffer) override {
    const auto block = hand_over_block();
    const auto setup =
        block ? record<PrinterSetup>(system_company_file_name, block->config_type) : std::nullopt;
    return setup ? answer(buffer, bytes_of(setup->printers)) : 0;
  }

  std::size_t tsq_utilpw(std::span<char> buffer) override {
    auto file = station_.files().open(system_company_file_name, {Access::read, Sharing::deny_none});
    if (!file) return 0;
    decltype(HeaderSlot::utilities_password) password;
    const auto count = (*file)->read_at(offsetof(HeaderSlot, utilities_password), password.span());
    return count ? answer(buffer, password.view().substr(0, *count)) : 0;
  }

 private:
  std::optional<HandOverBlock> hand_over_block() const {
    const DriverAnchor* anchor = station_.vectors.driver_anchor;
    if (anchor == nullptr || anchor->value_buffer().length == 0) return std::nullopt;
    return record_from<HandOverBlock>(bytes_of(anchor->value_buffer().data));
  }

  template <DiskRecord Record>
  std::optional<Record> record(const std::string& file_name, std::string_view key) {
    CriticalErrorPrompt diskprompt(station_, disk_prompt_attribute);
    const auto bytes = look_up(station_, file_name, key);
    return bytes ? std::optional(record_from<Record>(*bytes)) : std::nullopt;
  }

  std::optional<CompanyRecord> current_company() {
    const auto block = hand_over_block();
    return block ? record<CompanyRecord>(company_file_name, block->company_id) : std::nullopt;
  }

  Station& station_;
};

}  // namespace

std::unique_ptr<CompanyData> make_company_data(Station& station) {
  return std::make_unique<CompanyServices>(station);
}

}  // namespace qta::server
