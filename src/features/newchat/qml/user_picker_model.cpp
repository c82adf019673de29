/*
 * Keeps the choice as an ordered list of id and name pairs, apart from the search rows, which ask
 * isChosen() for their tick. A change of the choice therefore announces both the ticks and the
 * model's own properties.
 */
#include "features/newchat/qml/user_picker_model.h"

using namespace Qt::StringLiterals;

namespace quorel {

void UserPickerModel::setExcludeList(const QVariantList& exclude)
{
  exclude_ = exclude;
  QSet<qint64> ids;
  for (const QVariant& id : exclude)
    ids.insert(id.toLongLong());
  // The set is consulted when an answer arrives, so rows already shown stay until the next one.
  setExclude(ids);
  emit changed();
}

QVariantList UserPickerModel::chosen() const
{
  QVariantList list;
  for (const auto& [id, name] : choice_)
    list.append(QVariantMap{{u"userId"_s, id}, {u"name"_s, name}});
  return list;
}

bool UserPickerModel::isChosen(qint64 userId) const
{
  for (const auto& entry : choice_) {
    if (entry.first == userId)
      return true;
  }
  return false;
}

void UserPickerModel::toggle(qint64 userId, const QString& name)
{
  if (isChosen(userId)) {
    remove(userId);
    return;
  }
  choice_.append({userId, name});
  results()->ticksChanged();
  emit changed();
}

void UserPickerModel::remove(qint64 userId)
{
  if (choice_.removeIf([userId](const auto& entry) { return entry.first == userId; }) == 0)
    return;
  results()->ticksChanged();
  emit changed();
}

} // namespace quorel
