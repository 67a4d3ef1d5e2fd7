/*
 * Finds names in a folder's list, by exact spelling first and ignoring case second. The
 * constructor fills one map for each way with positions in the same list, and sorts every group of
 * names that fold alike, so that Find only has to take the group's first. FoldCase makes the keys
 * both when building and when looking up, so the two agree.
 */
#include "disc/linux/detail/name_case.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>

namespace disc {

std::string FoldCase(std::string_view name) {
  std::string folded;
  folded.reserve(name.size());
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(name.data());
  const auto length = static_cast<std::int32_t>(name.size());
  std::int32_t at = 0;
  while (at < length) {
    const std::int32_t start = at;
    UChar32 c;
    U8_NEXT(bytes, at, length, c);
    // U8_NEXT has already stepped over the malformed bytes, so copying them from start loses
    // nothing and the loop moves on.
    if (c < 0) {
      folded.append(name.substr(start, at - start));
      continue;
    }
    std::uint8_t out[U8_MAX_LENGTH];
    std::int32_t outLength = 0;
    // A code point's upper case is a code point: it always fits.
    U8_APPEND_UNSAFE(out, outLength, u_toupper(c));
    folded.append(reinterpret_cast<const char*>(out), static_cast<std::size_t>(outLength));
  }
  return folded;
}

NameIndex::NameIndex(std::vector<std::string> names) : m_names(std::move(names)) {
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    // The keys are views, so m_names must not change from here on.
    m_exact.emplace(m_names[i], i);
    m_folded[FoldCase(m_names[i])].push_back(i);
  }
  for (auto& [folded, indexes] : m_folded) {
    std::sort(indexes.begin(), indexes.end(),
              [&](std::size_t a, std::size_t b) { return m_names[a] < m_names[b]; });
  }
}

std::optional<NameIndex::Match> NameIndex::Find(std::string_view name) const {
  if (auto exact = m_exact.find(name); exact != m_exact.end()) return Match{exact->second, {}};
  auto folded = m_folded.find(FoldCase(name));
  if (folded == m_folded.end()) return std::nullopt;
  Match match{folded->second.front(), {}};
  if (folded->second.size() > 1) {
    for (std::size_t i : folded->second) match.alike.push_back(m_names[i]);
  }
  return match;
}

}  // namespace disc
