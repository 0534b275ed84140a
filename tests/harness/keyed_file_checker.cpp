/*
 * Reads the bytes of a data file and of its index and notes faults in a list that the functions
 * share. read_data() collects the record slots and then takes out the free chain, which leaves the
 * live records. read_index() runs one MemberReader for each member; it starts at the root, reads
 * each level along the right links and checks it against the level above, down to the leaves,
 * whose keys it returns. A fault that leaves the structure readable is noted and reading goes on,
 * while Unreadable ends the read of that file.
 */
#include "tests/harness/keyed_file_checker.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string_view>

namespace qta::test {
namespace {

using Faults = std::vector<std::string>;
using Position = std::uint32_t;

constexpr std::size_t header_size = 64;
constexpr std::size_t node_header_size = 14;

// Ends the check of something that cannot be read any further.
struct Unreadable {
  std::string why;
};

// The offset is compared first, since bytes.size() - offset would otherwise wrap around.
std::string_view part(std::string_view bytes, std::size_t offset, std::size_t length) {
  if (offset > bytes.size() || length > bytes.size() - offset) {
    throw Unreadable{"no " + std::to_string(length) + " bytes at " + std::to_string(offset)};
  }
  return bytes.substr(offset, length);
}

// In this order a comparison of bytes from the left agrees with the numbers: 00 00 01 00 is 256
// and sorts after 00 00 00 FF.
std::uint32_t high_byte_first(std::string_view bytes) {
  std::uint32_t value = 0;
  for (const char byte : bytes) value = value << 8 | static_cast<unsigned char>(byte);
  return value;
}

// The low byte comes first in the file, so the loop runs from the last byte down: 34 12 gives
// 0x1234. A width over 4 would lose the upper bytes.
std::uint32_t number(std::string_view bytes, std::size_t offset, std::size_t width) {
  const char* field = part(bytes, offset, width).data();
  std::uint32_t value = 0;
  while (width-- > 0) value = value << 8 | static_cast<unsigned char>(field[width]);
  return value;
}

void check_file_header(std::string_view file, std::uint32_t type, std::size_t item_size, LastWriter writer,
                       Faults& faults) {
  const std::string kind = type == 0 ? "data file: " : "index: ";
  // The header holds the offset of the last byte, so the size is one more.
  const std::size_t used = number(file, 28, 4) + std::size_t{1};
  const std::size_t allocated = number(file, 32, 4) + std::size_t{1};
  // Five bytes are the least that hold a free record's mark and its 4-byte link. The throw also
  // keeps a size of 0 from the divisions here and later in the callers.
  if (number(file, 0, 2) != 97 || number(file, 10, 2) != type || number(file, 16, 1) != 0 || item_size < 5) {
    throw Unreadable{"not a header of its kind"};
  }
  if (used % item_size != 0) faults.push_back(kind + "the logical end is inside an item");
  if (allocated < used) faults.push_back(kind + "the physical end lies before the logical end");
  if (file.size() < allocated || (file.size() > allocated && writer == LastWriter::finished)) {
    faults.push_back(kind + "the file does not end at its physical end");
  }
}

std::map<Position, std::string> read_records(std::string_view file, LastWriter writer, Faults& faults) {
  const std::size_t length = number(file, 4, 2);
  check_file_header(file, 0, length, writer, faults);

  std::map<Position, std::string> records;
  // The first slot is the first multiple of the record length at or after 128: a length of 100
  // gives 227 / 100 * 100 = 200, a length of 64 gives 128.
  std::size_t slot = (128 + length - 1) / length * length;
  for (; slot <= number(file, 28, 4); slot += length) {
    records.emplace_hint(records.end(), static_cast<Position>(slot), part(file, slot, length));
  }
  for (Position link = number(file, 24, 4); link != 0; link = number(file, link + 1, 4)) {
    // Erasing also bounds the walk: a link that comes round again, or that hits no slot, finds
    // nothing to erase. A successful erase proves that the mark and the next link lie inside the
    // file.
    if (records.erase(link) == 0) throw Unreadable{"the free chain goes astray at " + std::to_string(link)};
    if (file[link] != '\xFF') faults.push_back("free record " + std::to_string(link) + " is not marked");
  }
  if (records.size() != number(file, 20, 4)) {
    faults.push_back("the header counts " + std::to_string(number(file, 20, 4)) + " records, the file has " +
                     std::to_string(records.size()));
  }
  return records;
}

struct TreeNode {
  Position position = 0;
  Position right = 0;
  Position left = 0;
  bool leaf = false;
  std::vector<std::pair<std::string, Position>> entries;
  std::string high_key;
};

using Level = std::vector<TreeNode>;

// Reads one member level by level, along the sibling links, and holds each level against the one above.
class MemberReader {
 public:
  MemberReader(std::string_view file, std::size_t member, LastWriter writer, Faults& faults)
      : file_(file),
        header_(part(file, member * header_size, header_size)),
        member_(member),
        writer_(writer),
        faults_(faults) {}

  std::vector<IndexKey> read(std::set<Position>& nodes_seen) {
    check_sizes();
    Level above;
    for (Position first = number(header_, 40, 4); first != 0;) {
      Level level = read_level(first, nodes_seen);
      check_order(level);
      check_left_links(level);
      check_parents(above, level);
      if (level.front().leaf) return keys_in(level);
      first = level.front().entries.front().second;
      above = std::move(level);
    }
    // A root of 0 is a member without keys. A 0 met further down ends the loop as well, but then
    // above holds a level.
    if (!above.empty()) throw Unreadable{"a child pointer is 0"};
    return {};
  }

 private:
  void fault(Position node, const std::string& what) {
    faults_.push_back("key " + std::to_string(member_ + 1) + ", node " + std::to_string(node) + ": " + what);
  }

  // A backward member orders its keys from their last byte, so "AB" comes after "BA". std::string
  // compares bytes as unsigned, which makes FF the highest.
  bool less(const std::string& first, const std::string& second) const {
    if (!backward_) return first < second;
    return std::string(first.rbegin(), first.rend()) < std::string(second.rbegin(), second.rend());
  }

  void check_sizes() {
    // A key has at least its length byte and the suffix; keys_in() subtracts both.
    if (key_length_ < 1 + suffix_ || key_length_ > 64) throw Unreadable{"impossible key length"};
    const std::size_t space = node_size_ - node_header_size;
    const std::size_t node_keys = space / (entry_size_ + 4);
    const std::size_t leaf_keys = suffix_ > 0 ? space / entry_size_ : node_keys;
    // A leaf keeps room for its high key. Nodes of 1024 bytes and 11-byte keys with one count byte
    // and no suffix give a space of 1010, node_keys 1010 / 16 = 63 and leaf_bytes 16 * 63 - 12 =
    // 996, which puts the high key at bytes 1010 to 1020.
    const std::size_t leaf_bytes =
        suffix_ > 0 ? (leaf_keys - 1) * entry_size_ : (entry_size_ + 4) * node_keys - entry_size_;
    if (leaf_bytes_ != leaf_bytes || number(header_, 52, 2) != space || number(header_, 54, 2) != leaf_keys ||
        number(header_, 56, 2) != node_keys || number(header_, 62, 2) != member_) {
      throw Unreadable{"the sizes in the header of key " + std::to_string(member_ + 1) + " do not agree"};
    }
  }

  Level read_level(Position first, std::set<Position>& nodes_seen) {
    Level level;
    for (Position position = first; position != 0; position = level.back().right) {
      // nodes_seen is shared by the members, so this stops a ring of links as well as a link into
      // a tree that was read earlier.
      if (position % node_size_ != 0 || position > number(file_, 28, 4) ||
          !nodes_seen.insert(position).second) {
        throw Unreadable{"a pointer to " + std::to_string(position) + " leads to no new node"};
      }
      level.push_back(read_node(position));
      if (level.back().leaf != level.front().leaf) throw Unreadable{"a level mixes leaves with other nodes"};
    }
    return level;
  }

  TreeNode read_node(Position position) {
    const std::string_view page = part(file_, position, node_size_);
    TreeNode node{position, number(page, 0, 4), number(page, 4, 4), number(page, 12, 1) == 1};
    if (number(page, 13, 1) != member_) fault(position, "belongs to another member");
    const std::string_view area = part(page, node_header_size, number(page, 10, 2));
    if (node.leaf && area.size() > leaf_bytes_) fault(position, "is too full");
    read_entries(node, area);
    if (node.entries.size() != number(page, 8, 2)) fault(position, "has a wrong key count");
    if (!node.leaf && node.entries.empty()) throw Unreadable{"an inner node is empty"};
    node.high_key =
        node.leaf ? part(page, node_header_size + leaf_bytes_, key_length_) : node.entries.back().first;
    return node;
  }

  // Rebuilds each key from the one before it: with 8 compressible bytes, "SMITH   " followed by
  // the counts 3 and 2 and the bytes "LEY" gives "SMILEY  ". An entry holds its pointer, if it has
  // one, then the count bytes in use, the remaining bytes and the suffix.
  void read_entries(TreeNode& node, std::string_view area) {
    const auto take = [&](std::size_t length) {
      const std::string_view taken = part(area, 0, length);
      area.remove_prefix(length);
      return taken;
    };
    const bool pointers = !node.leaf || suffix_ == 0;
    const std::size_t compressible = key_length_ - suffix_;
    std::string key;
    std::size_t blanks_before = 0;
    while (!area.empty()) {
      Position pointer = pointers ? number(take(4), 0, 4) : 0;
      const std::size_t leading = leading_ ? number(take(1), 0, 1) : 0;
      const std::size_t blanks = trailing_ ? number(take(1), 0, 1) : 0;
      // The first entry has no key before it, so its leading count has to be 0. Without this test
      // resize() could pad the key with zero bytes, and the length taken below could wrap.
      if (leading > key.size() || leading + blanks > compressible)
        throw Unreadable{"impossible compression counts"};
      if (leading + blanks_before > compressible) fault(node.position, "a leading count reaches into blanks");
      key.resize(leading);
      key.append(take(compressible - leading - blanks)).append(blanks, ' ').append(take(suffix_));
      if (!pointers) pointer = high_byte_first(key.substr(compressible));
      node.entries.emplace_back(key, pointer);
      blanks_before = blanks;
    }
  }

  void check_order(const Level& level) {
    const std::string* before = nullptr;
    const std::string* high_key_before = nullptr;
    for (const TreeNode& node : level) {
      for (const auto& [key, pointer] : node.entries) {
        // Equal keys are a fault too. After each node before points at its high key, which the
        // first key of the next node has to exceed.
        if ((before && !less(*before, key)) || less(node.high_key, key))
          fault(node.position, "keys out of order");
        before = &key;
      }
      if (high_key_before && !less(*high_key_before, node.high_key))
        fault(node.position, "high keys out of order");
      before = high_key_before = &node.high_key;
    }
    if (level.back().high_key != std::string(key_length_, '\xFF'))
      fault(level.back().position, "last without the highest key");
  }

  void check_left_links(const Level& level) {
    std::set<Position> passed;
    Position nearest = 0;
    for (const TreeNode& node : level) {
      const bool lags = node.leaf && writer_ == LastWriter::interrupted && passed.contains(node.left);
      if (node.left != (node.leaf ? nearest : 0) && !lags) fault(node.position, "wrong left sibling");
      passed.insert(nearest = node.position);
    }
  }

  // Each entry above stands for the nodes from its child up to the one whose high key it carries.
  void check_parents(const Level& above, const Level& level) {
    const bool strict = writer_ == LastWriter::finished;
    if (above.empty() && level.size() > 1 && strict) fault(level.front().position, "the root has a sibling");
    // Nodes left over at the end need no test here: check_order() wants the level above to end in
    // the highest key and high keys to rise strictly, so nothing can follow the node that matches
    // it.
    std::size_t next = 0;
    for (const TreeNode& parent : above) {
      // After an interrupted writer a node may be missing above: an entry with key 20 that points
      // at a node with high key 10 passes on to the next node, whose high key 20 then matches.
      for (const auto& [key, child] : parent.entries) {
        if (next == level.size() || level[next].position != child)
          return fault(parent.position, "points past a node");
        while (!strict && next + 1 < level.size() && less(level[next].high_key, key)) ++next;
        if (level[next++].high_key != key)
          return fault(parent.position, "a separator is not its child's high key");
      }
    }
  }

  std::vector<IndexKey> keys_in(const Level& leaves) const {
    // The length byte stands between the text and the suffix: in a 15-byte key with a 4-byte
    // suffix it is byte 10, counted from 0. std::min() keeps a larger value from reaching past the
    // text.
    const std::size_t text_length = key_length_ - suffix_ - 1;
    std::vector<IndexKey> keys;
    for (const TreeNode& leaf : leaves) {
      for (const auto& [key, position] : leaf.entries) {
        keys.push_back(
            {key, key.substr(0, std::min<std::size_t>(number(key, text_length, 1), text_length)), position});
      }
    }
    return keys;
  }

  std::string_view file_;
  std::string_view header_;
  std::size_t member_;
  LastWriter writer_;
  Faults& faults_;
  // These initializers run in the order of declaration and read file_ and header_, so they have to
  // stay below those two.
  std::size_t node_size_ = number(file_, 2, 2);
  bool backward_ = (number(header_, 17, 1) & 1) != 0;
  bool leading_ = (number(header_, 17, 1) & 4) != 0;
  bool trailing_ = (number(header_, 17, 1) & 8) != 0;
  std::size_t suffix_ = number(header_, 18, 1) != 0 ? 4 : 0;
  std::size_t leaf_bytes_ = number(header_, 50, 2);
  std::size_t key_length_ = number(header_, 58, 2);
  std::size_t entry_size_ = key_length_ + leading_ + trailing_;
};

// The keys of each member, as far as the index can be read.
std::vector<std::vector<IndexKey>> read_index(std::string_view file, LastWriter writer, Faults& faults) {
  std::vector<std::vector<IndexKey>> members;
  try {
    const std::size_t node_size = number(file, 2, 2);
    check_file_header(file, 1, node_size, writer, faults);
    std::set<Position> nodes;
    for (std::size_t member = 0; member <= number(file, 60, 2); ++member) {
      // Members read before an Unreadable stay in the list; the failing one and those after it are
      // absent.
      members.push_back(MemberReader(file, member, writer, faults).read(nodes));
    }
    // The member headers take up whole nodes: 9 members in nodes of 512 bytes need (576 + 511) /
    // 512 = 2.
    const std::size_t header_nodes = (members.size() * header_size + node_size - 1) / node_size;
    if ((header_nodes + nodes.size()) * node_size != number(file, 28, 4) + 1 &&
        writer == LastWriter::finished) {
      faults.push_back("index: there are nodes that nothing leads to");
    }
  } catch (const Unreadable& unreadable) {
    faults.push_back("index: " + unreadable.why);
  }
  return members;
}

std::map<Position, std::string> read_data(std::string_view file, LastWriter writer, Faults& faults) {
  try {
    return read_records(file, writer, faults);
  } catch (const Unreadable& unreadable) {
    faults.push_back("data file: " + unreadable.why);
    return {};
  }
}

std::string content_of(const std::string& path) {
  std::ostringstream content;
  content << std::ifstream(path, std::ios::binary).rdbuf();
  return content.str();
}

}  // namespace

KeyedPair read_keyed_pair(const std::string& data_path) {
  std::string index_path = data_path;
  // The slash is searched for too, so that a dot in a directory name does not count. COMP.D01
  // becomes COMP.K01, and COMP becomes COMP.K.
  const std::size_t dot = index_path.find_last_of("./");
  if (dot != std::string::npos && index_path[dot] == '.') {
    index_path.replace(dot + 1, 1, "K");
  } else {
    index_path += ".K";
  }
  return {content_of(data_path), content_of(index_path)};
}

std::vector<std::string> keyed_file_faults(const KeyedPair& pair, LastWriter writer) {
  Faults faults;
  const auto records = read_data(pair.data, writer, faults);
  for (const auto& keys : read_index(pair.index, writer, faults)) {
    const auto dangles = [&](const IndexKey& key) { return !records.contains(key.position); };
    if (const auto key = std::find_if(keys.begin(), keys.end(), dangles); key != keys.end()) {
      faults.push_back("key \"" + key->text + "\" points at " + std::to_string(key->position) +
                       ", no live record");
    }
  }
  return faults;
}

std::vector<std::string> index_faults(const std::string& index, LastWriter writer) {
  Faults faults;
  read_index(index, writer, faults);
  return faults;
}

std::vector<IndexKey> keys_of(const KeyedPair& pair, int key_number) {
  Faults ignored;
  // The writer only decides which faults are noted, and these are dropped. at() throws
  // std::out_of_range if reading stopped before that member.
  return read_index(pair.index, LastWriter::interrupted, ignored).at(key_number - 1);
}

std::map<std::uint32_t, std::string> live_records(const KeyedPair& pair) {
  Faults ignored;
  return read_data(pair.data, LastWriter::interrupted, ignored);
}

std::vector<std::string> records_by_key(const KeyedPair& pair, int key_number) {
  const auto records = live_records(pair);
  std::vector<std::string> ordered;
  // A key without a live record makes at() throw, so the list is never silently short.
  for (const IndexKey& key : keys_of(pair, key_number)) ordered.push_back(records.at(key.position));
  return ordered;
}

}  // namespace qta::test
