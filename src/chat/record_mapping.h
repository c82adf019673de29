#pragma once

// The server's room and message records as rows of the account cache.
//
// Pure functions: the chat repository calls them with its server address and who is online. A
// record that lacks a required member, or holds a member of the wrong type, throws ApiError::format
// naming the member; nothing is stored for it.
//
//   const RoomsCompanion row = records::roomRow(json, server, stored);
//   const MessagesCompanion msg = records::messageRow(json, text);
//   const QString line = records::previewOf(json);
//
// JSON columns (a room's `secret` and `call`, a message's `meta`, `attachments`, `reactions`
// and `mentions`, a system message's preview) hold the compact JSON of the server's value with
// its members in the server's order: from the record's text as received (`text`), when the
// caller has it and the value holds an object of several members; otherwise from the value.

#include "net/json_text.h"
#include "store/records.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

namespace records {

/// A non-empty text made absolute (absoluteAddress of session.h); none for null, an empty
/// text or anything that is not text.
std::optional<QString> linkOf(const QString& server, const QJsonValue& value);

/// The compact JSON text of any value ("{}", "[1,2]", "\"x\"", "3").
QString compactJson(const QJsonValue& value);

/// An optional ISO-8601 date: none when absent or null; a text with a zone designator is that
/// instant, one without is local time. Any other value, or an unreadable text, throws.
std::optional<QDateTime> optDate(const QJsonObject& o, QStringView key);
std::optional<QDateTime> optDate(const QJsonObject& o, QLatin1StringView key);
QDateTime requireDate(const QJsonObject& o, QStringView key);
QDateTime requireDate(const QJsonObject& o, QLatin1StringView key);

/// A room record as a change set of `rooms`. With the stored row, its local `draft` and
/// `marked_unread` are carried over; `synced_seq` is never part of it.
db::RoomsCompanion roomRow(const QJsonObject& room, const QString& server,
                           const std::optional<db::Room>& existing,
                           const json::ReceivedText& text = {});

/// The same for a room of a list, not stored yet, with the record's text asked of `textOf` only
/// when a JSON column depends on the order of members it came with (most records never need it).
db::RoomsCompanion listedRoomRow(const QJsonObject& room, const QString& server,
                                 const std::function<json::ReceivedText()>& textOf);

/// The same row read straight from the record's text (an element of a list as received),
/// without a QJsonObject, for a record the byte reader understands for sure; none for any
/// other (an odd number, an escaped name, a JSON column, a system preview, a record that
/// would be refused, ...), which listedRoomRow then reads. What it gives is what
/// listedRoomRow gives for the same record.
std::optional<db::RoomsCompanion> listedRoomRowOfText(QByteArrayView record, const QString& server);

/// The peer of a direct chat (the room record holds "peer_id") as a `users` row.
db::UsersCompanion peerRow(const QJsonObject& room, const QString& server, bool online);
/// The same row from the room's change set that roomRow made of the record (its `peer_id`
/// set), without reading the record again.
db::UsersCompanion peerRow(const db::RoomsCompanion& room, bool online);

/// A message record as a change set of `messages`: a server row (state 0, no local files);
/// `starred` is left to the stored row.
db::MessagesCompanion messageRow(const QJsonObject& message, const json::ReceivedText& text = {});

/// A message record as a row that is not stored (previews of rooms that are not synced).
db::Message messageRecord(const QJsonObject& message, const json::ReceivedText& text = {});

/// The one-line preview of a message for the rooms list. A system message previews as its
/// meta's JSON; a message with only files as U+0000 followed by the first file's type. A
/// sealed body stays sealed (screens open it through the secret-chat store's memory).
QString previewOf(const QJsonObject& message, const json::ReceivedText& text = {});

} // namespace records

} // namespace quorel
