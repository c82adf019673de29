/*
 * Decides which addresses a tap may open and builds the in-app paths and display labels of tags
 * and names.
 */
#include "text/link_target.h"

#include "text/message_markup.h"

using namespace Qt::StringLiterals;

namespace quorel::text {

QUrl parseLink(const QString& address)
{
  return QUrl(address, QUrl::TolerantMode);
}

bool isOpenableLink(const QString& address)
{
  const QUrl url = parseLink(address);
  // An address without a scheme, such as "example.org", parses as relative and is refused.
  if (!url.isValid() || url.isRelative())
    return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == u"http" || scheme == u"https")
    return !url.host().isEmpty();
  if (scheme == u"mailto" || scheme == u"tel")
    return !url.path().isEmpty();
  return scheme == appScheme;
}

QString encodeUriComponent(const QString& component)
{
  // The listed characters stay as they are besides letters, digits and "-._~": "a b/c" becomes
  // "a%20b%2Fc".
  return QString::fromLatin1(component.toUtf8().toPercentEncoding("!*'()"));
}

QString tagPath(const QString& tag)
{
  return u"/tag/"_s + encodeUriComponent(tag);
}

QString namePath(const QString& name)
{
  return u"/@"_s + encodeUriComponent(name);
}

QString hashtagLabel(const QString& tag)
{
  if (directionOf(tag) == Qt::LeftToRight)
    return QChar(0x2066) + u"#"_s + tag + QChar(0x2069);
  return u"#"_s + tag;
}

} // namespace quorel::text
