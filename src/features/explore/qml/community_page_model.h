#pragma once

// A community's page by its room id: the community's preview (GET /rooms/<id>/preview), joining
// it, writing a post in it, its link, and whether the user may open its settings (the role of
// the room's row in the account's cache, followed as the cache changes).
//
//   CommunityPageModel { id: community; roomId: 30 }
//   Text { text: community.stats }                  // "1.5K members · 12 online · Art"
//   onClicked: community.write()                    // joins first when needed
//
// A new room id drops the preview and loads the new room; a reply for the room shown before is
// dropped. A failed reload keeps the preview on screen. Toasts and the composer open only while
// the page is there. Hiding Settings grants nothing: the server checks the settings' requests.

#include "base/screen_model.h"
#include "features/explore/repository_wait.h"
#include "store/records.h"

#include <QJsonObject>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

class CommunityPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputsChanged)

  /// "waiting" (no preview yet), "failed" (none came) or "page".
  Q_PROPERTY(QString phase READ phase NOTIFY pageChanged)
  Q_PROPERTY(QString name READ name NOTIFY pageChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY pageChanged)
  Q_PROPERTY(QString verified READ verified NOTIFY pageChanged)
  Q_PROPERTY(QString username READ username NOTIFY pageChanged)
  Q_PROPERTY(QString description READ description NOTIFY pageChanged)
  /// The members, the online count and the topic, joined by " · ".
  Q_PROPERTY(QString stats READ stats NOTIFY pageChanged)
  /// The user belongs to the community.
  Q_PROPERTY(bool member READ member NOTIFY pageChanged)
  /// A join request is running.
  Q_PROPERTY(bool joinBusy READ joinBusy NOTIFY pageChanged)
  /// The room's cached row says the user owns or administers it: the Settings action shows.
  Q_PROPERTY(bool canManage READ canManage NOTIFY pageChanged)
  /// The community's web link.
  Q_PROPERTY(QString link READ link NOTIFY pageChanged)

public:
  explicit CommunityPageModel(QObject* parent = nullptr);
  ~CommunityPageModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);

  QString phase() const;
  QString name() const;
  QString avatarUrl() const;
  QString verified() const;
  QString username() const;
  QString description() const;
  QString stats() const;
  bool member() const;
  bool joinBusy() const { return joinBusy_; }
  bool canManage() const;
  QString link() const;

  const std::optional<QJsonObject>& preview() const { return preview_; }

  /// Asks for the preview again (pull to refresh, a follow change, the settings closed).
  Q_INVOKABLE void reload();
  /// Joins the community, then asks for the preview again; one request at a time.
  Q_INVOKABLE void join();
  /// "New post": joins first when the user is not a member, then opens the community's
  /// composer with the name and rules the preview had before. Nothing before the preview.
  Q_INVOKABLE void write();
  Q_INVOKABLE void back();

signals:
  void inputsChanged();
  void pageChanged();

private:
  void begin(Scope& scope);
  void load();
  /// The account's repository came or changed: a page that waited for one loads.
  /// Joins, then runs `joined` while the page is there; a failure shows its toast.
  void joinThen(std::function<void()> joined);
  void openComposer(const QString& name, const QString& rules);

  qint64 roomId_ = 0;
  bool attached_ = false;
  /// The last load found no repository (the session was being replaced).
  RepositoryWait repositoryWait_;
  std::optional<QJsonObject> preview_;
  bool failed_ = false;
  bool joinBusy_ = false;
  std::optional<db::Room> row_;
  std::shared_ptr<Watched<std::optional<db::Room>>> roomWatch_;
};

} // namespace quorel
