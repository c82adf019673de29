#pragma once

// Asking the server about public ids, and canonical in-app addresses.
//
// Each lookup first answers from the window's memory (Pids) and asks the server only when it
// has nothing; what the server says is learned. A lookup the server cannot answer gives none;
// a cancellation (the client went away) propagates.
//
//   // "/rooms/15?jump=40" -> "/rooms/a1b2c3?m=Xy7" once the pid and the post code are known
//   std::optional<QString> better = co_await canonicalLocation(api, pids, address);

#include "net/http_client.h"
#include "net/pids/pids.h"

#include <QCoro/QCoroTask>
#include <QPair>
#include <QStringList>

#include <optional>

namespace quorel {

using QueryList = QList<QPair<QString, QString>>;

QCoro::Task<std::optional<Pids::PostRef>> fetchPost(HttpClient& client, Pids& pids, QString code);
QCoro::Task<std::optional<QString>> fetchPostCode(HttpClient& client, Pids& pids, qint64 roomId,
                                                  qint64 seq);
QCoro::Task<std::optional<qint64>> fetchRoomId(HttpClient& client, Pids& pids, QString pid);
QCoro::Task<std::optional<QString>> fetchRoomPid(HttpClient& client, Pids& pids, qint64 roomId);
QCoro::Task<> fetchPostCard(HttpClient& client, Pids& pids, QString code);
/// The public address segment of the page `segment` names. `isUser` says which kind of page
/// it is when the address tells (none: either).
QCoro::Task<std::optional<QString>> fetchPage(HttpClient& client, Pids& pids, QString segment,
                                              std::optional<bool> isUser = std::nullopt);

/// The new form of an address of an earlier layout ("/explore/shops?x=1" -> "/p?x=1"), or
/// none.
std::optional<QString> movedAddress(const QString& address);
/// The canonical form of an in-app address, or none when it is already canonical.
QCoro::Task<std::optional<QString>> canonicalLocation(HttpClient& client, Pids& pids,
                                                      QString address);

/// "/" + the segments percent-encoded and joined by "/", then "?" and the query when there
/// is one.
QString pidAddress(const QStringList& segments, const QueryList& query);

} // namespace quorel
