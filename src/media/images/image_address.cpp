/*
 * Derives cache keys, rendition addresses, decode widths and origins from their arguments alone,
 * with no shared state. Addresses are edited as text, so the parts that stay keep their exact
 * spelling.
 */
#include "media/images/image_address.h"

#include <QStringList>

#include <cmath>

namespace quorel {

namespace {

bool isSigningParameter(QStringView pair)
{
  const qsizetype eq = pair.indexOf(u'=');
  // The name is percent-decoded before it is compared, so "%73ig=x" counts as "sig" as well. A
  // pair without "=" is all name.
  const QString name = QUrl::fromPercentEncoding(pair.left(eq < 0 ? pair.size() : eq).toUtf8());
  return name == u"exp" || name == u"sig";
}

} // namespace

QString stableImageKey(const QString& address)
{
  const qsizetype question = address.indexOf(u'?');
  if (question < 0)
    return address;
  // QUrl only validates here; the key is cut from the original text.
  if (!QUrl(address, QUrl::StrictMode).isValid())
    return address;
  const qsizetype hash = address.indexOf(u'#', question);
  const QStringView query =
      QStringView(address).mid(question + 1, hash < 0 ? -1 : hash - question - 1);
  QStringList kept;
  for (QStringView pair : query.split(u'&')) {
    if (!pair.isEmpty() && !isSigningParameter(pair))
      kept << pair.toString();
  }
  QString key = address.left(question);
  if (!kept.isEmpty())
    key += u'?' + kept.join(u'&');
  if (hash >= 0)
    key += QStringView(address).mid(hash);
  return key;
}

QString sizedFileUrl(const QString& address, const QString& sizeCode)
{
  if (address.isEmpty())
    return address;
  return address + (address.contains(u'?') ? u'&' : u'?') + QStringLiteral("size=") + sizeCode;
}

int decodeWidth(qreal logicalWidth, qreal devicePixelRatio)
{
  if (!std::isfinite(logicalWidth) || !std::isfinite(devicePixelRatio))
    return 0;
  const qreal physical = std::round(logicalWidth * devicePixelRatio);
  // The upper bound also catches a product that overflowed to infinity and keeps the result within
  // int. For example, 90 * 1.5 = 135 becomes 192.
  if (!(physical > 0) || physical > 1'000'000)
    return 0;
  return int(std::ceil(physical / 64) * 64);
}

QString originOf(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
    return {};
  const int port = url.port(scheme == u"https" ? 443 : 80);
  return scheme + QStringLiteral("://") + url.host().toLower() + u':' + QString::number(port);
}

} // namespace quorel
