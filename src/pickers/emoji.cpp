/*
 * Builds the emoji catalogue once from a static table and answers lookups, category lists and
 * searches with positions in that one list, so results come in table order. Text is folded in the
 * same way when the catalogue is built and when a query arrives, which lets the two match. The
 * recents keep emoji texts, newest first, check them against the catalogue when loading, and write
 * the whole list to the preferences on each add.
 */
#include "pickers/emoji.h"

#include "pickers/emoji_table.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

namespace quorel {

namespace {

/// Lower case, Arabic letter forms as Persian ones, no joiners: what searching compares.
QString folded(const QString& text)
{
  QString out = text.toLower();
  out.replace(QChar(0x064A), QChar(0x06CC)); // Arabic yeh
  out.replace(QChar(0x0649), QChar(0x06CC)); // alef maksura
  out.replace(QChar(0x0643), QChar(0x06A9)); // Arabic kaf
  // The zero-width non-joiner and joiner are removed, not turned into spaces, so a word typed
  // without them matches the same word stored with them.
  out.remove(QChar(0x200C));
  out.remove(QChar(0x200D));
  return out;
}

struct Catalog
{
  QList<EmojiInfo> all;
  std::array<QList<int>, kEmojiCategoryCount> byCategory;
  QHash<QString, int> index;

  Catalog()
  {
    all.reserve(kEmojiEntryCount);
    for (int i = 0; i < kEmojiEntryCount; ++i) {
      const EmojiEntry& e = kEmojiEntries[i];
      EmojiInfo info;
      info.text = QString::fromUtf16(e.text);
      info.name = QString::fromUtf8(e.name);
      // Query words contain no spaces, so no match can run across the separator from the name into
      // the keywords.
      info.haystack = folded(info.name + QStringLiteral(" | ") + QString::fromUtf8(e.words));
      info.category = EmojiCategory(e.category);
      for (const char16_t* tone : e.tones) {
        if (tone)
          info.tones << QString::fromUtf16(tone);
      }
      // Toned variants lead to the position of their base entry, so emojiIndex recognises them and
      // the recents can restore them.
      index.insert(info.text, i);
      for (const QString& tone : std::as_const(info.tones))
        index.insert(tone, i);
      byCategory[std::size_t(e.category)].append(i);
      all.append(std::move(info));
    }
  }
};

const Catalog& catalog()
{
  // Built on the first call; the references handed out stay valid until static objects are
  // destroyed at exit.
  static const Catalog made;
  return made;
}

} // namespace

const QList<EmojiInfo>& emojiCatalog()
{
  return catalog().all;
}

const QList<int>& emojiInCategory(EmojiCategory category)
{
  return catalog().byCategory[std::size_t(category)];
}

int emojiIndex(const QString& text)
{
  return catalog().index.value(text, -1);
}

QList<int> searchEmoji(const QString& query)
{
  // Every word must occur, in any order and also inside longer words: "hea red" finds a name with
  // "red heart". A blank query finds nothing rather than everything.
  const QStringList words = folded(query).split(u' ', Qt::SkipEmptyParts);
  QList<int> found;
  if (words.isEmpty())
    return found;
  const QList<EmojiInfo>& all = emojiCatalog();
  for (int i = 0; i < all.size(); ++i) {
    const bool matches = std::all_of(words.cbegin(), words.cend(), [&](const QString& word) {
      return all[i].haystack.contains(word);
    });
    if (matches)
      found.append(i);
  }
  return found;
}

QString emojiCategoryName(EmojiCategory category, bool fa)
{
  static const char16_t* const english[] = {
      u"Recents",         u"Smileys & People", u"Animals & Nature", u"Food & Drink", u"Activities",
      u"Travel & Places", u"Objects",          u"Symbols",          u"Flags"};
  static const char16_t* const persian[] = {u"اخیر",
                                            u"شکلک\u200Cها و افراد",
                                            u"حیوانات و طبیعت",
                                            u"غذا و نوشیدنی",
                                            u"فعالیت\u200Cها",
                                            u"سفر و مکان\u200Cها",
                                            u"اشیا",
                                            u"نمادها",
                                            u"پرچم\u200Cها"};
  // The value is used as an index without a check. Both name tables and the icon table follow the
  // order of the category values, so a new or moved category needs a change in all three.
  const auto i = std::size_t(category);
  return QString::fromUtf16(fa ? persian[i] : english[i]);
}

QString emojiCategoryIcon(EmojiCategory category)
{
  static const char* const icons[] = {
      "schedule",     "emoji_emotions",       "emoji_nature",  "emoji_food_beverage",
      "emoji_events", "emoji_transportation", "emoji_objects", "emoji_symbols",
      "emoji_flags"};
  return QString::fromLatin1(icons[std::size_t(category)]);
}

EmojiRecents::EmojiRecents(SharedPrefs& prefs, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
{
  const auto stored = prefs_->getString(QString::fromLatin1(kKey));
  if (!stored)
    return;
  // Text that is not a JSON array yields an empty one, and so no recents. Unknown emoji,
  // duplicates and entries beyond the limit are skipped.
  for (const QJsonValue& v : QJsonDocument::fromJson(stored->toUtf8()).array()) {
    const QString emoji = v.toString();
    if (emojiIndex(emoji) >= 0 && !list_.contains(emoji) && list_.size() < kLimit)
      list_.append(emoji);
  }
}

void EmojiRecents::add(const QString& emoji)
{
  if (emoji.isEmpty())
    return;
  // Removing first makes a repeated emoji move to the front instead of appearing twice: A, B, C
  // with C added becomes C, A, B.
  list_.removeAll(emoji);
  list_.prepend(emoji);
  while (list_.size() > kLimit)
    list_.removeLast();
  prefs_->set(QString::fromLatin1(kKey),
              QString::fromUtf8(
                  QJsonDocument(QJsonArray::fromStringList(list_)).toJson(QJsonDocument::Compact)));
  emit changed();
}

const Provider<EmojiRecents> emojiRecentsProvider{
    [](Scope& scope) { return std::make_unique<EmojiRecents>(scope.read(sharedPrefsProvider)); },
    "emojiRecents"};

} // namespace quorel
