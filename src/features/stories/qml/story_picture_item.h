#pragma once

// StoryPicture: a picture held in memory (an editor slide's photo, a photo layer, a strip
// thumbnail) over the area it fills, through the story renderer's bottom layer: cover or
// contain, the colour filter, and without a picture the background gradient `bg`.
//
//   StoryPicture { anchors.fill: stage; image: editor.picture; cover: editor.style.cover
//                  filter: editor.style.filter }
//   StoryPicture { image: model.thumb; gradient: false }          // nothing without a picture
//
// It repaints only when one of its values changes. It takes no input.

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class StoryPictureItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(StoryPicture)
  /// A QImage (QML's tools know no such type: it travels as a variant).
  Q_PROPERTY(QVariant image READ imageValue WRITE setImageValue NOTIFY changed)
  Q_PROPERTY(bool cover READ cover WRITE setCover NOTIFY changed)
  Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY changed)
  Q_PROPERTY(int bg READ bg WRITE setBg NOTIFY changed)
  /// Without a picture the gradient of `bg` is drawn; false leaves the area clear.
  Q_PROPERTY(bool gradient READ gradient WRITE setGradient NOTIFY changed)

public:
  explicit StoryPictureItem(QQuickItem* parent = nullptr);

  QImage image() const { return image_; }
  void setImage(const QImage& image);
  QVariant imageValue() const { return image_; }
  void setImageValue(const QVariant& image) { setImage(image.value<QImage>()); }
  bool cover() const { return cover_; }
  void setCover(bool cover);
  QString filter() const { return filter_; }
  void setFilter(const QString& filter);
  int bg() const { return bg_; }
  void setBg(int bg);
  bool gradient() const { return gradient_; }
  void setGradient(bool gradient);

  void paint(QPainter* painter) override;

signals:
  void changed();

private:
  void touch();

  QImage image_;
  bool cover_ = true;
  QString filter_ = QStringLiteral("none");
  int bg_ = 0;
  bool gradient_ = true;
};

} // namespace quorel
