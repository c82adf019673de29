#pragma once

// The rules of the chat picker ("Forward to"): which of the account's chats it offers, under
// which name, with which icon and badges, and how ticks are kept.
//
//   const QString kind = chatKind(room);                 // "groups", "channels", "bots", "users"
//   if (offeredChat(room, allow)) ...                    // secret and read-only rooms left out
//   const QString title = pickerTitle(room, s);          // Saved Messages in the interface
//   language

#include "l10n/s.h"
#include "store/records.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace quorel::chatpicker {

/// The most chats one opening of the picker can tick.
inline constexpr int kMaxChats = 50;

/// The kind of chat a room is for the `allow` filter: "groups" (groups and communities),
/// "channels", "bots" (any other room whose peer is a bot) or "users" (everything else).
QString chatKind(const db::Room& room);

/// Whether the picker offers `room`: never a secret chat, never a read-only room the user
/// only reads (role "member"), and, with `allow`, only rooms of an allowed kind.
bool offeredChat(const db::Room& room, const std::optional<QSet<QString>>& allow);

/// The name of a room in the picker: the peer's name ("" without one) in direct and secret
/// chats, the title of Saved Messages in the interface language, else the room's name.
QString pickerTitle(const db::Room& room, const S& s);

/// Whether a title is found by `query`: its lower case contains the query's lower case (an
/// empty query finds everything).
bool titleMatches(const QString& title, const QString& query);

/// The kind of room whose icon stands before the title (the room type for groups and
/// channels, "bot" for a bot's chat), or "" for none.
QString titleIconKind(const db::Room& room);

/// The verification mark beside the title: the peer's for a direct chat, the room's otherwise.
QString titleVerified(const db::Room& room);

/// Ticks in the order they were made, at most kMaxChats: an unticked room is added at the end,
/// a ticked one removed; a tick beyond the limit changes nothing. True when it changed.
bool toggleTick(QList<qint64>& ticks, qint64 roomId);

} // namespace quorel::chatpicker
