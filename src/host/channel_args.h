#pragma once

// Reading the argument of a channel call. Each reader takes exactly its own type and gives
// the method's default for anything else: a number is not a string, a string is not a
// Boolean, a double is not an integer.

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace quorel::host {

QString stringArg(const QVariant& value, const QString& fallback);
bool boolArg(const QVariant& value, bool fallback);
qint64 intArg(const QVariant& value, qint64 fallback);
/// A map with string keys; anything else is the empty map.
QVariantMap mapArg(const QVariant& value);

/// True when `value` holds a string (and so may be read with stringArg).
bool isString(const QVariant& value);

} // namespace quorel::host
