#pragma once

// The view models of the explore topics (module Quorel.Features.Explore):
//
//   TopicBarModel { selected: "news"; firstLabel: "" }   // chips: "", the interests, the rest
//   TopicRoomsModel { topic: "art" }                     // the topic's communities, join(id)
//   InterestsChooserModel { initial: Topics.interests }  // twelve chips, toggle(key), result()
//
// The bar's chips are the empty key ("Picked", or `firstLabel`), the user's interests in their
// order, then the other topic keys in the fixed order; they follow the interests and the
// language. `selectedIndex` is the selected chip's row, -1 when the bar does not list it.
//
// TopicRoomsModel loads when it starts and whenever `topic` changes: `rooms` empties and
// `loading` shows until the answer replaces them; a failure, or no account, gives the empty
// list (`loading` false, `rooms` empty). join(id) follows the community: its row turns member,
// or the toast "Something went wrong" shows and the row keeps its Join.
//
// InterestsChooserModel takes `initial` once, when it starts (a later `initial` changes no
// chip); result() gives the chosen keys in the fixed order, "other" (which has no chip) kept
// when it was among the initial ones, any other key left out.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "chat/api/post_records.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class S;

/// A chip of the topic bar or of the interests chooser.
struct TopicChip
{
  QString key;
  QString label;
  bool selected = false;

  bool operator==(const TopicChip&) const = default;
};

class TopicChipsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    LabelRole,
    SelectedRole
  };
  explicit TopicChipsModel(QObject* parent = nullptr);
  void setChips(const QList<TopicChip>& chips) { rows_.setRows(chips); }
  const QList<TopicChip>& chips() const { return rows_.rows(); }

private:
  KeyedRows<TopicChip, QString> rows_;
};

class TopicBarModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString selected READ selected WRITE setSelected NOTIFY selectedChanged)
  /// The first chip's label; "" for "Picked".
  Q_PROPERTY(QString firstLabel READ firstLabel WRITE setFirstLabel NOTIFY chipsChanged)
  Q_PROPERTY(quorel::TopicChipsModel* chips READ chips CONSTANT)
  Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedChanged)

public:
  explicit TopicBarModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString selected() const { return selected_; }
  void setSelected(const QString& key);
  QString firstLabel() const { return firstLabel_; }
  void setFirstLabel(const QString& label);
  TopicChipsModel* chips() { return &chips_; }
  int selectedIndex() const;

signals:
  void selectedChanged();
  void chipsChanged();

private:
  void rebuild();

  TopicChipsModel chips_;
  QString selected_;
  QString firstLabel_;
};

/// A community row of a topic's list.
struct TopicRoomRow
{
  qint64 id = 0;
  QString name;
  QString description;
  QString avatarUrl;
  QString verified;
  /// The counts line: members, then the online and today's posts when above 0.
  QString counts;
  bool member = false;

  bool operator==(const TopicRoomRow&) const = default;
};

class TopicRoomRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  enum Role
  {
    IdRole = Qt::UserRole + 1,
    NameRole,
    DescriptionRole,
    AvatarRole,
    VerifiedRole,
    CountsRole,
    MemberRole
  };
  explicit TopicRoomRowsModel(QObject* parent = nullptr);
  void setRows(const QList<TopicRoomRow>& rows) { rows_.setRows(rows); }
  const QList<TopicRoomRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<TopicRoomRow, qint64> rows_;
};

class TopicRoomsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString topic READ topic WRITE setTopic NOTIFY topicChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY roomsChanged)
  /// Loaded and without a community: the empty-topic text shows.
  Q_PROPERTY(bool empty READ empty NOTIFY roomsChanged)
  Q_PROPERTY(quorel::TopicRoomRowsModel* rooms READ rooms CONSTANT)

public:
  explicit TopicRoomsModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString topic() const { return topic_; }
  void setTopic(const QString& topic);
  bool loading() const { return loading_; }
  bool empty() const { return !loading_ && rooms_.rowCount() == 0; }
  TopicRoomRowsModel* rooms() { return &rooms_; }

  /// Follows the community `id`.
  Q_INVOKABLE void join(qint64 id);

  /// The counts line of a community (in Persian after a right-to-left mark).
  static QString countsLine(const S& s, const TopicRoom& room);

signals:
  void topicChanged();
  void roomsChanged();

private:
  void load();
  void show();

  TopicRoomRowsModel rooms_;
  QList<TopicRoom> loaded_;
  QString topic_;
  bool loading_ = true;
  bool started_ = false;
};

class InterestsChooserModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The interests the chooser starts from; read once, when it starts.
  Q_PROPERTY(QStringList initial READ initial WRITE setInitial NOTIFY initialChanged)
  Q_PROPERTY(quorel::TopicChipsModel* chips READ chips CONSTANT)

public:
  explicit InterestsChooserModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QStringList initial() const { return initial_; }
  void setInitial(const QStringList& keys);
  TopicChipsModel* chips() { return &chips_; }

  /// Adds `key` to the choice or takes it out.
  Q_INVOKABLE void toggle(const QString& key);
  /// The chosen keys in the fixed topic order.
  Q_INVOKABLE QStringList result() const;

signals:
  void initialChanged();

private:
  void rebuild();

  TopicChipsModel chips_;
  QStringList initial_;
  QSet<QString> on_;
  bool started_ = false;
};

} // namespace quorel
