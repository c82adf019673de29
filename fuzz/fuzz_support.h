#pragma once

// What every fuzz target shares: a QCoreApplication made before the first input, a home folder
// of its own (nothing is written to the user's folders), Qt's messages dropped (a parser that
// logs every refused input would be measured instead of the parser), and helpers that cut one
// input into pieces.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace quorel::fuzz {

/// The input as bytes (no copy).
inline QByteArrayView bytes(const uint8_t* data, size_t size)
{
  return QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size));
}

/// The folder this process may write into (removed at exit).
const QString& scratchDir();

/// Cuts `input` at its first `separator`: the bytes before it and the bytes after it (all of
/// `input` and nothing when it holds none).
std::pair<QByteArrayView, QByteArrayView> cut(QByteArrayView input, char separator);

} // namespace quorel::fuzz
