#pragma once

// The rules of the chat page's banners and bars, without views: the active-call banner (who is
// in the room's call, and whether the user is there from another window or device), the hint
// that a direct chat's peer has a channel, the pinned message shown and its preview, a
// channel's mute state and the change its button asks for, and the selection bar's count and
// box. The view models in qml/ apply them.
//
//   const CallBanner call = callBanner(room.call, room.id, windowCallRoom, myId);
//   if (call.shown) label = callBannerText(s, call);

#include "chat/chat_repository.h"
#include "store/records.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorel {

class S;
struct ChannelInfo;

// ---- the active-call banner ----

/// The members of the call JSON in a room's `call` column. A text that is not JSON, a value
/// that is not an object, and a `members` that is missing or not a list give none.
QList<QJsonValue> callMembers(const QString& call);

/// The user is among `members`: an object entry by its `user_id` (or `id` when it has no
/// `user_id`), any other entry by its value.
bool inCallElsewhere(const QList<QJsonValue>& members, qint64 me);

struct CallBanner
{
  bool shown = false;
  /// The user is in the call from another window or device.
  bool elsewhere = false;
  qsizetype participants = 0;
};

/// The banner of a room whose `call` column is `call`: none when the column is empty or when
/// this window is in the room's call (`windowCallRoom`, 0 for none).
CallBanner callBanner(const QString& call, qint64 roomId, qint64 windowCallRoom, qint64 me);
QString callBannerText(const S& s, const CallBanner& banner);
QString callBannerAction(const S& s, const CallBanner& banner);
/// Where tapping the banner goes: the call screen, which joins without ringing.
QString callPath(qint64 roomId);

// ---- the channel hint ----

/// A direct chat with a person whose id is known, while no room tab is shown.
bool channelHintApplies(const db::Room& room, bool tabShown);
/// The hint for `peerId` shows: the channel is known, exists, has posts, is not followed by
/// the viewer, and the hint was not closed for the person in this window.
bool channelHintShown(const std::optional<ChannelInfo>& info, qint64 peerId,
                      const QSet<qint64>& closed);
QString channelHintText(const S& s, qint64 posts);

// ---- the pinned banner ----

/// The pin to show of the loaded messages: the newest `pinned_at` of those pinned and not
/// deleted; none when none is.
std::optional<db::Message> newestPin(const QList<db::Message>& messages);
/// Managers of the room unpin, and both sides of a direct chat.
bool mayUnpin(const QString& type, const QString& role);
/// One line for a pin: the body without markup, else "📎 " and the first attachment's name,
/// else "". A sealed body is opened by the view, never shown here.
QString pinPreview(const db::Message& message);

// ---- the mute button ----

/// A channel is muted by notify level "none", or until a time that has not passed.
bool isMuted(const QString& notifyLevel, const std::optional<QDateTime>& muteUntil,
             const QDateTime& now);
/// What pressing the button asks for: unmuting clears the mute as well.
RoomPrefs muteChange(bool muted);

// ---- the selection bar ----

/// "3 selected", the count in the locale's decimal pattern.
QString selectionCountText(const S& s, qint64 count);
/// Forward is offered where messages may be forwarded (not from a secret chat).
bool selectionForwards(const QString& type);

/// Where the bar stands over the composer.
struct SelectionBarBox
{
  /// From the left and right edges.
  double side = 12;
  double height = 50;
};
/// 16 px sides and 54 px high on wide windows (750 px and up), else 12 and 50.
SelectionBarBox selectionBarBox(double windowWidth);

} // namespace quorel
