#pragma once

// What this device knows of a message's files and a server's record leaves out.
//
// A server may echo a message's files as bare ids, or with fewer facts than the client sent
// with the upload. The copy that the server's row replaces (the local row and its files) or
// updates (the stored row) knew their names, types, sizes and the like: those stay, and the
// server's own members win wherever it gives them.
//
//   records::upsertServerMessage(connection, records::messageRow(json, text));

#include "store/db_connection.h"
#include "store/records.h"

#include <QString>

#include <functional>
#include <optional>

namespace quorel::records {

/// The size of the file at a path, none when it cannot be told.
using SizeOnDisk = std::function<std::optional<qint64>(const QString& path)>;

/// The server's `attachments` (a JSON array as stored), each attachment that names an id
/// completed with the members it lacks (absent or null) from what the device knew of that id:
/// the local copy's `local_files` (by "attachment_id": name, mime, size, duration_ms, waveform,
/// preview, width, height; a file's size on disk through `sizeOnDisk` when the copy has none),
/// else the stored row's `attachments` (by "id": any member). Members keep the server's order,
/// those added follow. None when nothing was added (or the text is no array).
std::optional<QString> withKnownAttachmentFacts(const QString& attachments,
                                                const QString& localFiles,
                                                const QString& storedAttachments,
                                                const SizeOnDisk& sizeOnDisk = {});

/// Stores a server message as DbConnection::upsertMessage does (the local copy of its client
/// id replaced, or the row of its seq updated), its attachments first completed from those
/// copies (withKnownAttachmentFacts). Runs on the store's thread, inside the caller's job.
void upsertServerMessage(db::DbConnection& c, db::MessagesCompanion row);

} // namespace quorel::records
