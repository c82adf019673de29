#pragma once

// The view models of the chat page's banners and bars. Each follows what its view shows (the
// room row, the window's call, a person's channel, the loaded messages) and runs its taps;
// the rules are chat_banners.h.
//
//   CallBannerModel { roomId: view.roomId }          // shown, text, action; open()
//   ChannelHintModel { roomId: view.roomId }         // shown, text; open(), close()
//   PinnedBannerModel { roomId: ...; window: ... }   // shown, seq, body, sealed, preview; unpin()
//   MuteButtonModel { roomId: view.roomId }          // muted; toggle()
//   ChatBarRules.selectionText(S.localeName, count)  // the selection bar's count, its box
//
// Taps that reach the server say "Something went wrong" when they fail, while the page is
// still there.

#include "base/screen_model.h"
#include "chat/api/users_api.h"
#include "store/records.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

Q_MOC_INCLUDE("features/chat/message_window.h")

namespace quorel {

class MessageWindow;
class PeerChannels;
template <typename T> class Watched;

/// A model that follows one room's row.
class RoomRowModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)

public:
  explicit RoomRowModel(QObject* parent = nullptr);
  ~RoomRowModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId);
  qint64 roomId() const { return roomId_; }
  const std::optional<db::Room>& room() const { return room_; }

signals:
  void roomIdChanged();

protected:
  /// The row (or its absence) arrived.
  virtual void rowChanged() { emit changed(); }
  void toast(const QString& en, const QString& fa);

private:
  void follow();

  qint64 roomId_ = 0;
  std::optional<db::Room> room_;
  std::shared_ptr<Watched<std::optional<db::Room>>> watch_;
};

class CallBannerModel : public quorel::RoomRowModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(bool elsewhere READ elsewhere NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)
  Q_PROPERTY(QString action READ action NOTIFY changed)

public:
  explicit CallBannerModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool shown() const;
  bool elsewhere() const;
  QString text() const;
  QString action() const;

  /// Opens the room's call screen (it joins the call, without ringing).
  Q_INVOKABLE void open();

private:
  qint64 windowCallRoom() const;
  qint64 me() const;
};

/// The channel hint of a direct chat: its peer is the person asked about.
class ChannelHintModel : public quorel::RoomRowModel
{
  Q_OBJECT
  QML_ELEMENT
  /// A room tab is shown in place of the chat: the hint is left out.
  Q_PROPERTY(bool tabShown READ tabShown WRITE setTabShown NOTIFY tabShownChanged)
  /// The peer of a direct chat with a person; 0 otherwise.
  Q_PROPERTY(double peerId READ peerIdValue NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString text READ text NOTIFY changed)

public:
  explicit ChannelHintModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool tabShown() const { return tabShown_; }
  void setTabShown(bool shown);
  double peerIdValue() const { return double(peerId_); }
  bool shown() const;
  QString text() const;

  /// Goes to the person's channel.
  Q_INVOKABLE void open();
  /// Hides the hint of this person in every chat of the window.
  Q_INVOKABLE void close();

signals:
  void tabShownChanged();

protected:
  void rowChanged() override;

private:
  void ask();

  bool tabShown_ = false;
  qint64 peerId_ = 0;
  std::optional<ChannelInfo> info_;
  QPointer<PeerChannels> channels_;
};

class PinnedBannerModel : public quorel::RoomRowModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The message window whose loaded messages the pin is chosen from.
  Q_PROPERTY(quorel::MessageWindow* window READ window WRITE setWindow NOTIFY windowChanged)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(double seq READ seqValue NOTIFY changed)
  /// The body as stored (sealed in a secret chat: the view opens it).
  Q_PROPERTY(QString body READ body NOTIFY changed)
  Q_PROPERTY(bool sealed READ sealed NOTIFY changed)
  /// The line shown for a body that is not sealed.
  Q_PROPERTY(QString preview READ preview NOTIFY changed)
  Q_PROPERTY(bool previewRtl READ previewRtl NOTIFY changed)
  Q_PROPERTY(bool canUnpin READ canUnpin NOTIFY changed)

public:
  explicit PinnedBannerModel(QObject* parent = nullptr);
  ~PinnedBannerModel() override;

  MessageWindow* window() const { return window_; }
  void setWindow(MessageWindow* window);
  bool shown() const { return pin_.has_value(); }
  double seqValue() const { return pin_ ? double(pin_->seq) : 0; }
  QString body() const { return pin_ ? pin_->body : QString(); }
  bool sealed() const;
  QString preview() const;
  bool previewRtl() const;
  bool canUnpin() const;

  /// Jumps to the pinned message.
  Q_INVOKABLE void open();
  /// Asks the server to unpin it; the banner changes when the update reaches the row.
  Q_INVOKABLE void unpin();

signals:
  void windowChanged();

private:
  void choose();

  QPointer<MessageWindow> window_;
  QList<QMetaObject::Connection> windowLinks_;
  std::optional<db::Message> pin_;
};

class MuteButtonModel : public quorel::RoomRowModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool muted READ muted NOTIFY changed)

public:
  explicit MuteButtonModel(QObject* parent = nullptr);

  bool muted() const;

  /// Mutes or unmutes the channel; the row changes at once, and back when the server refuses.
  Q_INVOKABLE void toggle();
};

/// The selection bar's rules for its views.
class ChatBarRules : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  using QObject::QObject;

  /// "3 selected" in the language `localeName` ("en" or "fa").
  Q_INVOKABLE QString selectionText(const QString& localeName, double count) const;
  Q_INVOKABLE double barSide(double windowWidth) const;
  Q_INVOKABLE double barHeight(double windowWidth) const;
  /// Whether the bar offers Forward in a room of `type`.
  Q_INVOKABLE bool forwards(const QString& type) const;
};

} // namespace quorel
