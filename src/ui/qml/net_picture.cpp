/*
 * Fetches a picture, fits it to the box during polish and gives the result to the scene graph.
 * load() asks for a picture only when the address or decode width has changed, and the answer goes
 * through arrived() to updatePolish(), which prepares shown_ and shownRect_ for updatePaintNode().
 * A new fill mode, radius or box size starts at the polish step, without another request.
 * generation_ ties an answer to the latest request, and newTexture_ tells the drawing step that
 * the image has changed.
 */
#include "ui/qml/net_picture.h"

#include "base/qml_scope.h"
#include "media/images/image_address.h"
#include "media/images/image_loader.h"
#include "media/images/picture_fit.h"
#include "ui/qml/painted_straight.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QScreen>

#include <cmath>

namespace quorel {

namespace {

PictureFit fitOf(int fillMode)
{
  switch (fillMode) {
  case 0:
    return PictureFit::stretch;
  case 1:
    return PictureFit::fit;
  default:
    return PictureFit::crop;
  }
}

/// The picture under Qt Quick's software renderer, painted straight into the window: at the
/// nearest whole pixel without filtering while nothing but a move lies between it and the
/// window (the picture already has the box's device pixels, so it is copied as it is; a
/// filtered copy at a fraction of a pixel costs ten times as much), smoothly scaled otherwise
/// (a row shrinking as it goes).
struct SoftPictureNode : QSGRenderNode
{
  QQuickWindow* window = nullptr;
  QImage picture;
  QRectF box;

  void render(const RenderState* state) override
  {
    WindowPainter painter(window, *this, state);
    if (!painter)
      return;
    const bool moved = painter->transform().type() <= QTransform::TxTranslate;
    painter->setRenderHint(QPainter::SmoothPixmapTransform, !moved);
    if (moved)
      painter->drawImage(box.topLeft(), picture);
    else
      painter->drawImage(box, picture);
  }
  StateFlags changedStates() const override { return {}; }
  RenderingFlags flags() const override
  {
    // Bounded rendering promises that nothing is drawn outside rect(). A picture without an alpha
    // channel is also declared opaque, which lets the renderer leave out what lies beneath it.
    return BoundedRectRendering |
           (picture.hasAlphaChannel() ? RenderingFlags() : RenderingFlags(OpaqueRendering));
  }
  QRectF rect() const override { return box; }
};

} // namespace

NetPicture::NetPicture(QQuickItem* parent)
    : QQuickItem(parent)
{
  // Without this flag the scene graph would not call updatePaintNode().
  setFlag(ItemHasContents);
}

NetPicture::~NetPicture()
{
  cancel();
}

void NetPicture::setUrl(const QString& url)
{
  if (url_ == url)
    return;
  url_ = url;
  emit urlChanged();
  load();
}

void NetPicture::setDecodeFor(qreal width)
{
  if (decodeFor_ == width)
    return;
  decodeFor_ = width;
  emit decodeForChanged();
  load();
}

void NetPicture::setFillMode(int mode)
{
  if (fillMode_ == mode)
    return;
  fillMode_ = mode;
  emit fillModeChanged();
  polish();
}

void NetPicture::setRadius(qreal radius)
{
  if (radius_ == radius)
    return;
  radius_ = radius;
  emit radiusChanged();
  polish();
}

void NetPicture::setPlaceholder(const QColor& colour)
{
  if (placeholder_ == colour)
    return;
  placeholder_ = colour;
  emit placeholderChanged();
  // The drawing step reads the colour directly, so no polish is needed.
  update();
}

void NetPicture::setPaged(bool paged)
{
  if (paged_ == paged)
    return;
  paged_ = paged;
  emit pagedChanged();
}

void NetPicture::componentComplete()
{
  QQuickItem::componentComplete();
  if (Scope* scope = maybeScopeOf(qmlEngine(this))) {
    scope_.attach(*scope);
    loader_ = scope_.read(imageLoaderProvider);
  }
  load();
}

void NetPicture::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  // Another screen can change both the decode width and the box's device pixels, so the request
  // and the fitting are both looked at again.
  if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
    load();
    polish();
  }
}

void NetPicture::geometryChange(const QRectF& now, const QRectF& before)
{
  QQuickItem::geometryChange(now, before);
  if (now.size() != before.size()) {
    polish();
    update();
  }
}

qreal NetPicture::screenRatio() const
{
  const QScreen* screen = window() ? window()->screen() : QGuiApplication::primaryScreen();
  return screen ? screen->devicePixelRatio() : 1;
}

void NetPicture::load()
{
  // Setters run while the properties are still being assigned; waiting for completion lets the
  // address and width make one request.
  if (!isComponentComplete())
    return;
  const int width = decodeWidth(decodeFor_ > 0 ? decodeFor_ : 600, screenRatio());
  // This also holds after a failure: the same address is asked for again only at another decode
  // width or after a different address.
  if (url_ == loadedUrl_ && width == loadedWidth_)
    return;
  cancel();
  loadedUrl_ = url_;
  loadedWidth_ = width;
  setFailed(false);
  if (url_.isEmpty()) {
    arrived({});
    setFailed(false);
    return;
  }
  // Without a loader, arrived() gets a null picture for a non-empty address and so marks it
  // failed.
  if (!loader_) {
    arrived({});
    return;
  }
  // A picture in the memory cache arrives inside load(); a late one only while it is still
  // the one asked for (the callback is forgotten when the item goes or asks again).
  const quint64 generation = ++generation_;
  const QPointer<NetPicture> self(this);
  waiting_ = true;
  const quint64 ticket = loader_->load(
      url_, width,
      [self, generation](const QImage& picture) {
        if (!self || self->generation_ != generation)
          return;
        // Cleared before arrived(), whose signals may set a new address and start another request;
        // clearing afterwards would wipe out that request's ticket.
        self->waiting_ = false;
        self->ticket_ = 0;
        self->arrived(picture);
      },
      paged_ ? ImageLoader::Cache::pages : ImageLoader::Cache::shared);
  // If the callback already ran inside load(), waiting_ is false and the ticket is spent, so it is
  // not kept. The generation test covers a handler that began a newer request meanwhile.
  if (waiting_ && generation_ == generation)
    ticket_ = ticket;
}

void NetPicture::cancel()
{
  ++generation_;
  waiting_ = false;
  if (ticket_ && loader_)
    loader_->cancel(ticket_);
  ticket_ = 0;
}

void NetPicture::arrived(const QImage& picture)
{
  // Replacing one picture with another leaves ready() true, so readyChanged is emitted only when a
  // picture appears or goes.
  const bool was = ready();
  picture_ = picture;
  if (picture.isNull() && !url_.isEmpty())
    setFailed(true);
  if (was != ready())
    emit readyChanged();
  polish();
}

void NetPicture::setFailed(bool failed)
{
  if (failed_ == failed)
    return;
  failed_ = failed;
  emit failedChanged();
}

void NetPicture::updatePolish()
{
  QQuickWindow* w = window();
  QImage shown;
  QRectF rect;
  if (w && !picture_.isNull() && width() > 0 && height() > 0) {
    const qreal dpr = w->effectiveDevicePixelRatio();
    // A box of 325 by 240 at a ratio of 1.5 is 487.5 by 360 device pixels, rounded to 488 by 360.
    // A very thin box still gets one pixel.
    const QSize pixels(std::max(1, int(std::lround(width() * dpr))),
                       std::max(1, int(std::lround(height() * dpr))));
    const PictureFit fit = fitOf(fillMode_);
    const qreal radius = softwareRenderer(w) ? 0 : radius_ * dpr;
    FittedPictures* fitted = scope_.read(fittedPicturesProvider);
    shown = fitted ? fitted->fitted(picture_, pixels, fit, radius, allCorners, dpr)
                   : fittedPicture(picture_, pixels, fit, radius, allCorners, dpr);
    const QRectF target = fittedTarget(picture_.size(), pixels, fit);
    // The size comes from the fitted image, so that its pixels match device pixels: 488 pixels at
    // 1.5 are drawn 325.33 wide, not 325.
    rect = QRectF(target.topLeft() / dpr, QSizeF(shown.size()) / dpr);
  }
  // An unchanged cache key means the same image, whose texture can stay. The flag is only raised
  // here, so a change lasts until the next drawing step even if another polish comes first.
  if (shown.cacheKey() != shown_.cacheKey() || shown.isNull() != shown_.isNull())
    newTexture_ = true;
  shown_ = shown;
  shownRect_ = rect;
  update();
}

QSGNode* NetPicture::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
  if (shown_.isNull()) {
    newTexture_ = false;
    // The old node may be a placeholder or a picture node; the cast gives null for a picture node,
    // which is then deleted and replaced.
    auto* fill = dynamic_cast<QSGRectangleNode*>(old);
    if (placeholder_.alpha() == 0 || width() <= 0 || height() <= 0) {
      delete old;
      return nullptr;
    }
    if (!fill) {
      delete old;
      fill = window()->createRectangleNode();
    }
    fill->setRect(QRectF(0, 0, width(), height()));
    fill->setColor(placeholder_);
    return fill;
  }
  // A placeholder node has to go before the static casts below, which take any old node to be a
  // picture node.
  if (dynamic_cast<QSGRectangleNode*>(old)) {
    delete old;
    old = nullptr;
  }
  const QSGRendererInterface* renderer = window()->rendererInterface();
  if (renderer && renderer->graphicsApi() == QSGRendererInterface::Software) {
    auto* node = static_cast<SoftPictureNode*>(old);
    if (!node)
      node = new SoftPictureNode;
    node->window = window();
    node->picture = shown_;
    node->box = shownRect_;
    // The scene graph cannot see that the node's members changed, so it has to be told.
    node->markDirty(QSGNode::DirtyMaterial);
    newTexture_ = false;
    return node;
  }
  auto* node = static_cast<QSGImageNode*>(old);
  if (node && newTexture_) {
    delete node;
    node = nullptr;
  }
  newTexture_ = false;
  if (!node) {
    node = window()->createImageNode();
    // The node deletes its texture with itself, so deleting the node for a changed image frees the
    // old texture too.
    node->setOwnsTexture(true);
    node->setTexture(window()->createTextureFromImage(shown_));
    node->setFiltering(QSGTexture::Linear);
  }
  node->setRect(shownRect_);
  node->setSourceRect(QRectF(QPointF(), QSizeF(shown_.size())));
  return node;
}

void NetPicture::releaseResources()
{
  // The window's scene graph goes: the next node is made with a new texture.
  newTexture_ = true;
}

} // namespace quorel
