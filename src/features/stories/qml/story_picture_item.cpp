/*
 * Keeps a picture with its look settings and hands them to StoryRenderer::drawBottom when
 * painting. The setters drop an equal value, so only a real change reaches touch(), which asks for
 * the repaint and announces it.
 */
#include "features/stories/qml/story_picture_item.h"

#include "features/stories/story_renderer.h"
#include "features/stories/story_style.h"

#include <QPainter>

namespace quorel {

StoryPictureItem::StoryPictureItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void StoryPictureItem::touch()
{
  // This only schedules a paint, so setters called in a row can share one, while changed fires for
  // each.
  update();
  emit changed();
}

void StoryPictureItem::setImage(const QImage& image)
{
  // Pictures are shared: the same one handed again is the same data.
  if (image.cacheKey() == image_.cacheKey())
    return;
  image_ = image;
  touch();
}

void StoryPictureItem::setCover(bool cover)
{
  if (cover == cover_)
    return;
  cover_ = cover;
  touch();
}

void StoryPictureItem::setFilter(const QString& filter)
{
  if (filter == filter_)
    return;
  filter_ = filter;
  touch();
}

void StoryPictureItem::setBg(int bg)
{
  if (bg == bg_)
    return;
  bg_ = bg;
  touch();
}

void StoryPictureItem::setGradient(bool gradient)
{
  if (gradient == gradient_)
    return;
  gradient_ = gradient;
  touch();
}

void StoryPictureItem::paint(QPainter* painter)
{
  const QRectF frame = boundingRect();
  if (image_.isNull() && !gradient_)
    return;
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  // The style is built from the fields at each paint, so the setters have no second copy to
  // update.
  StoryRenderer::drawBottom(*painter, frame, StoryStyle(cover_, {.bg = bg_, .filter = filter_}),
                            image_);
}

} // namespace quorel
