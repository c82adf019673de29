#pragma once

// NetPicture: a network picture as one item, fetched through the window's ImageLoader (the
// token only to the account's origin, http and https only) and decoded at `decodeFor` logical
// pixels (decodeWidth at the screen's pixel ratio), the same memory-cache entry as
// Pictures.sizedNetImage. A picture in the loader's memory cache is shown in the frame the
// item is made in. It keeps the old picture on screen until a new address has one; `ready`
// while a picture is shown, `failed` when the current address could not be loaded (nothing is
// shown then).
//
// The picture is drawn as `fillMode` asks (Image.PreserveAspectCrop, PreserveAspectFit or
// Stretch), made once at the box's device pixels (FittedPictures) so that each frame copies it
// without scaling. With a `radius` its corners are rounded; as RoundImage does, the corners
// stay square under Qt Quick's software renderer. While no picture is shown the box is filled
// with `placeholder`.
//
// A page of a full-screen pager sets `paged`: its picture is kept in the loader's small cache
// of pages (ImageLoader::Cache::pages) rather than the window's shared one.
//
//   NetPicture { width: 325; height: 240; url: choice.url; decodeFor: 325; radius: 8 }

#include "base/scope_link.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ImageLoader;

class NetPicture : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
  /// The logical width the picture is decoded for; 0: 600.
  Q_PROPERTY(qreal decodeFor READ decodeFor WRITE setDecodeFor NOTIFY decodeForChanged)
  /// Image.Stretch (0), Image.PreserveAspectFit (1) or Image.PreserveAspectCrop (2, the
  /// default).
  Q_PROPERTY(int fillMode READ fillMode WRITE setFillMode NOTIFY fillModeChanged)
  Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
  /// Fills the box while no picture is shown (transparent: nothing).
  Q_PROPERTY(QColor placeholder READ placeholder WRITE setPlaceholder NOTIFY placeholderChanged)
  /// The picture of a full-screen pager's page (read when the picture is asked for).
  Q_PROPERTY(bool paged READ paged WRITE setPaged NOTIFY pagedChanged)
  Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
  explicit NetPicture(QQuickItem* parent = nullptr);
  ~NetPicture() override;

  QString url() const { return url_; }
  void setUrl(const QString& url);
  qreal decodeFor() const { return decodeFor_; }
  void setDecodeFor(qreal width);
  int fillMode() const { return fillMode_; }
  void setFillMode(int mode);
  qreal radius() const { return radius_; }
  void setRadius(qreal radius);
  QColor placeholder() const { return placeholder_; }
  void setPlaceholder(const QColor& colour);
  bool paged() const { return paged_; }
  void setPaged(bool paged);
  bool ready() const { return !picture_.isNull(); }
  bool failed() const { return failed_; }

  /// The decoded picture shown (null while none is).
  QImage picture() const { return picture_; }

signals:
  void urlChanged();
  void decodeForChanged();
  void fillModeChanged();
  void radiusChanged();
  void placeholderChanged();
  void pagedChanged();
  void readyChanged();
  void failedChanged();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void updatePolish() override;
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
  void releaseResources() override;

private:
  void load();
  void cancel();
  void arrived(const QImage& picture);
  void setFailed(bool failed);
  qreal screenRatio() const;

  QString url_;
  qreal decodeFor_ = 0;
  int fillMode_ = 2;
  qreal radius_ = 0;
  QColor placeholder_ = Qt::transparent;
  bool failed_ = false;
  bool paged_ = false;

  ScopeLink scope_;
  QPointer<ImageLoader> loader_;
  // What is loading or was loaded: the address at its decode width.
  QString loadedUrl_;
  int loadedWidth_ = -1;
  quint64 ticket_ = 0;
  quint64 generation_ = 0;
  bool waiting_ = false;

  QImage picture_;
  // The picture as drawn, at the box's device pixels; where it stands in the box.
  QImage shown_;
  QRectF shownRect_;
  bool newTexture_ = false;
};

} // namespace quorel
