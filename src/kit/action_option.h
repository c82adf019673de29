#pragma once

// One entry of a menu or an action sheet.
//
// An entry's result key is its `id` when it has one, else its `label`. Menus and sheets close
// with the key of the chosen entry; the first entry with that key then runs its `onTap`
// (so of two entries with equal keys, the first one's action runs).

#include <QString>

#include <functional>
#include <optional>

namespace quorel {

struct ActionOption
{
  QString label;
  /// An icon name of the kit's icon font, or empty.
  QString icon;
  bool danger = false;
  std::function<void()> onTap;
  std::optional<QString> id;
  /// The entry leads to further choices: a chevron at its end.
  bool submenu = false;

  QString key() const { return id.value_or(label); }
};

/// The index of the first option whose key is `key`, or -1.
template <class List> int indexOfKey(const List& options, const QString& key)
{
  int i = 0;
  for (const auto& option : options) {
    if (option.key() == key)
      return i;
    ++i;
  }
  return -1;
}

} // namespace quorel
