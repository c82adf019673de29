#pragma once

// Addresses of network pictures: the cache key that survives re-signing, the size renditions
// the server offers, and the width a picture is decoded at.
//
//   stableImageKey("https://s/f/1.jpg?w=1&exp=5&sig=x")  -> "https://s/f/1.jpg?w=1"
//   sizedFileUrl("https://s/f/1.jpg", u"m")              -> "https://s/f/1.jpg?size=m"
//   decodeWidth(100, 2.0)                                -> 256

#include <QString>
#include <QUrl>

namespace quorel {

/// The cache key of a picture address: its query parameters "exp" and "sig" (which change each
/// time the server signs the address anew) removed, the rest kept in order; a query left empty
/// is dropped. An address without "?" or one that does not parse is its own key.
QString stableImageKey(const QString& address);

/// The address of a size rendition ("s", "m", "l"): "size=<code>" added to the query. An empty
/// address stays empty.
QString sizedFileUrl(const QString& address, const QString& sizeCode);

/// The width in device pixels a picture shown `logicalWidth` wide is decoded at: the logical
/// width times the pixel ratio, rounded, then up to the next multiple of 64. 0 (decode at full
/// size) for a width that is not finite or rounds to nothing.
int decodeWidth(qreal logicalWidth, qreal devicePixelRatio);

/// "scheme://host:port" of an address, with the scheme's default port filled in; empty for an
/// address that is not http or https.
QString originOf(const QUrl& url);

} // namespace quorel
