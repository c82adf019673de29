/*
 * Sorts a promotion's link, once trimmed, into an in-app path, a web address or nowhere.
 */
#include "features/promos/promo_link.h"

#include <QUrl>

namespace quorel {

PromoLink promoLinkTarget(const QString& link)
{
  const QString trimmed = link.trimmed();
  if (trimmed.isEmpty())
    return {};
  if (trimmed.startsWith(QLatin1Char('/'))) {
    // Browsers read a backslash here like a slash, so "/\host" would name another host just as
    // "//host" does.
    if (trimmed.startsWith(QLatin1String("//")) || trimmed.startsWith(QLatin1String("/\\")))
      return {};
    return {PromoLink::InApp, trimmed};
  }
  const QUrl url(trimmed, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() ||
      (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
    return {};
  return {PromoLink::External, url.toString(QUrl::FullyEncoded)};
}

} // namespace quorel
