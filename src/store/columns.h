/*
 * Lists the columns of rooms, messages and users as macros that emit nothing themselves: the user
 * passes a macro as X, and it is expanded once per entry, in list order. X must accept all six
 * arguments, even those it ignores. A default is SQL source text inside a C++ string, so a text
 * default carries its own single quotes: "'member'" is the word member, "''" the empty text and
 * "0" a number. An entry other than `id` is nullable, has a default or is required on insert, so a
 * row that leaves out optional columns still gets a valid value in each.
 */
#pragma once

// The columns of the account cache, one list per table, in table order. Each entry is
//   X(C++ type, field name, column name, nullable, SQL default or nullptr, required on insert)
// Every mapping of records and change sets (schema, reads, writes, JSON and text forms,
// equality) is generated from these lists, so a column is declared exactly once.
//
// Storage: qint64 is INTEGER, QString is TEXT (JSON columns hold their JSON text), bool is an
// INTEGER flag with a CHECK of 0 or 1, QDateTime is INTEGER seconds since the Unix epoch.

#define QUOREL_ROOM_COLUMNS(X)                                                                     \
  X(qint64, id, "id", false, nullptr, false)                                                       \
  X(QString, type, "type", false, nullptr, true)                                                   \
  X(QString, name, "name", false, nullptr, true)                                                   \
  X(QString, description, "description", false, "''", false)                                       \
  X(QString, privacy, "privacy", false, "'private'", false)                                        \
  X(QString, username, "username", false, "''", false)                                             \
  X(QString, verified, "verified", false, "''", false)                                             \
  X(QString, peerVerified, "peer_verified", false, "''", false)                                    \
  X(QString, businessBadge, "business_badge", false, "''", false)                                  \
  X(bool, readOnly, "read_only", false, "0", false)                                                \
  X(qint64, lastSeq, "last_seq", false, "0", false)                                                \
  X(QDateTime, lastMessageAt, "last_message_at", true, nullptr, false)                             \
  X(QDateTime, createdAt, "created_at", true, nullptr, false)                                      \
  X(QString, role, "role", false, "'member'", false)                                               \
  X(qint64, lastReadSeq, "last_read_seq", false, "0", false)                                       \
  X(QString, notifyLevel, "notify_level", false, "'all'", false)                                   \
  X(QDateTime, muteUntil, "mute_until", true, nullptr, false)                                      \
  X(bool, favorite, "favorite", false, "0", false)                                                 \
  X(bool, hidden, "hidden", false, "0", false)                                                     \
  X(bool, archived, "archived", false, "0", false)                                                 \
  X(qint64, personalOf, "personal_of", true, nullptr, false)                                       \
  X(QString, rules, "rules", false, "''", false)                                                   \
  X(bool, feedOnly, "feed_only", false, "0", false)                                                \
  X(QString, bridgeNetwork, "bridge_network", false, "''", false)                                  \
  X(bool, commentsEnabled, "comments_enabled", false, "0", false)                                  \
  X(QString, secret, "secret", false, "''", false)                                                 \
  X(qint64, unread, "unread", false, "0", false)                                                   \
  X(qint64, mentions, "mentions", false, "0", false)                                               \
  X(qint64, peerId, "peer_id", true, nullptr, false)                                               \
  X(qint64, peerReadSeq, "peer_read_seq", true, nullptr, false)                                    \
  X(QString, peerName, "peer_name", true, nullptr, false)                                          \
  X(QString, peerUsername, "peer_username", true, nullptr, false)                                  \
  X(QString, peerPresence, "peer_presence", true, nullptr, false)                                  \
  X(QString, peerStatusText, "peer_status_text", true, nullptr, false)                             \
  X(bool, peerIsBot, "peer_is_bot", false, "0", false)                                             \
  X(QString, peerAvatarUrl, "peer_avatar_url", true, nullptr, false)                               \
  X(QString, avatarUrl, "avatar_url", true, nullptr, false)                                        \
  X(QString, inviteKey, "invite_key", true, nullptr, false)                                        \
  X(bool, inviteActive, "invite_active", false, "1", false)                                        \
  X(qint64, memberCount, "member_count", false, "0", false)                                        \
  X(QString, call, "call", false, "''", false)                                                     \
  X(QString, preview, "preview", false, "''", false)                                               \
  X(QString, previewKind, "preview_kind", false, "'text'", false)                                  \
  X(qint64, previewAuthor, "preview_author", true, nullptr, false)                                 \
  X(QString, previewAuthorName, "preview_author_name", false, "''", false)                         \
  X(QString, draft, "draft", false, "''", false)                                                   \
  X(bool, markedUnread, "marked_unread", false, "0", false)                                        \
  X(qint64, syncedSeq, "synced_seq", false, "0", false)

// A row is found by `room_id` and `seq` together, since `seq` alone repeats across rooms. The sign
// of `seq` carries meaning: local rows are negative, server rows are not. With local rows -3, -2,
// -1 and server rows up to 9, AppDb::watchMessages with a limit of 5 gives -3, -2, -1, 9, 8.
// `state` 1 marks a row that pendingMessages returns, and `deleted` hides a row from watchMessages
// while messagesAround still reads it. AppDb spells these column names, and the quoted keys it
// looks for in `meta`, inside SQL text, so the compiler doesn't catch a rename made only here.
#define QUOREL_MESSAGE_COLUMNS(X)                                                                  \
  X(qint64, roomId, "room_id", false, nullptr, true)                                               \
  X(qint64, seq, "seq", false, nullptr, true)                                                      \
  X(qint64, authorId, "author_id", false, nullptr, true)                                           \
  X(QString, authorName, "author_name", false, nullptr, true)                                      \
  X(QString, kind, "kind", false, "'text'", false)                                                 \
  X(QString, body, "body", false, nullptr, true)                                                   \
  X(QString, meta, "meta", false, "''", false)                                                     \
  X(qint64, parentSeq, "parent_seq", true, nullptr, false)                                         \
  X(QString, clientMsgId, "client_msg_id", false, nullptr, true)                                   \
  X(QDateTime, createdAt, "created_at", false, nullptr, true)                                      \
  X(QDateTime, editedAt, "edited_at", true, nullptr, false)                                        \
  X(QDateTime, pinnedAt, "pinned_at", true, nullptr, false)                                        \
  X(bool, deleted, "deleted", false, "0", false)                                                   \
  X(bool, starred, "starred", false, "0", false)                                                   \
  X(QString, reactions, "reactions", false, "'[]'", false)                                         \
  X(QString, attachments, "attachments", false, "'[]'", false)                                     \
  X(QString, mentions, "mentions", false, "'[]'", false)                                           \
  X(qint64, comments, "comments", false, "0", false)                                               \
  X(qint64, state, "state", false, "0", false)                                                     \
  X(QString, localFiles, "local_files", false, "'[]'", false)

// `presence` and `online` are separate values: a row inserted with neither starts with the text
// 'online' in `presence` and 0 in `online`. AppDb::setOnline names only `online` in its change
// set, by the field name given here, and updates by `id`; an id without a row matches nothing, so
// no half-filled user appears. An insert has to supply `username` and `display_name`, which have
// neither a default nor permission to be null. `avatar_url` may be null, which is distinct from an
// empty text, whereas `status_text` falls back to the empty text and is never null.
#define QUOREL_USER_COLUMNS(X)                                                                     \
  X(qint64, id, "id", false, nullptr, false)                                                       \
  X(QString, username, "username", false, nullptr, true)                                           \
  X(QString, displayName, "display_name", false, nullptr, true)                                    \
  X(QString, statusText, "status_text", false, "''", false)                                        \
  X(QString, presence, "presence", false, "'online'", false)                                       \
  X(QString, avatarUrl, "avatar_url", true, nullptr, false)                                        \
  X(bool, isBot, "is_bot", false, "0", false)                                                      \
  X(bool, online, "online", false, "0", false)
