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
/// parsed at once on the thread pool, on a machine of `splitCores` cores or more; when the
/// pieces do not make a valid whole, the body is parsed in one go, so a bad body reports what
/// fromJson reports.
///
/// Cutting, copying and joining the pieces costs about 40% more work than one parse: with two
/// cores the parse ends sooner only while the other core has nothing else to do (it is
/// mostly busy: with the answer's sender, the database, the interface), so it is left whole.
QJsonDocument parseDocument(const QByteArray& body, QJsonParseError* error = nullptr,
                            qsizetype splitFrom = 256 * 1024, int splitCores = 3);

} // namespace quorel::json
