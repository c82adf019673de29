#pragma once

// The people picker's state: the search (UserSearchModel) and the people chosen, in the order
// chosen. A choice outlives the searches that no longer show the person.
//
//   UserPickerModel { id: picker; exclude: [3, 4] }
//   ListView { model: picker.results; delegate: ... onClicked: picker.toggle(userId, name) }
//   Repeater { model: picker.chosen }                 // [{userId, name}] in order: the chips
//   KitTextButton { enabled: picker.canFinish; onClicked: Nav.close(page, picker.chosen) }

#include "features/newchat/qml/user_search_model.h"

#include <QList>
#include <QPair>
#include <QVariantList>

namespace quorel {

class UserPickerModel : public quorel::UserSearchModel
{
  Q_OBJECT
  QML_ELEMENT
  /// User ids never offered.
  Q_PROPERTY(QVariantList exclude READ exclude WRITE setExcludeList NOTIFY changed)
  /// [{userId, name}] in the order chosen.
  Q_PROPERTY(QVariantList chosen READ chosen NOTIFY changed)
  Q_PROPERTY(bool canFinish READ canFinish NOTIFY changed)

public:
  using UserSearchModel::UserSearchModel;

  QVariantList exclude() const { return exclude_; }
  void setExcludeList(const QVariantList& exclude);
  QVariantList chosen() const;
  /// The choice as (id, display name) pairs, in order.
  const QList<QPair<qint64, QString>>& choice() const { return choice_; }
  bool canFinish() const { return !choice_.isEmpty(); }

  /// A chosen person goes; any other is added with `name`.
  Q_INVOKABLE void toggle(qint64 userId, const QString& name);
  Q_INVOKABLE void remove(qint64 userId);

protected:
  bool isChosen(qint64 userId) const override;

private:
  QVariantList exclude_;
  QList<QPair<qint64, QString>> choice_;
};

} // namespace quorel
