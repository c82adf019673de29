/*
 * Fills one keyed list from three sources: a search, a category of the catalogue, or the recent
 * emoji. Changes of category or query end in refill(), which takes the rows from rowsNow() and
 * hands them to the keyed rows. A non-blank query wins over the category, which is remembered
 * meanwhile and shown again when the query is cleared. The recent emoji come from the constructor
 * or, at completion, from the window's scope.
 */
#include "pickers/qml/emoji_picker_model.h"

#include "base/qml_scope.h"
#include "base/scope.h"

#include <QQmlEngine>

namespace quorel {

// Rows are keyed by their text, while name and tones are looked up in the catalogue through the
// row's index.
EmojiPickerModel::EmojiPickerModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::text,
            {{EmojiRole, "emoji", &Row::text},
             {NameRole, "name", [](const Row& r) { return emojiCatalog()[r.index].name; }},
             {TonesRole, "tones", [](const Row& r) { return emojiCatalog()[r.index].tones; }}})
{}

EmojiPickerModel::EmojiPickerModel(EmojiRecents* recents, QObject* parent)
    : EmojiPickerModel(parent)
{
  attach(recents);
}

void EmojiPickerModel::componentComplete()
{
  // Recent emoji passed to the constructor are kept in place of the window's.
  if (recents_)
    return;
  if (QQmlEngine* engine = qmlEngine(this)) {
    if (Scope* scope = maybeScopeOf(engine))
      attach(&scope->read(emojiRecentsProvider));
  }
}

void EmojiPickerModel::attach(EmojiRecents* recents)
{
  recents_ = recents;
  // The picker opens on the recent emoji when there are some.
  if (!categoryChosen_ && recents && !recents->list().isEmpty()) {
    // Set directly rather than through setCategory(), which would mark the category as chosen by
    // the user of the model.
    category_ = int(EmojiCategory::recents);
    emit categoryChanged();
    emit titleChanged();
  }
  refill();
}

void EmojiPickerModel::setCategory(int category)
{
  // Out-of-range values go to the nearest tab: -1 becomes 0 and 9 becomes 8.
  category = std::clamp(category, 0, kEmojiCategoryCount - 1);
  // Marked before the equality test, so that asking for the default category also counts as a
  // choice and attach() does not replace it with the recent emoji.
  categoryChosen_ = true;
  if (category == category_)
    return;
  category_ = category;
  emit categoryChanged();
  emit titleChanged();
  // During a search the rows do not depend on the category, so they are left alone.
  if (!searching())
    refill();
}

void EmojiPickerModel::setQuery(const QString& query)
{
  if (query == query_)
    return;
  const bool wasSearching = searching();
  query_ = query;
  emit queryChanged();
  // The title depends on whether there is a search, not on its words: going from "heart" to
  // "hearts" leaves it as it is.
  if (wasSearching != searching())
    emit titleChanged();
  refill();
}

void EmojiPickerModel::setFa(bool fa)
{
  if (fa == fa_)
    return;
  fa_ = fa;
  emit faChanged();
  emit titleChanged();
}

QString EmojiPickerModel::title() const
{
  if (searching())
    return fa_ ? QStringLiteral("نتایج جستجو") : QStringLiteral("Search results");
  return emojiCategoryName(EmojiCategory(category_), fa_);
}

QVariantList EmojiPickerModel::categories() const
{
  QVariantList list;
  for (int i = 0; i < kEmojiCategoryCount; ++i)
    list << QVariantMap{{QStringLiteral("icon"), emojiCategoryIcon(EmojiCategory(i))},
                        {QStringLiteral("name"), emojiCategoryName(EmojiCategory(i), fa_)}};
  return list;
}

void EmojiPickerModel::pick(const QString& emoji)
{
  if (emoji.isEmpty())
    return;
  if (recents_)
    recents_->add(emoji);
  // The recent list shown stays as it was while the picker is open, so that rows do not
  // move under the pointer.
  emit picked(emoji);
}

QList<EmojiPickerModel::Row> EmojiPickerModel::rowsNow() const
{
  QList<Row> rows;
  if (searching() || category_ != int(EmojiCategory::recents)) {
    const QList<int> found =
        searching() ? searchEmoji(query_) : emojiInCategory(EmojiCategory(category_));
    rows.reserve(found.size());
    for (int i : found)
      rows.append({i, emojiCatalog()[i].text});
  } else if (recents_) {
    for (const QString& emoji : recents_->list()) {
      // A skin-tone form gives the index of its base emoji, so name and tones are found while the
      // row keeps the form picked. A stored text that the catalogue does not know is left out.
      const int i = emojiIndex(emoji);
      if (i >= 0)
        rows.append({i, emoji});
    }
  }
  return rows;
}

void EmojiPickerModel::refill()
{
  rows_.setRows(rowsNow());
}

} // namespace quorel
