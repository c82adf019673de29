/*
 * Works out what the chat page's banners and bars show from values passed in, keeping no state
 * between calls. For a call, callBanner reads the stored text through callMembers and
 * inCallElsewhere into one CallBanner, and the text and action functions then need only that
 * result. The channel hint has two gates: channelHintApplies looks at the room, channelHintShown
 * at the channel's details. The mute state is judged against a time the caller supplies.
 */
#include "features/chat/chat_banners.h"

#include "chat/api/users_api.h"
#include "features/chat/bubble_data.h"
#include "features/chat/message_meta.h"
#include "kit/layout_rules.h"
#include "l10n/format.h"
#include "l10n/s.h"
#include "text/message_markup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace quorel {

// ---- the active-call banner ----

QList<QJsonValue> callMembers(const QString& call)
{
  QList<QJsonValue> members;
  if (call.isEmpty())
    return members;
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(call.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return members;
  const QJsonValue list = doc.object().value("members"_L1);
  if (!list.isArray())
    return members;
  // Entries are kept as they come, duplicates and odd shapes included, so the participant count is
  // the length of the stored list.
  for (const QJsonValue entry : list.toArray())
    members.append(entry);
  return members;
}

namespace {

/// The id an entry names: an object's `user_id`, else its `id`; any other entry itself.
QJsonValue memberId(const QJsonValue& entry)
{
  if (!entry.isObject())
    return entry;
  const QJsonObject o = entry.toObject();
  // The key's presence decides, not its value: an object whose `user_id` is null does not fall
  // back to `id`.
  return o.contains("user_id"_L1) ? o.value("user_id"_L1) : o.value("id"_L1);
}

// With `me` 42, the number 42 and the text "42" match, while "42.0" does not because it fails to
// parse as an integer. Numbers are compared as doubles, which is exact for ids up to 2^53.
bool sameId(const QJsonValue& id, qint64 me)
{
  // Ids arrive as numbers; a whole number written as text is the same id.
  if (id.isDouble())
    return id.toDouble() == double(me);
  if (id.isString()) {
    bool ok = false;
    const qint64 value = id.toString().toLongLong(&ok);
    return ok && value == me;
  }
  return false;
}

} // namespace

bool inCallElsewhere(const QList<QJsonValue>& members, qint64 me)
{
  // An id of 0 matches nobody, not even an entry that holds 0.
  if (me == 0)
    return false;
  for (const QJsonValue& entry : members) {
    if (sameId(memberId(entry), me))
      return true;
  }
  return false;
}

CallBanner callBanner(const QString& call, qint64 roomId, qint64 windowCallRoom, qint64 me)
{
  CallBanner banner;
  // The zero test comes first so that "no call in this window" can't be taken for a call in a room
  // whose id is 0.
  if (call.isEmpty() || (windowCallRoom != 0 && windowCallRoom == roomId))
    return banner;
  const QList<QJsonValue> members = callMembers(call);
  // A column with any text shows the banner. Text that callMembers can't read still gives a shown
  // banner, with 0 participants and `elsewhere` false.
  banner.shown = true;
  banner.elsewhere = inCallElsewhere(members, me);
  banner.participants = members.size();
  return banner;
}

QString callBannerText(const S& s, const CallBanner& banner)
{
  if (banner.elsewhere)
    return s.t(u"You are in this call in another window or device"_s,
               u"در پنجره یا دستگاه دیگری در این تماس هستید"_s);
  const QString count = digits(s.isFa(), banner.participants);
  return s.t(u"Call in progress · Participants: "_s + count,
             u"تماس در جریان است · شرکت‌کنندگان: "_s + count);
}

QString callBannerAction(const S& s, const CallBanner& banner)
{
  return banner.elsewhere ? s.t(u"Move call here"_s, u"انتقال تماس به اینجا"_s)
                          : s.t(u"Join call"_s, u"پیوستن به تماس"_s);
}

QString callPath(qint64 roomId)
{
  return u"/call/"_s + QString::number(roomId);
}

// ---- the channel hint ----

bool channelHintApplies(const db::Room& room, bool tabShown)
{
  return room.type == u"dm"_s && !room.peerIsBot && room.peerId.has_value() && *room.peerId > 0 &&
         !tabShown;
}

bool channelHintShown(const std::optional<ChannelInfo>& info, qint64 peerId,
                      const QSet<qint64>& closed)
{
  // `info` must be tested first, since the later terms dereference it. Closing is remembered by
  // the peer's id, not the channel's room id.
  return info && info->roomId && info->posts != 0 && !info->following && !closed.contains(peerId);
}

QString channelHintText(const S& s, qint64 posts)
{
  const QString count = digits(s.isFa(), posts);
  return s.t(u"Has a channel · "_s + count + u" posts"_s, u"کانال دارد · "_s + count + u" پست"_s);
}

// ---- the pinned banner ----

std::optional<db::Message> newestPin(const QList<db::Message>& messages)
{
  const db::Message* newest = nullptr;
  for (const db::Message& m : messages) {
    if (!m.pinnedAt || !m.pinnedAt->isValid() || m.deleted)
      continue;
    // The comparison is strict, so of two pins with the same time the one earlier in the list
    // stays.
    if (!newest || *m.pinnedAt > *newest->pinnedAt)
      newest = &m;
  }
  // Returned as a copy, because `newest` points into the caller's list.
  return newest ? std::optional<db::Message>(*newest) : std::nullopt;
}

bool mayUnpin(const QString& type, const QString& role)
{
  return type == u"dm"_s || role == u"owner"_s || role == u"admin"_s;
}

QString pinPreview(const db::Message& message)
{
  // Any body settles the preview, so a sealed message with files gives "" and not its file's name.
  if (!message.body.isEmpty())
    return chat::isSealedBody(message.body) ? QString() : text::plainText(message.body);
  const QList<QJsonObject> files = chat::parseAttachments(message.attachments);
  if (files.isEmpty())
    return {};
  return u"📎 "_s + files.first().value("name"_L1).toString();
}

// ---- the mute button ----

bool isMuted(const QString& notifyLevel, const std::optional<QDateTime>& muteUntil,
             const QDateTime& now)
{
  if (notifyLevel == u"none"_s)
    return true;
  // The end itself counts as passed: with `muteUntil` equal to `now` the room is no longer muted.
  return muteUntil && muteUntil->isValid() && *muteUntil > now;
}

RoomPrefs muteChange(bool muted)
{
  // Both fields are needed to unmute, because isMuted checks the level and the time separately:
  // level "all" alone would leave a room muted until a future `muteUntil`. Muting needs only the
  // level, which isMuted tests first.
  if (muted)
    return RoomPrefs{.notifyLevel = u"all"_s, .clearMute = true};
  return RoomPrefs{.notifyLevel = u"none"_s};
}

// ---- the selection bar ----

QString selectionCountText(const S& s, qint64 count)
{
  return s.count(count) + s.t(u" selected"_s, u" انتخاب شده"_s);
}

bool selectionForwards(const QString& type)
{
  return type != u"secret"_s;
}

SelectionBarBox selectionBarBox(double windowWidth)
{
  if (isWide(windowWidth))
    return {.side = 16, .height = 54};
  return {.side = 12, .height = 50};
}

} // namespace quorel
