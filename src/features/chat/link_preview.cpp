/*
 * Finds the first web address in a text and turns a link's preview JSON into the values that a
 * card and a bar display. Members that are missing or of the wrong type read as "" or 0, so
 * partial previews fall back instead of failing. Both displays take their picture through the same
 * http and https check.
 */
#include "features/chat/link_preview.h"

#include "text/ecma_regex.h"
#include "text/message_markup.h"

#include <QJsonValue>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

const QRegularExpression& urlPattern()
{
  static const QRegularExpression re = [] {
    QRegularExpression r = text::ecmaRegex(u"\\b(?:https?://|www\\.)[^\\s<>\"'«»]+");
    // Added to the options already set; assigning the flag alone would drop those that ecmaRegex()
    // chose.
    r.setPatternOptions(r.patternOptions() | QRegularExpression::CaseInsensitiveOption);
    r.optimize();
    return r;
  }();
  return re;
}

// The marks that end an address in running text. The look-behind lets a match begin only where
// a run of marks begins, so a long run is not scanned again from each of its characters.
const QRegularExpression& trailingMarks()
{
  static const QRegularExpression re = text::ecmaRegex(
      u"(?<![.,;:!?)\\]}\\u060C\\u061B\\u061F])[.,;:!?)\\]}\\u060C\\u061B\\u061F]+$");
  return re;
}

QString textOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isString() ? v.toString() : QString();
}

double numberOf(const QJsonObject& o, QLatin1StringView key)
{
  const QJsonValue v = o.value(key);
  return v.isDouble() ? v.toDouble() : 0;
}

// The picture of a preview: a text address made absolute, offered only over http and https.
QString pictureOf(const QJsonObject& o, const Resolve& resolve)
{
  const QJsonValue v = o.value("image"_L1);
  if (!v.isString() || v.toString().isEmpty())
    return {};
  const QString address = resolve ? resolve(v.toString()) : v.toString();
  const QUrl url(address);
  const QString scheme = url.scheme().toLower();
  const bool web =
      url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
  return web ? address : QString();
}

bool rightToLeft(const QString& text)
{
  return text::directionOf(text) == Qt::RightToLeft;
}

} // namespace

std::optional<QString> firstLink(const QString& text)
{
  // QRegularExpression needs valid UTF-16; one lone surrogate would make the whole match fail.
  const QString subject = text::withoutLoneSurrogates(text);
  const QRegularExpressionMatch match = urlPattern().match(subject);
  if (!match.hasMatch())
    return std::nullopt;
  QString found = match.captured(0);
  const QRegularExpressionMatch marks = trailingMarks().match(found);
  // An address ending in "page)." is cut to "page".
  if (marks.hasMatch())
    found.truncate(marks.capturedStart(0));
  if (found.startsWith(u"www."_s, Qt::CaseInsensitive))
    found.prepend(u"https://"_s);
  const QUrl url(found, QUrl::TolerantMode);
  // Only the first match is tried; if it is invalid, later addresses are not looked at.
  if (!url.isValid() || url.host().isEmpty())
    return std::nullopt;
  // Texts whose links differ only after "#" give the same address.
  return url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
}

bool bigPicture(bool hasPicture, double width, double height)
{
  // The height is tested before the division. 600 by 500 gives exactly 1.2 and counts as big; 300
  // by 300 does not.
  return hasPicture && width >= 300 && height > 0 && width / height >= 1.2;
}

double bigPictureRatio(double width, double height)
{
  // Written as a negation so that NaN also takes the default. Otherwise 600 by 500 (1.2) is raised
  // to 1.5, and 1000 by 400 (2.5) is lowered to 2.2.
  if (!(height > 0))
    return 1.5;
  return std::clamp(width / height, 1.5, 2.2);
}

double bigPictureHeight(double ratio, double available)
{
  if (!(ratio > 0))
    return 0;
  // With ratio 1.5, a width of 240 gives 160, while 450 would give 300 and is capped at 200.
  return std::min(200.0, available / ratio);
}

LinkCard linkCard(const QJsonObject& link, const Resolve& resolve)
{
  LinkCard card;
  card.url = textOf(link, "url"_L1);
  card.siteName = textOf(link, "site_name"_L1);
  card.title = textOf(link, "title"_L1);
  card.description = textOf(link, "description"_L1);
  card.image = pictureOf(link, resolve);
  card.imageWidth = numberOf(link, "image_w"_L1);
  card.imageHeight = numberOf(link, "image_h"_L1);
  // Depends on the checked picture, so sizes without a usable address never make a big card.
  card.big = bigPicture(!card.image.isEmpty(), card.imageWidth, card.imageHeight);
  card.ratio = card.big ? bigPictureRatio(card.imageWidth, card.imageHeight) : 0;
  card.descriptionLines = card.big ? 3 : 4;
  return card;
}

LinkBar linkBar(const QString& url, const std::optional<QJsonObject>& preview, bool loading,
                const Resolve& resolve, const S& s)
{
  // Without a preview all lookups come back empty, and the bar shows the address as both headline
  // and detail once loading ends.
  const QJsonObject p = preview.value_or(QJsonObject());
  LinkBar bar;
  QString named = textOf(p, "title"_L1);
  if (named.isEmpty())
    named = textOf(p, "site_name"_L1);
  if (loading)
    bar.headline =
        s.t(u"Loading the preview…"_s, u"در حال آماده کردن پیش‌نمایش…"_s);
  else
    bar.headline = named.isEmpty() ? url : named;
  // The headline reads in the direction of the preview's name; an address reads left to right.
  bar.headlineRightToLeft = !named.isEmpty() && rightToLeft(named);
  const QString description = textOf(p, "description"_L1);
  if (!description.isEmpty()) {
    bar.detail = description;
    bar.detailRightToLeft = rightToLeft(description);
  } else {
    bar.detail = url;
  }
  bar.image = pictureOf(p, resolve);
  return bar;
}

} // namespace quorel::chat
