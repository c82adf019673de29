#pragma once

// The header bar of one room's chat page: everything the bar shows, rebuilt whenever one of
// its sources changes (the room row, who types in the room and their user rows, the peer's
// user row, the peer's profile in a direct chat with a person, the calendar and the
// language), and the header's own commands (the profile, calls, ending a secret chat).
//
//   ChatHeaderModel { id: header; roomId: view.roomId }
//   Text { text: header.subtitle; color: header.accent ? accent : secondary }
//
// The bar keeps no state of its own: each property is derived from the sources' current
// values with the rules of features/chat/chat_header.h.

#include "base/screen_model.h"
#include "features/chat/chat_header.h"

#include <QHash>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;
class TypingState;
class UserProfile;
template <typename T> class Watched;

class ChatHeaderModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)

  /// The room row has loaded.
  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY headerChanged)
  Q_PROPERTY(QString type READ type NOTIFY headerChanged)
  /// The outside network of a bridged room ("" for every other room): its badge is on the
  /// avatar.
  Q_PROPERTY(QString network READ network NOTIFY headerChanged)
  Q_PROPERTY(QString title READ title NOTIFY headerChanged)
  /// The status line under the title ("" for none) and whether it takes the accent colour.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY headerChanged)
  Q_PROPERTY(bool accent READ accent NOTIFY headerChanged)
  // The avatar: its picture, the peer's presence text and its online dot.
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY headerChanged)
  Q_PROPERTY(QString presence READ presence NOTIFY headerChanged)
  Q_PROPERTY(bool online READ online NOTIFY headerChanged)
  /// The title line's icon: "lock", "kind" (the room kind's icon) or "".
  Q_PROPERTY(QString titleIcon READ titleIconName NOTIFY headerChanged)
  Q_PROPERTY(bool peerIsBot READ peerIsBot NOTIFY headerChanged)
  Q_PROPERTY(QString verified READ verified NOTIFY headerChanged)
  Q_PROPERTY(QString businessBadge READ businessBadge NOTIFY headerChanged)
  /// The identity pill reacts to taps.
  Q_PROPERTY(bool tappable READ tappable NOTIFY headerChanged)
  // The action buttons.
  Q_PROPERTY(bool showProfile READ showProfile NOTIFY headerChanged)
  Q_PROPERTY(bool showCall READ showCall NOTIFY headerChanged)
  Q_PROPERTY(bool showVideoCall READ showVideoCall NOTIFY headerChanged)
  /// The room menu: [{id, label, icon, danger}] in order.
  Q_PROPERTY(QVariantList menu READ menu NOTIFY headerChanged)
  /// The info page of the pill: "user" (of infoUserId) or "room".
  Q_PROPERTY(QString infoKind READ infoKind NOTIFY headerChanged)
  Q_PROPERTY(double infoUserId READ infoUserId NOTIFY headerChanged)

public:
  explicit ChatHeaderModel(QObject* parent = nullptr);
  ~ChatHeaderModel() override;

  void attach(Scope& scope) override;

  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);

  bool hasRoom() const { return inputs_.room.has_value(); }
  QString type() const { return inputs_.room ? inputs_.room->type : QString(); }
  QString network() const { return type() == u"bridged" ? inputs_.room->bridgeNetwork : QString(); }
  QString title() const { return title_; }
  QString subtitle() const { return subtitle_.text; }
  bool accent() const { return subtitle_.accent; }
  QString avatarUrl() const;
  QString presence() const { return inputs_.peer ? inputs_.peer->presence : QString(); }
  bool online() const { return peerShownOnline(inputs_); }
  QString titleIconName() const { return inputs_.room ? titleIcon(*inputs_.room) : QString(); }
  bool peerIsBot() const { return inputs_.room && inputs_.room->peerIsBot; }
  QString verified() const { return inputs_.room ? verifiedMark(*inputs_.room) : QString(); }
  QString businessBadge() const { return inputs_.room ? inputs_.room->businessBadge : QString(); }
  bool tappable() const { return identityTappable(inputs_.room); }
  bool showProfile() const { return actions_.profile; }
  bool showCall() const { return actions_.call; }
  bool showVideoCall() const { return actions_.videoCall; }
  QVariantList menu() const { return menu_; }
  QString infoKind() const;
  double infoUserId() const;

  /// What the header was last built from.
  const HeaderInputs& inputs() const { return inputs_; }

  /// Replaces the location with the peer's profile.
  Q_INVOKABLE void openProfile();
  /// Goes to the room's call screen, ringing (with video when asked).
  Q_INVOKABLE void call(bool video);
  /// Ends the secret chat on the server, without asking; the refreshed row brings its state.
  Q_INVOKABLE void endSecretChat();
  /// The self-destruct timer menu of the secret chat, as a bottom sheet; the choice is sent.
  Q_INVOKABLE void showSecretTimer();

signals:
  void roomIdChanged();
  void headerChanged();

private:
  void begin(Scope& scope);
  void watchRoom(Scope& scope);
  void followPeer(Scope& scope);
  void followTyping(Scope& scope);
  void rebuild();

  qint64 roomId_ = 0;
  bool started_ = false;
  HeaderInputs inputs_;
  QString title_;
  HeaderSubtitle subtitle_;
  HeaderActions actions_;
  QVariantList menu_;
  std::shared_ptr<Watched<std::optional<db::Room>>> room_;
  std::shared_ptr<TypingState> typing_;
  /// The row of a user who types, while he types.
  struct Typist
  {
    std::shared_ptr<Watched<std::optional<db::User>>> row;
    QMetaObject::Connection changed;
  };
  QHash<qint64, Typist> typists_;
  qint64 peerId_ = 0;
  std::shared_ptr<Watched<std::optional<db::User>>> peer_;
  std::shared_ptr<UserProfile> profile_;
};

} // namespace quorel
