/*
 * Lists the pieces of work that are tried on damaged input, and pairs them with the files they
 * read and the keys typed meanwhile. Small adapters turn programs with unlike signatures into the
 * one form of work that FuzzTarget holds, so that a program, a chain of programs and a plain test
 * function can stand in the same list. The input reaches the work through files in the Home,
 * either the sample's own or ones that a prepare function has made beforehand, such as INPUT.
 */
#include "tests/fuzz/targets.h"

#include "addon/ddindex/ddindex.h"
#include "addon/port/port.h"
#include "addon/sheetimp/sheetimp.h"
#include "apps/import/inventory_import.h"
#include "apps/import/ledger_import.h"
#include "apps/import/payroll_import.h"
#include "apps/import/receipts_import.h"
#include "archive/utilities.h"
#include "driver/installed_driver.h"
#include "platform/endings.h"
#include "platform/terminal/key_decoder.h"
#include "records/hand_over_block.h"
#include "screen/screen.h"
#include "server/resident_server.h"
#include "support/text.h"

namespace qta::test {
namespace {

using Work = decltype(FuzzTarget::work);
using Program = std::function<int(Station&)>;

const std::string input_file = "INPUT";

// The returned work copies the body and its arguments, because it is called after this call's
// parameters are gone.
Work program(ProgramBody body, const Arguments& arguments) {
  return [=](TestStation& station, const Home&) { body(station, arguments); };
}

// Each part runs however the one before it ended.
Work in_turn(const std::vector<Work>& parts) {
  return [=](TestStation& station, const Home& home) {
    for (const Work& part : parts) {
      try {
        // A ProgramExit ends just this part. Any other exception leaves the loop, so the parts
        // after it do not run.
        part(station, home);
      } catch (const ProgramExit&) {
        continue;
      }
    }
  };
}

auto with_input(const std::string& content) {
  return [=](const Home& home) { home.write(input_file, content); };
}

void use_key_number(Gate& gate, int file, int key_number) {
  const auto found = [](Status status) { return status == ST_OK || status == ST_KEYDIFF; };
  // A negative length would turn into a huge size and make the string's constructor throw, so it
  // counts as zero.
  std::string record(std::max(gate.tsv_reclen(file), 0), ' ');
  KeyEntry key{key_number};
  for (Status status = gate.tsv_lastkey(file, key); found(status);) status = gate.tsv_keyprev(file, key);
  key = {key_number};
  for (Status status = gate.tsv_firstkey(file, key); found(status); status = gate.tsv_keynext(file, key)) {
    static_cast<void>(gate.tsv_read(file, key.position, record));
  }
  // The keys are decimal texts, 0, 7919, 15838 and so on up to 308841. As texts they do not come
  // in rising order: 15838 sorts before 7919. The first refusal ends the adding.
  for (int number = 0; number < 40; ++number) {
    key = {key_number, std::to_string(number * 7919)};
    if (failed(gate.tsv_addrec(file, record, key.position)) || failed(gate.tsv_addkey(file, key))) break;
  }
  if (found(gate.tsv_firstkey(file, key)) && !failed(gate.tsv_delkey(file, key))) {
    static_cast<void>(gate.tsv_delrec(file, key.position));
  }
}

void use_keyed_file(TestStation& station, const Home&) {
  ResidentServer server(station);
  Gate& gate = server.gate();
  std::vector<int> numbers;
  int failing_entry = 0;
  if (failed(gate.tsv_start(1)) ||
      failed(gate.tsv_openset({{"01GLDATA\\GL01TRN.D01", file_mode::keyed_pair}}, numbers, failing_entry))) {
    return;
  }
  // The second round works on the file as the first left it, with whatever records that one added
  // or deleted.
  for (int key_number : {1, 2}) use_key_number(gate, numbers[0], key_number);
}

// Each line is a text for the operation that its first character names.
void obey_markup(TestStation& station, const Home& home) {
  const ColourTable colours{};
  Screen screen(station, colours);
  std::string name = "Larkfield ";
  double amount = 125.5;
  std::int16_t day = 5000;
  bool accept = true;
  const FormVariables variables = {name, amount, day, accept};
  for (const std::string& line : split(home.read(input_file), '\n')) {
    // substr(1) throws on an empty text, so empty lines must be passed over first. A line of one
    // character is fine and gives an empty text.
    if (line.empty()) continue;
    std::string text = line.substr(1);
    FormPlace place;
    switch (line[0]) {
      case 'F': screen.form(text, variables); break;
      case 'K': screen.formkeys(place, text, variables, false); break;
      case 'L': screen.fkeylabels(text); break;
      case 'M': screen.message(text, "", "one two three four five"); break;
      // Anything but the four letters becomes the number of a markup operation by its distance
      // from '0': 8 gives 8, a colon gives 10 and a space gives -16, so numbers beyond the digits
      // reach markup as well.
      default: screen.markup(line[0] - '0', text, {"A - First <001>", "B - Second <002>", "C"});
    }
  }
}

const std::string markup_sample =
    "L2 F2 - Lookup|*0Shft F10 - Home\n8GLHELP\n4080310301258<Title>\n5080213<text>\n"
    "K{2  0}[W08M0201HK]Name[RS05L]Amount<C{!2}011010001Q021010D031008Y041001>\n608\n"
    "F[CM0501Z]Shown<A051010P061010B071008Y081001!\n003Y00032032411560103ABC<< Choose >\n103Y00\n303\n"
    "M09!0301010440<ERROR>\n:C:\\QTA\\01GLDATA\n";

void read_coded_texts(TestStation& station, const Home&) {
  const ColourTable colours{};
  Screen screen(station, colours);
  for (const char* code : {"001", "003", "999"}) {
    screen.message("080301010660<>", "TEXTS", code);
    screen.close_window("08");
  }
  screen.open_help("TEXTS");
  bool answer = false;
  screen.form("<Y010101002>", {answer});
}

// The first few of the ledger's messages.
void prepare_coded_texts(const Home& home) {
  home.write("C/QTA/TEXTS.NDX", home.read("C/QTA/GLERROR.NDX"));
  home.write("C/QTA/TEXTS.MSG", home.read("C/QTA/GLERROR.MSG").substr(0, 600));
}

// As the selector starts it for the sample's additional module.
Work import(const Program& body) {
  return [=](TestStation& station, const Home&) {
    const ResidentServer server(station);
    InstalledDriver driver(station);
    HandOverBlock block{.entry_flag = '1', .work_date = Text<8>("06/15/94"), .company_id = Text<2>("01")};
    block.config_type = "T1";
    block.mode_letter = 'M';
    // The length is given because the second byte is zero, and a view made from the bare literal
    // would end before it.
    block.addon_recno = std::string_view("\1\0", 2);
    block.addon_code = "PS";
    block.addon_flag = 'P';
    // The block must be with the driver before the body starts, as the body is handed nothing but
    // the station. Server and driver are locals, so they last until the body has returned or
    // thrown.
    driver->dsv_putvalue(bytes_of(block));
    body(station);
  };
}

int run_ledger_import(Station& station) {
  return imports::run_ledger_import(station, imports::LedgerLoader::current_period);
}

void back_up_two_files(const Home& home, const std::string& drive) {
  home.write("C/DATA/ONE.D01", "first");
  home.write("C/DATA/TWO.D01", std::string(700, '2'));
  TestStation station(home);
  station.give_input("\n\n\n");
  if (drive == "A:") station.run([&] { return archive::run_backup(station, {"/F", drive, "/160"}); });
  station.give_input("\n\n\n");
  station.run([&] { return archive::run_backup(station, {"C:\\DATA", drive}); });
}

constexpr std::size_t diskette_size = 160 * 1024;

// The input is the beginning of the image, where the tables, the directory and the first files are.
void prepare_diskette(const Home& home) {
  // Replaces the whole configuration that Home wrote, so drive D and the printer port are gone for
  // this target.
  home.write("station.conf", "drive C = C\ndiskette A 360 = a.img\n");
  home.write("a.img", "");
  back_up_two_files(home, "A:");
  home.write(input_file, home.read("a.img").substr(0, 6 * 1024));
  home.remove("a.img");
}

void insert_diskette(TestStation&, const Home& home) {
  std::string image = home.read(input_file);
  // Brings any input to 163840 bytes: the 6144 that prepare_diskette keeps are followed by 157696
  // zero bytes, and a longer input is cut.
  image.resize(diskette_size);
  home.write("a.img", image);
}

void decode_keys(TestStation&, const Home& home) {
  const std::string bytes = home.read(input_file);
  for (const char* terminal : {"xterm", "putty", "linux"}) {
    KeyDecoder decoder(dialect_of(terminal));
    // Pieces of seven bytes split key sequences between two feeds. In the sample the first piece
    // ends inside ESC [21;2~, after the 21, and the next begins with ;2~.
    for (std::size_t start = 0; start < bytes.size(); start += 7) {
      decoder.feed(bytes.substr(start, 7));
      while (decoder.next()) continue;
    }
    // At the end the decoder may still wait for the rest of a sequence, as after the lone escape
    // that ends the sample. Giving up until it has no patience left brings out those keys too.
    while (decoder.patience_milliseconds()) {
      decoder.give_up();
      while (decoder.next()) continue;
    }
  }
}

std::vector<FuzzTarget> suite_targets() {
  const std::string yes = "{Enter*8}";
  return {
      {"keyed_file", {"C/QTA/01GLDATA/GL01TRN.K01", "C/QTA/01GLDATA/GL01TRN.D01"}, "", use_keyed_file},
      {"markup",
       {input_file},
       "Ab{F1}{Esc}{Tab}1.5{Down}0229{Enter}{F10}{Down}{Right}{End}{Enter*6}",
       obey_markup,
       with_input(markup_sample)},
      {"coded_texts",
       {"C/QTA/TEXTS.NDX", "C/QTA/TEXTS.MSG"},
       "{F1}{PgDn}{Down}{End}{PgUp}{Esc}{Esc}",
       read_coded_texts,
       prepare_coded_texts},
      {"ledger_lines", {"C/QTA/01GLDATA/PSGL06X.D01"}, yes, import(run_ledger_import)},
      {"receipts", {"C/QTA/01ARDATA/PSAR01X.D01"}, yes, import(imports::run_receipts_import)},
      {"stock_movements",
       {"C/QTA/01INDATA/PSINX.D01", "C/QTA/01INDATA/PSINSTX.D01"},
       yes,
       import(imports::run_inventory_import)},
      {"hours", {"C/QTA/01PRDATA/PSPRX.D01"}, yes, import(imports::run_payroll_import)},
      {"terminal_input",
       {input_file},
       "",
       decode_keys,
       with_input("a\xC3\xA9\033[21;2~\033OP\033[[A\033[1;5D\033x\033[27;5;13~\033[13;5u\033")},
  };
}

std::vector<FuzzTarget> archive_targets() {
  const auto restore_and_append = [](const std::string& drive) {
    // The backup runs even when the restore has ended in a ProgramExit, so the append also meets
    // pieces that the restore refused.
    return in_turn({program(archive::run_restore, {drive, "C:\\*.*", "/S"}),
                    program(archive::run_backup, {"C:\\QTA\\ARCH.LST", drive, "/A"})});
  };
  return {
      {"list_file",
       {"C/QTA/ARCH.LST"},
       "",
       program(archive::run_backup, {"C:", "/V", "/F", "01GLDATA\\GL/01,??"})},
      {"diskette", {input_file}, "", in_turn({insert_diskette, restore_and_append("A:")}), prepare_diskette},
      {"backup_pieces",
       {"D/BACKUP/BACKUPID.@@@", "D/BACKUP/ONE.D01", "D/BACKUP/TWO.D01"},
       "",
       restore_and_append("D:"),
       [](const Home& home) { back_up_two_files(home, "D:"); }},
  };
}

std::vector<FuzzTarget> add_on_targets() {
  // Used twice: alone on the screen library, and on the dictionary before the index program reads
  // the same files.
  const Work export_procedures = program(addon::portout_main, {});
  const std::string export_keys = "{F1} d:{Enter}{F1} {Enter}{Down}{Enter}{End}{Enter}";
  return {
      {"worksheet",
       {"C/QTA/BUDGET.WK1"},
       "{Enter*4}{End}{End}SHEET{Enter*3}",
       program(addon::sheetimp_main, {})},
      {"dictionary",
       {"C/QTA/DDMASTER.DAT", "C/QTA/DDMASTER.IDX"},
       export_keys,
       in_turn({export_procedures, program(addon::ddindex_main, {})})},
      {"screen_library", {"C/QTA/PORTZR.IDX", "C/QTA/PORTZR.DAT"}, export_keys, export_procedures},
  };
}

}  // namespace

std::vector<FuzzTarget> fuzz_targets() {
  std::vector<FuzzTarget> all;
  for (const auto& some : {suite_targets(), archive_targets(), add_on_targets()}) {
    all.insert(all.end(), some.begin(), some.end());
  }
  return all;
}

}  // namespace qta::test
