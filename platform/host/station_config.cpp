/*
 * Reads the station file line by line into a StationConfig and stops at the first wrong line. A
 * line loses its comment and outer blanks, setting_of splits it at the '=', and apply_setting
 * picks the checks and stores the result. The helpers throw a Complaint that knows nothing of the
 * place; read_station_config catches it and throws a StationExit with the file and line number.
 * The config's file has to be set before the first line is applied, because relative paths start
 * from its directory.
 */
#include "platform/host/station_config.h"

#include <fstream>
#include <initializer_list>

#include "platform/dos_name.h"
#include "platform/endings.h"
#include "platform/host/posix.h"

namespace qta::host {
namespace {

// What is wrong with a line.
struct Complaint {
  // Has no full stop, since read_station_config puts the place before it and the stop after it.
  std::string text;
};

// "diskette A 1.44 = a.img" has three words, kept in capitals, and a value.
struct Setting {
  std::vector<std::string> words;
  std::string value;
};

// A '#' inside a word belongs to the word, since paths and commands may hold one.
std::string_view without_comment(std::string_view line) {
  // In "a#b # c" the first '#' follows a letter and stays; the second follows a blank, so "a#b "
  // is left.
  for (std::size_t index = 0; index < line.size(); ++index)
    if (line[index] == '#' && (index == 0 || line[index - 1] == ' ' || line[index - 1] == '\t'))
      return line.substr(0, index);
  return line;
}

Setting setting_of(std::string_view line) {
  // The first '=' divides the line, so a value may hold others: "drive C = /a=b" has the value
  // "/a=b".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) throw Complaint{"there is no '=' in it"};
  Setting setting{pieces_between(" \t", ascii_capitals(line.substr(0, equals))),
                  std::string(stripped(line.substr(equals + 1)))};
  // apply_setting reads words[0] without a test and relies on this one.
  if (setting.words.empty()) throw Complaint{"there is nothing before the '='"};
  if (setting.value.empty()) throw Complaint{"there is nothing after the '='"};
  return setting;
}

// Has to come before words[1] or words[2] is read, because it is what proves that they exist.
void expect_words(const Setting& setting, std::size_t count, std::string_view example) {
  if (setting.words.size() != count) throw Complaint{"it should read like \"" + std::string(example) + '"'};
}

template <class T>
T choice(std::string_view word, std::initializer_list<std::pair<std::string_view, T>> choices,
         const char* complaint) {
  // Only the word is raised to capitals, so the names in the list must be written in capitals to
  // match.
  for (const auto& [name, value] : choices)
    if (ascii_capitals(word) == name) return value;
  throw Complaint{complaint};
}

std::string absolute(const StationConfig& config, const std::string& path) {
  // With the station file /etc/q/station.conf, "a.img" becomes "/etc/q/a.img", whatever the
  // working directory is.
  return path.starts_with('/') ? path : parent_directory(config.file) + '/' + path;
}

void add_drive(StationConfig& config, const Setting& setting, DriveKind kind) {
  const std::string& letter = setting.words[1];
  if (letter.size() != 1 || letter[0] < 'A' || letter[0] > 'Z')
    throw Complaint{"a drive is named by one letter from A to Z"};
  // Fixed drives and diskettes share the letters, so "diskette A 1.44" after "drive A" is refused
  // too.
  for (const DriveSetting& drive : config.drives)
    if (drive.letter == letter[0]) throw Complaint{"drive " + letter + " is named twice"};
  config.drives.push_back({letter[0], kind, absolute(config, setting.value)});
}

DriveKind diskette_class(std::string_view word) {
  return choice<DriveKind>(word,
                           {{"360", DriveKind::diskette_360},
                            {"1.2", DriveKind::diskette_1200},
                            {"720", DriveKind::diskette_720},
                            {"1.44", DriveKind::diskette_1440}},
                           "a diskette drive's class is 360, 1.2, 720 or 1.44");
}

void add_port(StationConfig& config, const Setting& setting) {
  constexpr const char* complaint = "the ports are LPT1 to LPT4 and COM1 to COM4";
  const std::string& name = setting.words[1];
  PortSetting port;
  // The last character is the number and the rest is the kind: "LPT1" gives "LPT" and 1, while
  // "LPT12" leaves "LPT1", which is no kind.
  port.kind = choice<PortKind>(name.substr(0, name.size() - 1),
                               {{"LPT", PortKind::parallel}, {"COM", PortKind::serial}}, complaint);
  // A character that is not a digit falls outside 1 to 4 as well: 'X' gives 88 - 48 = 40.
  port.number = name.back() - '0';
  if (port.number < 1 || port.number > 4) throw Complaint{complaint};
  for (const PortSetting& other : config.ports)
    if (other.kind == port.kind && other.number == port.number)
      throw Complaint{"port " + name + " is named twice"};

  // "|lp" gives the command "lp". A command is kept as written, as joining it to a directory would
  // spoil it.
  port.is_command = setting.value.starts_with('|');
  port.target = port.is_command ? setting.value.substr(1) : absolute(config, setting.value);
  if (port.target.empty()) throw Complaint{"there is no command after the '|'"};
  config.ports.push_back(std::move(port));
}

DateOrder date_order(std::string_view word) {
  return choice<DateOrder>(word,
                           {{"MDY", DateOrder::month_day_year},
                            {"DMY", DateOrder::day_month_year},
                            {"YMD", DateOrder::year_month_day}},
                           "dates are MDY, DMY or YMD");
}

void apply_setting(StationConfig& config, const Setting& setting) {
  const std::string& keyword = setting.words[0];
  if (keyword == "DRIVE") {
    expect_words(setting, 2, "drive C = directory");
    add_drive(config, setting, DriveKind::fixed);
  } else if (keyword == "DISKETTE") {
    expect_words(setting, 3, "diskette A 1.44 = image");
    add_drive(config, setting, diskette_class(setting.words[2]));
  } else if (keyword == "PORT") {
    expect_words(setting, 2, "port LPT1 = file");
    add_port(config, setting);
  } else if (keyword == "DATES") {
    expect_words(setting, 1, "dates = MDY");
    // A second line of this sort replaces the first, unlike drives and ports, whose doubles are
    // refused.
    config.date_order = date_order(setting.value);
  } else if (keyword == "MONITOR") {
    expect_words(setting, 1, "monitor = color");
    config.monochrome =
        choice<bool>(setting.value, {{"COLOR", false}, {"MONO", true}}, "the monitor is color or mono");
  } else if (keyword == "SHARED") {
    // expect_words would check the count alone, and here the second word is fixed as well.
    if (setting.words.size() != 2 || setting.words[1] != "DRIVE")
      throw Complaint{"it should read like \"shared drive = checked\""};
    config.shared_drive_checked = choice<bool>(setting.value, {{"CHECKED", true}, {"UNCHECKED", false}},
                                               "a shared drive is checked or unchecked");
  } else {
    throw Complaint{"a line begins with drive, diskette, port, dates, monitor or shared drive"};
  }
}

}  // namespace

StationConfig read_station_config(const std::string& file) {
  // Only the directory is resolved, not the file's own name. Where the file is itself a link,
  // relative paths start from the directory that holds the link.
  const auto directory = real_path(parent_directory(file));
  std::ifstream input;
  // The test for a regular file comes first, because opening a pipe here could wait for a writer
  // without end.
  if (directory && is_regular_file(file)) input.open(file);
  if (!input.is_open()) throw StationExit{1, "The station file " + file + " cannot be read.\n"};

  // For a bare "station.conf" rfind gives npos, and npos + 1 wraps to 0, so the whole name is
  // kept.
  StationConfig config{.file = *directory + '/' + file.substr(file.rfind('/') + 1)};
  std::string line;
  // Blank lines and comments are counted too, so the number in a message matches what an editor
  // shows.
  for (int number = 1; std::getline(input, line); ++number) {
    const std::string_view content = stripped(without_comment(line));
    try {
      if (!content.empty()) apply_setting(config, setting_of(content));
    } catch (const Complaint& complaint) {
      throw StationExit{1, config.file + ", line " + std::to_string(number) + ": " + complaint.text + ".\n"};
    }
  }
  // getline stops in the same way at the end and at a read error. Without this test a file that
  // was read in part would pass for a shorter one.
  if (input.bad()) throw StationExit{1, "The station file " + file + " cannot be read.\n"};
  return config;
}

}  // namespace qta::host
