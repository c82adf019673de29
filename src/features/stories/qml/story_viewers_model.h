#pragma once

// Who has seen one's own story, as the viewer's sheet lists them: one row per entry the server
// sent, in its order, each with a name, a picture address and a reaction (each empty when the
// entry has none or holds something else than a text).

#include "base/keyed_list_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace quorel {

class StoryViewersModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the story viewer")

public:
  struct Row
  {
    int at = 0;
    QString name;
    QString avatarUrl;
    QString reaction;
    bool operator==(const Row&) const = default;
  };
  enum Role
  {
    NameRole = Qt::UserRole + 1,
    AvatarRole,
    ReactionRole
  };

  explicit StoryViewersModel(QObject* parent = nullptr);
  ~StoryViewersModel() override;

  /// The entries as the server sent them; `absolute` makes a picture address absolute.
  void setEntries(const QList<QJsonObject>& entries,
                  const std::function<QString(const QString&)>& absolute);
  const QList<Row>& entries() const { return list_; }

private:
  QList<Row> list_;
  KeyedRows<Row, int> rows_;
};

} // namespace quorel
