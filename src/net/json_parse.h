#pragma once

// Parsing reply bodies: QJsonDocument::fromJson, with long lists parsed on several cores.
//
//   QJsonParseError error;
//   const QJsonDocument doc = json::parseDocument(body, &error);

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace quorel::json {

/// The same document and the same error as QJsonDocument::fromJson(body, error). A body of
/// `splitFrom` bytes or more that is one array is cut between its elements and the pieces
/// parsed at once on the thread pool; when the pieces do not make a valid whole, the body is
/// parsed in one go, so a bad body reports what fromJson reports.
QJsonDocument parseDocument(const QByteArray& body, QJsonParseError* error = nullptr,
                            qsizetype splitFrom = 256 * 1024);

} // namespace quorel::json
