#pragma once

// A person's or a bot's info page: the profile and the stories, each fetched once when the
// page opens; the cached user row, the room row (when opened from a direct chat), the local
// rooms, the common groups and, for a bot, its attachment-menu entry, each followed; and the
// page's commands (message, call, secret chat, block, note, stop or restart, adding a bot to a
// chat, the bot's app, the attachment menu).
//
//   UserInfoModel { id: info; userId: 7; roomId: 12 }
//   Text { text: info.subtitle }
//
// The page's own state is the kept profile (replaced by a copy after block, stop or a note),
// the stories and the common groups' expanded flag. A failed fetch leaves the page with what
// it has. Toasts and navigation happen only while the page is there.

#include "base/screen_model.h"
#include "chat/api/users_api.h"
#include "features/roominfo/info_rules.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

template <typename T> class Watched;

class UserInfoModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double userId READ userIdValue WRITE setUserIdValue NOTIFY inputsChanged)
  /// The direct chat the page was opened from; 0 for none.
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputsChanged)

  /// "Chat info" with a room, else "User info".
  Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY infoChanged)
  /// The room row of `roomId` exists (its lists and settings show).
  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY infoChanged)
  Q_PROPERTY(QString name READ name NOTIFY infoChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY infoChanged)
  Q_PROPERTY(bool me READ me NOTIFY infoChanged)
  Q_PROPERTY(bool bot READ bot NOTIFY infoChanged)
  Q_PROPERTY(bool loaded READ loaded NOTIFY infoChanged)
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY infoChanged)
  Q_PROPERTY(bool presenceDot READ presenceDot NOTIFY infoChanged)
  Q_PROPERTY(bool online READ online NOTIFY infoChanged)
  Q_PROPERTY(QString presence READ presence NOTIFY infoChanged)
  Q_PROPERTY(bool hasStories READ hasStories NOTIFY infoChanged)
  /// One of the person's stories is not seen yet.
  Q_PROPERTY(bool storiesUnseen READ storiesUnseen NOTIFY infoChanged)
  Q_PROPERTY(bool secretButton READ secretButton NOTIFY infoChanged)
  Q_PROPERTY(bool callButton READ callButton NOTIFY infoChanged)
  Q_PROPERTY(bool profileButton READ profileButton NOTIFY infoChanged)
  Q_PROPERTY(bool moreMenu READ moreMenu NOTIFY infoChanged)
  Q_PROPERTY(bool openApp READ openApp NOTIFY infoChanged)
  Q_PROPERTY(QString bio READ bio NOTIFY infoChanged)
  Q_PROPERTY(QString aboutTitle READ aboutTitle NOTIFY infoChanged)
  Q_PROPERTY(bool noteSection READ noteSection NOTIFY infoChanged)
  Q_PROPERTY(QString note READ note NOTIFY infoChanged)
  Q_PROPERTY(QString status READ status NOTIFY infoChanged)
  Q_PROPERTY(QString email READ email NOTIFY infoChanged)
  Q_PROPERTY(QString phone READ phone NOTIFY infoChanged)
  Q_PROPERTY(bool blocked READ blocked NOTIFY infoChanged)
  Q_PROPERTY(bool botSection READ botSection NOTIFY infoChanged)
  Q_PROPERTY(bool stopRow READ stopRow NOTIFY infoChanged)
  /// The common groups shown: [{roomId, name, kind, avatarUrl, members}]; the header's count;
  /// the "Show all" row.
  Q_PROPERTY(QVariantList commonGroups READ commonGroups NOTIFY infoChanged)
  Q_PROPERTY(QString commonTitle READ commonTitle NOTIFY infoChanged)
  Q_PROPERTY(bool commonShowAll READ commonShowAll NOTIFY infoChanged)
  /// The bot's attachment-menu entry is known (the switch shows), and whether it is added.
  Q_PROPERTY(bool attachEntry READ attachEntry NOTIFY infoChanged)
  Q_PROPERTY(bool inAttachMenu READ inAttachMenu NOTIFY infoChanged)
  /// The user menu: [{id, label, icon, danger}].
  Q_PROPERTY(QVariantList userMenu READ userMenu NOTIFY infoChanged)

public:
  explicit UserInfoModel(QObject* parent = nullptr);
  ~UserInfoModel() override;

  void attach(Scope& scope) override;

  double userIdValue() const { return double(userId_); }
  void setUserIdValue(double v);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);

  QString pageTitle() const;
  bool hasRoom() const { return room_.has_value(); }
  QString name() const { return view_.name; }
  QString avatarUrl() const;
  bool me() const { return view_.me; }
  bool bot() const { return view_.bot; }
  bool loaded() const { return view_.loaded; }
  QString subtitle() const { return view_.subtitle; }
  bool presenceDot() const { return view_.presenceDot; }
  bool online() const { return view_.online; }
  QString presence() const { return view_.presence; }
  bool hasStories() const { return !stories_.isEmpty(); }
  bool storiesUnseen() const;
  bool secretButton() const { return view_.secretButton; }
  bool callButton() const { return view_.callButton; }
  bool profileButton() const { return view_.profileButton; }
  bool moreMenu() const { return view_.moreMenu; }
  bool openApp() const { return !view_.mainApp.isEmpty(); }
  QString bio() const { return view_.bio; }
  QString aboutTitle() const { return view_.aboutTitle; }
  bool noteSection() const { return view_.noteSection; }
  QString note() const { return view_.note; }
  QString status() const { return view_.status; }
  QString email() const { return view_.email; }
  QString phone() const { return view_.phone; }
  bool blocked() const { return view_.blocked; }
  bool botSection() const { return view_.botSection; }
  bool stopRow() const { return view_.stopRow; }
  QVariantList commonGroups() const { return commonGroups_; }
  QString commonTitle() const { return commonTitle_; }
  bool commonShowAll() const { return commonShowAll_; }
  bool attachEntry() const { return attach_.has_value(); }
  bool inAttachMenu() const { return attach_ && attach_->added; }
  QVariantList userMenu() const;

  const roominfo::UserInfoView& view() const { return view_; }
  const std::optional<QJsonObject>& profile() const { return profile_; }
  int storyCount() const { return int(stories_.size()); }

  /// The chat with the person (the page's room, else the direct chat), then its address.
  Q_INVOKABLE void message();
  /// The call screen of that chat, ringing.
  Q_INVOKABLE void call();
  Q_INVOKABLE void secretChat(QObject* context);
  /// The person's full profile page.
  Q_INVOKABLE void openProfile();
  /// The person's stories full screen, as one author from the first story on.
  Q_INVOKABLE void openStories();
  Q_INVOKABLE void copyLink();
  Q_INVOKABLE void copyPhone();
  /// Blocks or unblocks; the page's copy follows and a toast tells.
  Q_INVOKABLE void setBlocked(bool blocked);
  Q_INVOKABLE QString blockQuestion() const;
  /// The note as typed (trimmed; empty clears it).
  Q_INVOKABLE void saveNote(const QString& text);
  /// Stops or restarts the bot.
  Q_INVOKABLE void setStopped(bool stopped);
  Q_INVOKABLE void showAllGroups();
  Q_INVOKABLE void openGroup(double roomId);
  Q_INVOKABLE void openBotApp();
  /// Adds the bot to the attachment menu or takes it out (asking first when adding).
  Q_INVOKABLE void setInAttachMenu(bool added);
  /// The chats the bot can be added to as sheet entries [{id, label, icon}]; with none, the
  /// toast that says so and an empty list.
  Q_INVOKABLE QVariantList botChatChoices();
  Q_INVOKABLE QString botChatHeader() const;
  /// Adds the bot to the chosen room (an admin in a channel), then "Added to <name>".
  Q_INVOKABLE void addBotTo(const QString& roomId);

signals:
  void inputsChanged();
  void infoChanged();

private:
  void begin(Scope& scope);
  void watchRoom(Scope& scope);
  void load();
  void loadAttachEntry();
  void rebuild();
  void toast(const QString& text);
  /// The page's room, else the direct chat with the person (made when needed).
  template <class Then> void withRoom(int lane, Then then);

  qint64 userId_ = 0;
  qint64 roomId_ = 0;
  bool started_ = false;
  std::optional<QJsonObject> profile_;
  QList<StoryItem> stories_;
  std::optional<QList<qint64>> commonIds_;
  bool expanded_ = false;
  std::optional<AttachMenuBot> attach_;
  std::optional<db::User> row_;
  std::optional<db::Room> room_;
  QList<db::Room> rooms_;
  QList<db::Room> allRooms_;
  std::shared_ptr<Watched<std::optional<db::User>>> userWatch_;
  std::shared_ptr<Watched<std::optional<db::Room>>> roomWatch_;
  roominfo::UserInfoView view_;
  QVariantList commonGroups_;
  QString commonTitle_;
  bool commonShowAll_ = false;
};

} // namespace quorel
