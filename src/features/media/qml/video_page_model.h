#pragma once

// The video page's state for QML: a VideoPage on the window's media focus, Space slot and
// video players, for the item given.
//
//   VideoPageModel { id: video; item: modelData; active: page.current }
//   VideoOutput { Component.onCompleted: video.setVideoOutput(this) }

#include "features/media/video_page.h"

#include <QQmlParserStatus>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class VideoPageModel : public quorel::VideoPage, public QQmlParserStatus
{
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  QML_ELEMENT
  /// The item's attachment and address (the pager's row).
  Q_PROPERTY(QVariantMap attachment READ attachment WRITE setAttachment NOTIFY itemChanged)
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY itemChanged)

public:
  explicit VideoPageModel(QObject* parent = nullptr);

  QVariantMap attachment() const { return item_.attachment; }
  void setAttachment(const QVariantMap& attachment);
  QString url() const { return item_.url; }
  void setUrl(const QString& url);

  void classBegin() override {}
  void componentComplete() override;

signals:
  void itemChanged();

private:
  MediaItem item_;
};

} // namespace quorel
