#pragma once

// Emoji for the picker: the catalogue in categories (generated from Unicode's data, see
// emoji_table.h), search, the categories' names and icons, and the recently used emoji.
//
//   for (int i : emojiInCategory(EmojiCategory::flags)) show(emojiCatalog()[i].text);
//   QList<int> found = searchEmoji(u"heart");   // English or Persian words
//
// The recent emoji are the picker's own: the last 28 picked, newest first, kept in the
// preferences store under "emoji_recent".

#include "base/preferences.h"
#include "base/scope.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace quorel {

enum class EmojiCategory : int
{
  recents,
  smileysPeople,
  animalsNature,
  foodDrink,
  activities,
  travelPlaces,
  objects,
  symbols,
  flags
};
inline constexpr int kEmojiCategoryCount = 9;

struct EmojiInfo
{
  QString text;
  QString name;
  /// Lower-case English name and search words, for matching.
  QString haystack;
  EmojiCategory category = EmojiCategory::smileysPeople;
  /// The skin-tone forms, light to dark; empty when there are none.
  QStringList tones;
};

/// Every emoji, in Unicode's order (built once, safe from any thread).
const QList<EmojiInfo>& emojiCatalog();
/// Indexes into the catalogue of one category (none for recents).
const QList<int>& emojiInCategory(EmojiCategory category);
/// The catalogue index of an emoji (any of its skin-tone forms gives the base); -1 if none.
int emojiIndex(const QString& text);
/// Indexes of the emoji whose name or search words contain every word of `query` (case and
/// Arabic or Persian letter forms ignored); none for a blank query.
QList<int> searchEmoji(const QString& query);

/// A category's name: the picker's own in English, the Persian table's in Persian.
QString emojiCategoryName(EmojiCategory category, bool fa);
/// The icon (Material set) of a category's tab.
QString emojiCategoryIcon(EmojiCategory category);

/// The recently picked emoji of the installation.
class EmojiRecents : public QObject
{
  Q_OBJECT
public:
  static constexpr int kLimit = 28;
  static constexpr auto kKey = "emoji_recent";

  explicit EmojiRecents(SharedPrefs& prefs, QObject* parent = nullptr);

  /// Newest first.
  const QStringList& list() const { return list_; }
  /// Puts `emoji` first (once), drops the oldest past the limit and stores the list.
  void add(const QString& emoji);

signals:
  void changed();

private:
  SharedPrefs& prefs_;
  QStringList list_;
};

extern const Provider<EmojiRecents> emojiRecentsProvider;

} // namespace quorel
