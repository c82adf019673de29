/*
 * Gives a media item its identity and type from the loosely typed attachment map, and answers a
 * request to open one with a signal followed by a placeholder toast.
 */
#include "features/chat/media_viewer_entry.h"

#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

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
  // Numbers read from JSON may arrive as doubles, so a whole 7.0 becomes "7", the same id an
  // integer 7 gives; 7.5 keeps its fraction.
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

MediaViewerEntry::MediaViewerEntry(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(scope)
{}

void MediaViewerEntry::open(const MediaItem& item)
{
  // Directly connected listeners run before the toast appears.
  emit opened(item);
  const S& s = scope_.read(languageProvider).s();
  scope_.read(toastsProvider)
      .show(s.t(u"Media viewer"_s, u"نمایشگر رسانه"_s) + u" · "_s +
            s.t(u"coming soon"_s, u"به‌زودی"_s));
}

const Provider<MediaViewerEntry> mediaViewerProvider{
    [](Scope& scope) { return std::make_unique<MediaViewerEntry>(scope); }, "mediaViewer"};

} // namespace quorel
