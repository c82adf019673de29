#pragma once

// The row of story circles above the chats list (StoriesStrip.qml): "My story" first, then one
// circle per other author with stories, in the feed's order, then the followed explore rooms
// with unseen posts. It follows the session, the story feed and the news rooms, and is
// rebuilt whenever one of them changes; circles keep their identity by key ("mine",
// "user-<id>", "news-<room id>").
//
//   StoriesStripModel strip;       // QML finds its window; C++ owners call attach(scope)
//   strip.tap(u"user-46"_s);       // the viewer on that author, the next authors after
//   strip.longPress(u"mine"_s);    // the editor
//
// Signed out, or signed in as a guest, the strip is not shown at all. With no stories at all
// and no news rooms, a hint follows "My story".

#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class Scope;
struct StoryGroup;

/// One circle of the strip.
struct StoryCircle
{
  QString key;
  QString label;
  /// The picture (absolute) and the name its initials come from.
  QString avatarUrl;
  QString avatarName;
  /// A ring, and whether it is the gradient one (something unseen) or the grey one.
  bool hasStories = false;
  bool unseen = false;
  bool plusBadge = false;
  bool newsBadge = false;
  bool operator==(const StoryCircle&) const = default;
};

namespace db {
struct Room;
}
class S;

/// The circle of a followed room with new posts: its display title (the peer's name for a
/// direct or secret chat), the peer's or the room's picture made absolute against `server`,
/// the gradient ring and the news badge.
StoryCircle newsCircle(const db::Room& room, const S& s, const QString& server);

class StoryCirclesModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the stories strip's circles")

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    LabelRole,
    AvatarUrlRole,
    AvatarNameRole,
    HasStoriesRole,
    UnseenRole,
    PlusBadgeRole,
    NewsBadgeRole
  };
  explicit StoryCirclesModel(QObject* parent = nullptr);
  ~StoryCirclesModel() override;

  void setCircles(const QList<StoryCircle>& circles);
  const QList<StoryCircle>& circles() const { return list_; }

private:
  QList<StoryCircle> list_;
  KeyedRows<StoryCircle, QString> rows_;
};

class StoriesStripModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// False signed out and for a guest: the strip takes no room.
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  /// "Add a story for your contacts" follows "My story".
  Q_PROPERTY(bool hint READ hint NOTIFY changed)
  Q_PROPERTY(quorel::StoryCirclesModel* circles READ circles CONSTANT)

public:
  explicit StoriesStripModel(QObject* parent = nullptr);
  ~StoriesStripModel() override;

  void attach(Scope& scope) override;

  bool shown() const { return shown_; }
  bool hint() const { return hint_; }
  StoryCirclesModel* circles() { return &circles_; }

  /// "mine": one's own stories, or the editor without any; an author: the viewer on that
  /// author with the other authors around; a news room: seen up to its last post, then its
  /// explore page in place of the current address.
  Q_INVOKABLE void tap(const QString& key);
  /// "mine": the editor; nothing for the others.
  Q_INVOKABLE void longPress(const QString& key);

private:
  void rebuild();
  void rebuildLater();
  std::optional<StoryGroup> ownGroup() const;
  QList<StoryGroup> otherGroups() const;

  StoryCirclesModel circles_;
  bool shown_ = false;
  bool hint_ = false;
  bool queued_ = false;
};

/// Opens the story editor in its ordinary start (pushStoryEditor).
void addStory(Scope& scope);

} // namespace quorel
