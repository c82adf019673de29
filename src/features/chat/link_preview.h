#pragma once

// Previews of web links: the first address in a text (the composer fetches its preview), and
// what the preview card of a sent message and the composer's preview bar show.
//
//   std::optional<QString> url = firstLink(u"see www.example.com."_s);  //
//   "https://www.example.com" const LinkCard card = linkCard(meta.link, resolve);   // texts,
//   picture, big or small const LinkBar bar = linkBar(url, preview, loading, resolve, s);
//
// Preview objects carry `url`, `site_name`, `title`, `description`, `image` (texts) and
// `image_w`, `image_h` (numbers, pixels); a member of another type counts as missing.
// Pictures are offered only at http and https addresses.

#include "l10n/s.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorel::chat {

/// Turns a server-relative address into an absolute one.
using Resolve = std::function<QString(const QString&)>;

/// The first web address in `text` ("http://", "https://" or "www." at a word boundary, up to
/// white space or one of < > " ' « »), without the punctuation that ends it (. , ; : ! ? ) ] }
/// and the Arabic comma, semicolon and question mark), "https://" put before "www.", and without
/// its fragment; none when there is no match or the first match has no host.
std::optional<QString> firstLink(const QString& text);

/// Whether a preview picture is drawn big under the texts: at least 300 wide, a positive
/// height, and at least 1.2 times as wide as high.
bool bigPicture(bool hasPicture, double width, double height);
/// The aspect ratio (width / height) a big picture is drawn at: its own, within 1.5 .. 2.2.
double bigPictureRatio(double width, double height);
/// The height of a big picture drawn `available` wide at `ratio`: at most 200.
double bigPictureHeight(double ratio, double available);

/// What the preview card of a message shows.
struct LinkCard
{
  QString url;
  QString siteName;
  QString title;
  QString description;
  /// The picture's absolute address, "" for none.
  QString image;
  double imageWidth = 0;
  double imageHeight = 0;
  /// Drawn across the card under the texts, else a 56-pixel square beside them.
  bool big = false;
  /// The big picture's drawn aspect ratio (0 when not big).
  double ratio = 0;
  /// The description's line limit: 3 under a big picture, else 4.
  int descriptionLines = 4;
  bool operator==(const LinkCard&) const = default;
};

LinkCard linkCard(const QJsonObject& link, const Resolve& resolve);

/// What the composer's preview bar shows.
struct LinkBar
{
  QString headline;
  bool headlineRightToLeft = false;
  QString detail;
  bool detailRightToLeft = false;
  /// The picture's absolute address, "" for none.
  QString image;
  bool operator==(const LinkBar&) const = default;
};

LinkBar linkBar(const QString& url, const std::optional<QJsonObject>& preview, bool loading,
                const Resolve& resolve, const S& s);

} // namespace quorel::chat
