// Names as Windows finds them on a disc: a name matches one that differs
// from it only in the case of its letters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace disc {

// `name` (UTF-8) with each code point in its simple upper case, as Windows
// compares names: "ä" and "Ä", "ａ" and "Ａ" alike, but "ß" stays one letter.
// Bytes that are no UTF-8 stay as they are.
std::string FoldCase(std::string_view name);

// The names of one folder, to look names up in as Windows does.
class NameIndex {
 public:
  explicit NameIndex(std::vector<std::string> names);
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;

  struct Match {
    std::size_t index;  // into the names the index was made of
    // When the name was found only by ignoring case and several names of the
    // folder differ only in case: all of them, the chosen one first.
    std::vector<std::string> alike;
  };

  // The exact name first; else the one that differs only in case, the
  // byte-wise smallest when several do.
  std::optional<Match> Find(std::string_view name) const;

  const std::string& Name(std::size_t index) const { return m_names[index]; }

 private:
  std::vector<std::string> m_names;
  std::unordered_map<std::string_view, std::size_t> m_exact;  // views into m_names
  // By folded name: the indexes of the names that fold to it, byte-wise
  // smallest name first.
  std::unordered_map<std::string, std::vector<std::size_t>> m_folded;
};

}  // namespace disc
