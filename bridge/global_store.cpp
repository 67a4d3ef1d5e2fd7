/*
 * Keeps text values in an ordered map, where a later value replaces an earlier one under the same
 * key. "a-b-c" stores "b-c" under "a".
 */
#include "bridge/global_store.h"

void GlobalStore::SetGlobal(std::u16string_view argument) {
  std::u16string_view key, value;
  if (std::size_t dash = argument.find(u'-'); dash != std::u16string_view::npos) {
    key = argument.substr(0, dash);
    value = argument.substr(dash + 1);
  }
  m_values.insert_or_assign(std::u16string(key), std::u16string(value));
}

std::optional<std::u16string> GlobalStore::GetGlobal(std::u16string_view key) const {
  auto found = m_values.find(key);
  if (found == m_values.end()) return std::nullopt;
  return found->second;
}
