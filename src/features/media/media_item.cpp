#include "features/media/media_item.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

QString MediaItem::id() const
{
  const QVariant v = attachment.value(u"id"_s);
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
    return QString::number(v.toLongLong());
  case QMetaType::Double: {
    const double d = v.toDouble();
    return d == std::trunc(d) ? QString::number(qint64(d)) : QString::number(d);
  }
  case QMetaType::QString:
    return v.toString();
  default:
    return url;
  }
}

QString MediaItem::mime() const
{
  const QVariant v = attachment.value(u"mime"_s);
  return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

} // namespace quorel
