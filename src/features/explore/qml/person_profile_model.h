#pragma once

// A person's profile page: the person's map, personal channel and stories, asked side by side
// and each taken as it lands; the local users row (the fallback name and the online dot); and
// the page's commands (follow, message, note, share, copy link, edit profile, back).
//
//   PersonProfileModel { id: person; userId: 46; tab: "media" }
//   Text { text: person.title }
//   Repeater { model: person.buttons(width) }   // [{key, label, filled, enabled, icon, gapBefore}]
//
// Only a new user id starts the page over; a new tab, review or apply keeps what it holds. A
// reply for the person shown before is dropped. A failed map or channel only ends the wait;
// failed stories stay empty. Toasts and navigation happen only while the page is there.

#include "base/screen_model.h"
#include "chat/api/users_api.h"
#include "features/explore/repository_wait.h"
#include "store/records.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

class PersonProfileModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double userId READ userIdValue WRITE setUserIdValue NOTIFY inputsChanged)
  /// The page is the home screen's own-profile tab (no Back of its own).
  Q_PROPERTY(bool ownTab READ ownTab WRITE setOwnTab NOTIFY inputsChanged)
  Q_PROPERTY(bool review READ review WRITE setReview NOTIFY inputsChanged)
  Q_PROPERTY(bool apply READ apply WRITE setApply NOTIFY inputsChanged)
  /// The posts tab to open first ("" for the first).
  Q_PROPERTY(QString tab READ tab WRITE setTab NOTIFY inputsChanged)

  /// The map or the channel is still on its way.
  Q_PROPERTY(bool waiting READ waiting NOTIFY profileChanged)
  Q_PROPERTY(bool userLoaded READ userLoaded NOTIFY profileChanged)
  Q_PROPERTY(bool channelLoaded READ channelLoaded NOTIFY profileChanged)
  /// The person is a bot: the info page stands in.
  Q_PROPERTY(bool bot READ bot NOTIFY profileChanged)
  /// The signed-in user's own page.
  Q_PROPERTY(bool mine READ mine NOTIFY profileChanged)
  Q_PROPERTY(bool hasUser READ hasUser NOTIFY profileChanged)
  Q_PROPERTY(QString title READ title NOTIFY profileChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY profileChanged)
  Q_PROPERTY(bool online READ online NOTIFY profileChanged)
  Q_PROPERTY(QString username READ username NOTIFY profileChanged)
  /// Trimmed; "" for none.
  Q_PROPERTY(QString bio READ bio NOTIFY profileChanged)
  /// Trimmed; "" when none or on the own page.
  Q_PROPERTY(QString note READ note NOTIFY profileChanged)
  Q_PROPERTY(QString verified READ verified NOTIFY profileChanged)
  /// The personal channel's room; 0 for none.
  Q_PROPERTY(double roomId READ roomIdValue NOTIFY profileChanged)
  Q_PROPERTY(double posts READ posts NOTIFY profileChanged)
  Q_PROPERTY(double followers READ followers NOTIFY profileChanged)
  Q_PROPERTY(double followingCount READ followingCount NOTIFY profileChanged)
  /// The viewer follows the channel.
  Q_PROPERTY(bool following READ following NOTIFY profileChanged)
  /// A follow request is running.
  Q_PROPERTY(bool followBusy READ followBusy NOTIFY profileChanged)
  Q_PROPERTY(int storyCount READ storyCount NOTIFY profileChanged)
  /// One of the person's stories is not seen yet: the ring is the gradient, else grey.
  Q_PROPERTY(bool storiesUnseen READ storiesUnseen NOTIFY profileChanged)
  /// "Nothing to see here yet" under a page without posts tabs.
  Q_PROPERTY(bool nothingYet READ nothingYet NOTIFY profileChanged)
  /// The More menu: [{id, label, icon, danger}].
  Q_PROPERTY(QVariantList menu READ menu NOTIFY profileChanged)

public:
  explicit PersonProfileModel(QObject* parent = nullptr);
  ~PersonProfileModel() override;

  void attach(Scope& scope) override;

  double userIdValue() const { return double(userId_); }
  void setUserIdValue(double v);
  bool ownTab() const { return ownTab_; }
  void setOwnTab(bool on);
  bool review() const { return review_; }
  void setReview(bool on);
  bool apply() const { return apply_; }
  void setApply(bool on);
  QString tab() const { return tab_; }
  void setTab(const QString& tab);

  bool waiting() const { return !userDone_ || !channelDone_; }
  bool userLoaded() const { return userDone_; }
  bool channelLoaded() const { return channelDone_; }
  bool bot() const;
  bool mine() const;
  bool hasUser() const { return user_.has_value(); }
  QString title() const;
  QString avatarUrl() const;
  bool online() const { return row_ && row_->online; }
  QString username() const;
  QString bio() const;
  QString note() const;
  QString verified() const;
  double roomIdValue() const;
  double posts() const { return channel_ ? double(channel_->posts) : 0; }
  double followers() const { return channel_ ? double(channel_->followers) : 0; }
  double followingCount() const { return channel_ ? double(channel_->followingCount) : 0; }
  bool following() const { return channel_ && channel_->following; }
  bool followBusy() const { return followBusy_; }
  int storyCount() const { return int(stories_.size()); }
  bool storiesUnseen() const;
  bool nothingYet() const;
  QVariantList menu() const;

  const std::optional<QJsonObject>& user() const { return user_; }
  const std::optional<ChannelInfo>& channel() const { return channel_; }

  /// The buttons row for the header's width: [{key, label, filled, enabled, icon, gapBefore}].
  Q_INVOKABLE QVariantList buttons(double width) const;
  /// Asks for the map, the channel and the stories again (pull to refresh).
  Q_INVOKABLE void reload();
  /// Asks for the channel again; a channel that comes replaces the one shown.
  Q_INVOKABLE void reloadChannel();
  /// Follows the personal channel, then asks for it again.
  Q_INVOKABLE void follow();
  /// The direct chat with the person, then its address.
  Q_INVOKABLE void message();
  /// Saves the note as typed (trimmed; empty removes it).
  Q_INVOKABLE void saveNote(const QString& text);
  /// Sends the person's link to the chats picked.
  Q_INVOKABLE void share();
  Q_INVOKABLE void copyLink();
  /// The settings' profile page (in the column beside the page on a wide window).
  Q_INVOKABLE void editProfile(bool wide);
  Q_INVOKABLE void back();
  /// The person's stories in the viewer, as one group from its first story.
  Q_INVOKABLE void openStories();

signals:
  void inputsChanged();
  void profileChanged();

private:
  void begin(Scope& scope);
  void load();
  /// A repository came (or may have): the loads that waited for one run.
  void toast(const QString& text);
  QString link() const;

  qint64 userId_ = 0;
  bool ownTab_ = false;
  bool review_ = false;
  bool apply_ = false;
  QString tab_;
  bool attached_ = false;
  /// load() found no repository (the session is being replaced): it runs once one comes.
  RepositoryWait repositoryWait_;
  std::optional<QJsonObject> user_;
  std::optional<ChannelInfo> channel_;
  QList<StoryItem> stories_;
  bool userDone_ = false;
  bool channelDone_ = false;
  bool followBusy_ = false;
  std::optional<db::User> row_;
  std::shared_ptr<Watched<std::optional<db::User>>> userWatch_;
};

} // namespace quorel
