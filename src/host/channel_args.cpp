/*
 * Reads loosely typed channel arguments by checking the stored type id before converting, which
 * keeps out QVariant's own conversions, such as the string "5" to the number 5. Integers are the
 * lenient case: several widths, signed and unsigned, are accepted and widened to qint64.
 */
#include "host/channel_args.h"

namespace quorel::host {

bool isString(const QVariant& value)
{
  return value.typeId() == QMetaType::QString;
}

QString stringArg(const QVariant& value, const QString& fallback)
{
  return isString(value) ? value.toString() : fallback;
}

bool boolArg(const QVariant& value, bool fallback)
{
  return value.typeId() == QMetaType::Bool ? value.toBool() : fallback;
}

qint64 intArg(const QVariant& value, qint64 fallback)
{
  switch (value.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::Long:
  case QMetaType::LongLong:
  case QMetaType::Short:
    return value.toLongLong();
  case QMetaType::ULongLong:
  case QMetaType::ULong: {
    const qulonglong v = value.toULongLong();
    // Values above 9223372036854775807 are held at that limit, because a plain cast would make
    // them negative.
    return v > qulonglong(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max()
                                                              : qint64(v);
  }
  default:
    return fallback;
  }
}

QVariantMap mapArg(const QVariant& value)
{
  if (value.typeId() == QMetaType::QVariantMap)
    return value.toMap();
  // A hash is accepted too, copied entry by entry into a map.
  if (value.typeId() == QMetaType::QVariantHash) {
    QVariantMap map;
    const QVariantHash hash = value.toHash();
    for (auto it = hash.begin(); it != hash.end(); ++it)
      map.insert(it.key(), it.value());
    return map;
  }
  return {};
}

} // namespace quorel::host
