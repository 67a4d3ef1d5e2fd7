// The text values a movie leaves with the host for the life of the window.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

class GlobalStore {
 public:
  // Stores the text after the argument's first "-" under the text before it.
  // An argument without "-" sets the empty key to the empty value.
  void SetGlobal(std::u16string_view argument);
  // The value stored under exactly this key (a "-" is part of it), if any.
  std::optional<std::u16string> GetGlobal(std::u16string_view key) const;

  std::size_t size() const { return m_values.size(); }

 private:
  // Ordered by UTF-16 code unit, like every comparison of the bridge.
  std::map<std::u16string, std::u16string, std::less<>> m_values;
};
