#pragma once

// Items drawn from C++ follow the window's theme and language as QML texts do: they read both
// from the scope of their engine once, and lay out again whenever either changes.
//
//   void Footer::attach() { followLook(this, theme_, language_, &Footer::relayout); }
//   const QFont font = lookFont(theme_, 12);

#include "base/qml_scope.h"
#include "ui/qml/s_object.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme_object.h"

#include <QFont>
#include <QObject>
#include <QQmlEngine>

namespace quorel {

/// Reads the theme and language of `item`'s engine into `theme` and `language`, unless both are
/// read already. False while the item has no engine with a scope: an item made from C++ finds
/// one once it is in a window.
inline bool readLook(const QObject* item, ThemeObject*& theme, SObject*& language)
{
  if (theme && language)
    return true;
  Scope* scope = maybeScopeOf(qmlEngine(item));
  if (!scope)
    return false;
  theme = &scope->read(themeProvider);
  language = &scope->read(sObjectProvider);
  return true;
}

/// readLook; on the read that finds them, `changed` is connected (in `item`'s context) to both
/// changing.
template <class Item, class Changed>
bool followLook(Item* item, ThemeObject*& theme, SObject*& language, Changed changed)
{
  if (theme)
    return true;
  if (!readLook(item, theme, language))
    return false;
  QObject::connect(theme, &ThemeObject::changed, item, changed);
  QObject::connect(language, &SObject::changed, item, changed);
  return true;
}

/// The text style of `theme` (the built-in style without one) at `size` and `weight`, rounded
/// to half points as Qt Quick's texts round it.
inline QFont lookFont(const ThemeObject* theme, qreal size, int weight = 400)
{
  return halfPoints(theme ? theme->ts(size, weight) : tsFont(size, weight));
}

} // namespace quorel
