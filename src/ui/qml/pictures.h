#pragma once

// Pictures for QML: the window's `Pictures` singleton (module Quorel.Ui) turns network
// addresses, inline previews and the product's artwork into image sources served by the
// window's caches, and gives avatars and badges their colours.
//
//   Image { source: Pictures.sizedNetImage(user.avatarUrl, 40, Screen.devicePixelRatio) }
//   Image { source: Pictures.preview(attachment.preview) }   // "" when it is no picture
//   Image { source: Pictures.brand("logo", Theme.tokens.accent) }
//
// Its first use registers the window's image providers on the engine: "net" (the window's
// ImageLoader), "preview" (inline previews) and "brand" (artwork tinted in one colour).

#include "base/scope.h"
#include "media/images/image_loader.h"
#include "media/preview_bytes.h"
#include "ui/qml/tokens.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Pictures : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  Pictures(PreviewCache& previews, ImageLoader& images, SessionNotifier* session = nullptr,
           QObject* parent = nullptr);
  static Pictures* create(QQmlEngine* engine, QJSEngine*);

  /// Registers the image providers this object's sources need on `engine` (once).
  void install(QQmlEngine* engine);

  /// A picture address of the account's server made absolute (Session::absolute); kept as it
  /// is while signed out.
  Q_INVOKABLE QString absolute(const QString& address) const;
  /// A network picture at full size; empty for an empty address.
  Q_INVOKABLE QUrl netImage(const QString& address) const;
  /// A network picture decoded for `logicalWidth` at `devicePixelRatio` (decodeWidth); an
  /// unbounded or zero width gives netImage(address).
  Q_INVOKABLE QUrl sizedNetImage(const QString& address, qreal logicalWidth,
                                 qreal devicePixelRatio = 1) const;
  /// A network picture as sizedNetImage, except that an SVG drawing is rendered at that width
  /// with every painted pixel in `tint` (ImageLoader::loadTinted).
  Q_INVOKABLE QUrl tintedNetImage(const QString& address, const QColor& tint, qreal logicalWidth,
                                  qreal devicePixelRatio = 1) const;
  /// The source of an inline preview ("data:image/...;base64,..."); empty when the value is
  /// not one or does not decode.
  Q_INVOKABLE QUrl preview(const QVariant& value) const;
  /// The size in device pixels of a box `width` x `height` at `devicePixelRatio`, rounded up
  /// (an image's sourceSize).
  Q_INVOKABLE QSize pixelSize(qreal width, qreal height, qreal devicePixelRatio) const;
  /// Artwork of the product ("logo", "typography") with every opaque part in `color`.
  Q_INVOKABLE QUrl brand(const QString& asset, const QColor& color) const;

  /// The two colours (top, bottom) of the avatar gradient for `name`, or for `seed` when it
  /// is a number.
  Q_INVOKABLE QList<QColor> avatarColors(const QString& name, const QVariant& seed = {}) const;
  Q_INVOKABLE QString initials(const QString& name) const;
  /// Whether `initials` are drawn with their outline (avatar.h: not when they hold an emoji).
  Q_INVOKABLE bool initialsOutlined(const QString& initials) const;

  Q_INVOKABLE QColor presenceColor(const quorel::Tokens& tokens, bool online,
                                   const QString& presence) const;
  Q_INVOKABLE bool presenceHollow(bool online, const QString& presence) const;
  Q_INVOKABLE bool presenceBar(bool online, const QString& presence) const;
  Q_INVOKABLE int presenceDiameter(qreal avatarSize) const;

  /// The verification mark's colour; transparent when the name is none of "blue", "gold",
  /// "gray".
  Q_INVOKABLE QColor verifiedColor(const QString& name) const;
  /// {icon, variant, color, label} of a business badge in Persian (`fa`) or English.
  Q_INVOKABLE QVariantMap businessBadge(const QString& code, bool fa) const;
  /// {name, variant} of a room kind's icon; empty for a kind without one.
  Q_INVOKABLE QVariantMap roomTypeIcon(const QString& kind, bool bot) const;
  /// {colour, icon, variant, logo} of an outside network's badge (ui/networks.h); `logo` is
  /// the picture's address, "" for a network without one.
  Q_INVOKABLE QVariantMap networkStyle(const QString& id) const;

private:
  PreviewCache& previews_;
  ImageLoader& images_;
  QPointer<SessionNotifier> session_;
};

extern const Provider<Pictures> picturesProvider;

} // namespace quorel
