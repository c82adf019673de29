#pragma once

// The rows of a settings page's list that comes from the server (the signed-in devices, the
// bots found), keyed so that a reload keeps the rows that stayed.
//
//   Repeater { model: page.others; ListItem { title: model.title; subtitle: model.subtitle } }

#include "base/keyed_list_model.h"

#include <QColor>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

struct PageRow
{
  QString key;
  QString title;
  QString subtitle;
  /// The tile's icon and colour (none: no tile).
  QString icon;
  QColor color;
  /// The picture shown instead of a tile (an absolute address, or "").
  QString avatar;
  /// The text at the trailing end.
  QString trailing;

  bool operator==(const PageRow&) const = default;
};

class PageRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by the page's model")
  Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    TitleRole,
    SubtitleRole,
    IconRole,
    ColorRole,
    AvatarRole,
    TrailingRole
  };

  explicit PageRowsModel(QObject* parent = nullptr);
  void setRows(const QList<PageRow>& rows);
  const QList<PageRow>& rows() const { return rows_.rows(); }
  int count() const { return int(rows_.rows().size()); }

signals:
  void countChanged();

private:
  KeyedRows<PageRow, QString> rows_;
};

} // namespace quorel
