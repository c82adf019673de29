#include "ui/qml/pictures.h"

#include "account/session_notifier.h"
#include "base/qml_scope.h"
#include "l10n/format.h"
#include "media/images/image_address.h"
#include "ui/avatar.h"
#include "ui/badges.h"
#include "ui/networks.h"
#include "ui/qml/presence.h"

#include <QImage>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QSvgRenderer>

#include <cmath>
#include <mutex>

namespace quorel {

namespace {

const QString kNet = QStringLiteral("net");
const QString kPreview = QStringLiteral("preview");
const QString kBrand = QStringLiteral("brand");

QByteArray::Base64Options urlSafe()
{
  return QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
}

QString encodeId(const QString& text)
{
  return QString::fromLatin1(text.toUtf8().toBase64(urlSafe()));
}

std::optional<QString> decodeId(QStringView id)
{
  const auto bytes = QByteArray::fromBase64Encoding(id.toLatin1(), urlSafe());
  if (!bytes)
    return std::nullopt;
  return QString::fromUtf8(*bytes);
}

/// Decodes inline previews through the window's cache, on the image reader's thread.
class PreviewImageProvider : public QQuickImageProvider
{
public:
  explicit PreviewImageProvider(PreviewCache& previews)
      : QQuickImageProvider(QQuickImageProvider::Image,
                            QQuickImageProvider::ForceAsynchronousImageLoading)
      , previews_(previews)
  {}

  // preview() asks the same cache from its caller's thread, so bytes() is reached from two
  // threads.
  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override
  {
    const auto text = decodeId(id);
    const auto bytes = text ? previews_.bytes(*text) : std::nullopt;
    QImage image;
    if (!bytes || !image.loadFromData(*bytes))
      return {};
    // The size reported is that of the decoded picture, taken before the scaling below.
    if (size)
      *size = image.size();
    // Scales to cover the box without cropping: a 100x50 preview requested at 40x40 becomes 80x40.
    // With only one side requested it keeps its decoded size.
    if (requested.width() > 0 && requested.height() > 0)
      image = image.scaled(requested, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return image;
  }

private:
  PreviewCache& previews_;
};

/// The product's artwork from the resources, drawn at the requested size and tinted: every
/// opaque part takes the colour (source-in). Id: "<asset>/<ARGB hex>".
class BrandImageProvider : public QQuickImageProvider
{
public:
  BrandImageProvider()
      : QQuickImageProvider(QQuickImageProvider::Image)
  {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requested) override
  {
    const QString asset = id.section(u'/', 0, 0);
    // A missing or unreadable colour parses as 0, fully transparent, which makes the whole drawing
    // invisible.
    const QColor colour = QColor::fromRgba(id.section(u'/', 1, 1).toUInt(nullptr, 16));
    // The asset name becomes part of a resource path, so a new drawing must be added to this list
    // as well as to the resources.
    if (asset != u"logo" && asset != u"typography")
      return {};
    QSvgRenderer svg(QStringLiteral(":/quorel/assets/brand/") + asset + QStringLiteral(".svg"));
    if (!svg.isValid())
      return {};
    // With one side requested the other follows the drawing's proportions, rounded up: a natural
    // 100x50 requested 25 wide gives 25x13. With both sides given the drawing is stretched to
    // them, and with neither it keeps its natural size.
    const QSize natural = svg.defaultSize();
    QSize target = natural;
    if (requested.width() > 0 && requested.height() > 0)
      target = requested;
    else if (requested.width() > 0)
      target = QSize(requested.width(),
                     int(std::ceil(qreal(natural.height()) * requested.width() / natural.width())));
    else if (requested.height() > 0)
      target = QSize(int(std::ceil(qreal(natural.width()) * requested.height() / natural.height())),
                     requested.height());
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the tint below reads their alpha, so the image must
    // be cleared first.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, QRectF(QPointF(0, 0), target));
    // Source-in keeps the alpha already drawn and replaces the colour: a pixel half covered at an
    // antialiased edge gets the tint at half strength, and an empty one stays empty. It must be
    // set after the SVG is rendered.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), colour);
    painter.end();
    if (size)
      *size = target;
    return image;
  }
};

/// One network picture for the image reader: asks the window's loader (on its thread) and
/// reports back. Qt may cancel or delete the response at any time; the shared state makes
/// a late result land nowhere.
class NetImageResponse : public QQuickImageResponse
{
public:
  // Owned jointly by the response and the closures sent to the loader, so it stays valid whichever
  // goes first. The mutex guards every other field, as the response and the loader work on
  // different threads.
  struct State
  {
    std::mutex mutex;
    NetImageResponse* response = nullptr;
    QImage picture;
    bool cancelled = false;
    quint64 ticket = 0;
  };

  NetImageResponse(ImageLoader* loader, const QString& address, int width, const QColor& tint)
      : loader_(loader)
      , state_(std::make_shared<State>())
  {
    state_->response = this;
    std::shared_ptr<State> state = state_;
    QMetaObject::invokeMethod(
        loader,
        [loader, state, address, width, tint] {
          {
            // A request dropped before the loader's thread got to it is never started. The lock
            // ends with this block because the callback takes the same non-recursive mutex, and
            // would deadlock if loadTinted() called it at once.
            std::lock_guard lock(state->mutex);
            if (state->cancelled)
              return;
          }
          const quint64 ticket =
              loader->loadTinted(address, width, tint, [state](const QImage& picture) {
                // The lock is held through the signal: release() needs it too, so the destructor
                // cannot complete while the response is emitting. A null picture is reported in
                // the same way, and errorString() then tells Qt of the failure.
                std::lock_guard lock(state->mutex);
                state->picture = picture;
                if (state->response)
                  emit state->response->finished();
              });
          // A cancel that arrived while loadTinted() was running found ticket 0 and could not pass
          // it on, so it is carried out here.
          std::lock_guard lock(state->mutex);
          state->ticket = ticket;
          if (state->cancelled)
            loader->cancel(ticket);
        },
        Qt::QueuedConnection);
  }

  ~NetImageResponse() override { release(); }

  QQuickTextureFactory* textureFactory() const override
  {
    std::lock_guard lock(state_->mutex);
    return QQuickTextureFactory::textureFactoryForImage(state_->picture);
  }

  QString errorString() const override
  {
    std::lock_guard lock(state_->mutex);
    return state_->picture.isNull() ? QStringLiteral("the picture could not be loaded") : QString();
  }

  void cancel() override { release(); }

private:
  // Runs from both cancel() and the destructor; the second call finds `cancelled` set and does
  // nothing more. Deleting a finished response also comes through here and posts a cancel for its
  // completed ticket.
  void release()
  {
    quint64 ticket = 0;
    {
      std::lock_guard lock(state_->mutex);
      state_->response = nullptr;
      if (state_->cancelled)
        return;
      state_->cancelled = true;
      ticket = state_->ticket;
    }
    if (ticket) {
      // The closure runs later, perhaps after this response is deleted, so it captures a copy of
      // the pointer and not `this`.
      ImageLoader* loader = loader_;
      QMetaObject::invokeMethod(
          loader, [loader, ticket] { loader->cancel(ticket); }, Qt::QueuedConnection);
    }
  }

  ImageLoader* loader_;
  std::shared_ptr<State> state_;
};

/// Network pictures through the window's loader. Id: "<width>/<address, Base64url>", then
/// "/<ARGB in hex>" for an SVG drawing painted in that colour.
class NetImageProvider : public QQuickAsyncImageProvider
{
public:
  explicit NetImageProvider(ImageLoader& loader)
      : loader_(loader)
  {}

  QQuickImageResponse* requestImageResponse(const QString& id, const QSize&) override
  {
    const int width = id.section(u'/', 0, 0).toInt();
    const QString address = decodeId(id.section(u'/', 1, 1)).value_or(QString());
    QColor tint;
    // `ok` tells a missing tint from a real value of 0; without a third part the colour stays
    // invalid, meaning no tint.
    bool ok = false;
    if (const uint argb = id.section(u'/', 2, 2).toUInt(&ok, 16); ok)
      tint = QColor::fromRgba(argb);
    return new NetImageResponse(&loader_, address, width, tint);
  }

private:
  ImageLoader& loader_;
};

} // namespace

Pictures::Pictures(PreviewCache& previews, ImageLoader& images, SessionNotifier* session,
                   QObject* parent)
    : QObject(parent)
    , previews_(previews)
    , images_(images)
    , session_(session)
{}

// The providers are installed before QML receives the object, so no URL it builds can be requested
// without one.
Pictures* Pictures::create(QQmlEngine* engine, QJSEngine*)
{
  Pictures* pictures = scopeSingleton(engine, picturesProvider);
  pictures->install(engine);
  return pictures;
}

void Pictures::install(QQmlEngine* engine)
{
  // The engine owns its providers; they reach members of the window's scope, which outlives
  // the engine (and with it the image reader's thread).
  if (!engine->imageProvider(kPreview))
    engine->addImageProvider(kPreview, new PreviewImageProvider(previews_));
  if (!engine->imageProvider(kNet))
    engine->addImageProvider(kNet, new NetImageProvider(images_));
  if (!engine->imageProvider(kBrand))
    engine->addImageProvider(kBrand, new BrandImageProvider);
}

QString Pictures::absolute(const QString& address) const
{
  // The pointer is null when no notifier was given, and also once the notifier has been destroyed.
  if (!session_ || !session_->session())
    return address;
  return session_->session()->absolute(address);
}

QUrl Pictures::netImage(const QString& address) const
{
  return sizedNetImage(address, 0);
}

QUrl Pictures::sizedNetImage(const QString& address, qreal logicalWidth,
                             qreal devicePixelRatio) const
{
  if (address.isEmpty())
    return {};
  const int width = decodeWidth(logicalWidth, devicePixelRatio);
  return QUrl(QStringLiteral("image://net/") + QString::number(width) + u'/' + encodeId(address));
}

QUrl Pictures::tintedNetImage(const QString& address, const QColor& tint, qreal logicalWidth,
                              qreal devicePixelRatio) const
{
  const QUrl plain = sizedNetImage(address, logicalWidth, devicePixelRatio);
  if (plain.isEmpty() || !tint.isValid())
    return plain;
  // The tint becomes the third part of the id, padded to eight digits: a transparent red, ff0000,
  // is written 00ff0000.
  return QUrl(plain.toString() + u'/' + QString::number(tint.rgba(), 16).rightJustified(8, u'0'));
}

QUrl Pictures::preview(const QVariant& value) const
{
  if (!previews_.bytes(value))
    return {};
  return QUrl(QStringLiteral("image://preview/") + encodeId(value.toString()));
}

// For example, 40x22 at a ratio of 1.25 is 50x27.5, which gives 50x28.
QSize Pictures::pixelSize(qreal width, qreal height, qreal devicePixelRatio) const
{
  return QSize(int(std::ceil(width * devicePixelRatio)), int(std::ceil(height * devicePixelRatio)));
}

QUrl Pictures::brand(const QString& asset, const QColor& color) const
{
  return QUrl(QStringLiteral("image://brand/") + asset + u'/' +
              QString::number(color.rgba(), 16).rightJustified(8, u'0'));
}

QList<QColor> Pictures::avatarColors(const QString& name, const QVariant& seed) const
{
  std::optional<qint64> given;
  bool ok = false;
  const qint64 value = seed.toLongLong(&ok);
  // A numeric string such as "42" counts as a seed too. A null value is kept out so that it falls
  // back to the name and is not taken as seed 0.
  if (seed.isValid() && !seed.isNull() && ok)
    given = value;
  const auto colours = avatarGradient(avatarSeed(name, given));
  return {colours[0], colours[1]};
}

QString Pictures::initials(const QString& name) const
{
  // The qualification is needed here and in the similar methods below: the member hides the free
  // function of the same name, and an unqualified call would recurse.
  return quorel::initials(name);
}

bool Pictures::initialsOutlined(const QString& initials) const
{
  return quorel::initialsOutlined(initials);
}

QColor Pictures::presenceColor(const Tokens& tokens, bool online, const QString& presence) const
{
  return quorel::presenceColor(tokens, online, presence);
}

bool Pictures::presenceHollow(bool online, const QString& presence) const
{
  // Only the colour depends on the tokens, so any set serves for reading the shape.
  return presenceLook(Tokens::light(), online, presence).hollow;
}

bool Pictures::presenceBar(bool online, const QString& presence) const
{
  return presenceLook(Tokens::light(), online, presence).bar;
}

int Pictures::presenceDiameter(qreal avatarSize) const
{
  return quorel::presenceDiameter(avatarSize);
}

QColor Pictures::verifiedColor(const QString& name) const
{
  return quorel::verifiedColor(name).value_or(QColor(Qt::transparent));
}

QVariantMap Pictures::businessBadge(const QString& code, bool fa) const
{
  if (code.isEmpty())
    return {};
  // The free function takes the language first, the reverse of this method's order.
  const BusinessBadge badge = quorel::businessBadge(fa, code);
  return {{QStringLiteral("icon"), badge.icon.name},
          {QStringLiteral("variant"), badge.icon.variant},
          {QStringLiteral("color"), badge.color},
          {QStringLiteral("label"), badge.label}};
}

QVariantMap Pictures::roomTypeIcon(const QString& kind, bool bot) const
{
  const auto icon = quorel::roomTypeIcon(kind, bot);
  if (!icon)
    return {};
  return {{QStringLiteral("name"), icon->name}, {QStringLiteral("variant"), icon->variant}};
}

QVariantMap Pictures::networkStyle(const QString& id) const
{
  const NetworkStyle style = quorel::networkStyle(id);
  const QString logo = networkLogo(id);
  // QML reads these keys by exact spelling: "colour" here, but "color" in businessBadge().
  return {{QStringLiteral("colour"), style.colour},
          {QStringLiteral("icon"), style.icon.name},
          {QStringLiteral("variant"), style.icon.variant},
          {QStringLiteral("logo"), logo.isEmpty() ? QString() : QStringLiteral("qrc") + logo}};
}

// The cache and loader are kept as references and must outlive the object, while the session is
// held weakly.
const Provider<Pictures> picturesProvider{[](Scope& scope) {
                                            return std::make_unique<Pictures>(
                                                scope.read(previewCacheProvider),
                                                scope.read(imageLoaderProvider),
                                                &scope.read(sessionProvider));
                                          },
                                          "pictures"};

} // namespace quorel
