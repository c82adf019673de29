#pragma once

// The target picker's list ("Choose where to post"): the user's profile and communities from
// the server, searched 300 ms after the last change of the search box, in two sections.
//
//   PostTargetsModel { id: targets }                      // loads "" once attached
//   SearchField { onTextEdited: targets.search(text) }
//   ListView { model: targets; section.property: "heading" }
//   // a row's tap: targets.pick(index) -> picked(index); C++ reads target(index)
//
// Roles: key ("profile-0", "community-42"), kind, roomId, name, avatarUrl (absolute, "" when
// none), subtitle, heading (the row's section), selected, join.
//
// Each load counts: only the newest request's reply (or failure, which reads as an empty
// list) is applied. Until it comes the previous list stays.

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "chat/api/post_records.h"

#include <QPointer>
#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class ClockTimer;

class PostTargetsModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The first list has not come yet: the page shows its spinner.
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  /// A list came and none of it is shown: "Nothing to see here yet".
  Q_PROPERTY(bool empty READ empty NOTIFY stateChanged)
  /// The composer's target as the server writes one ({"kind", "room_id", ...}); an empty map
  /// for none.
  Q_PROPERTY(QVariantMap current READ currentMap WRITE setCurrentMap NOTIFY currentChanged)

public:
  static constexpr int kSearchDelayMs = 300;

  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    KindRole,
    RoomIdRole,
    NameRole,
    AvatarUrlRole,
    SubtitleRole,
    HeadingRole,
    SelectedRole,
    JoinRole
  };

  struct Row
  {
    QString key;
    PostTarget target;
    QString avatarUrl;
    QString subtitle;
    QString heading;
    bool selected = false;
    bool join = false;
    bool operator==(const Row& o) const
    {
      return key == o.key && target.kind == o.target.kind && target.roomId == o.target.roomId &&
             target.name == o.target.name && target.member == o.target.member &&
             target.rules == o.target.rules && avatarUrl == o.avatarUrl && subtitle == o.subtitle &&
             heading == o.heading && selected == o.selected && join == o.join;
    }
  };

  explicit PostTargetsModel(QObject* parent = nullptr);
  ~PostTargetsModel() override;

  /// For C++ owners and tests: loads "" at once.
  void attach(Scope& scope);

  bool loading() const { return !targets_; }
  bool empty() const { return targets_ && rows_.rows().isEmpty(); }
  /// The requests made so far.
  int requests() const { return requests_; }

  /// The composer's target, whose row is the selected one.
  void setCurrent(std::optional<PostTarget> current);
  QVariantMap currentMap() const { return currentMap_; }
  void setCurrentMap(const QVariantMap& current);
  /// The target of row `index` (a default one out of range).
  PostTarget target(int index) const;

  /// The search box's change handler: a load of the trimmed text 300 ms after the last change.
  Q_INVOKABLE void search(const QString& text);
  /// The row was tapped: picked(index).
  Q_INVOKABLE void pick(int index);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void stateChanged();
  void currentChanged();
  void picked(int index);

private:
  void load(const QString& query);
  void rebuild();

  ScopeLink scope_;
  std::unique_ptr<ClockTimer> timer_;
  std::optional<QList<PostTarget>> targets_;
  std::optional<PostTarget> current_;
  QVariantMap currentMap_;
  QString search_;
  int requests_ = 0;
  KeyedRows<Row, QString> rows_;
};

} // namespace quorel
