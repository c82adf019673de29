/*
 * Translates outside links into router paths and builds public addresses. appPathForLink() checks
 * the scheme and host, then hands the link to ownSchemeLink() or webLink(), which try their forms
 * in a fixed order. Both end in handlePath() for public names, so the two kinds of link give the
 * same path for the same target. Anything that fits no form yields nullopt.
 */
#include "features/resolve/deep_links.h"

#include "base/app_info.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Matches the whole text only because each pattern here carries ^ and \z itself. A $ in place of
// \z would also accept a trailing line break.
bool matchesWhole(const QString& text, const QRegularExpression& pattern)
{
  return pattern.match(text).hasMatch();
}

const QRegularExpression& handlePattern()
{
  // Makes 5 to 32 characters, a letter first and no underscore last: "shop1" passes, "shop" is too
  // short and "shop_" ends wrongly.
  static const QRegularExpression re(u"^[A-Za-z][A-Za-z0-9_]{3,30}[A-Za-z0-9]\\z"_s);
  return re;
}

const QRegularExpression& invitePattern()
{
  static const QRegularExpression re(u"^[A-Za-z0-9_-]{6,64}\\z"_s);
  return re;
}

const QRegularExpression& postCodePattern()
{
  static const QRegularExpression re(u"^[0-9A-Za-z]{6,16}\\z"_s);
  return re;
}

const QRegularExpression& promoCodePattern()
{
  // Capitals only; a lower-case code is no promotion code.
  static const QRegularExpression re(u"^[A-Z]{9,16}\\z"_s);
  return re;
}

/// The query keys a handle path keeps, in this order.
const QStringList& keptKeys()
{
  static const QStringList keys{u"start"_s, u"startapp"_s, u"startattach"_s, u"choose"_s, u"text"_s,
                                u"post"_s,  u"profile"_s,  u"review"_s,      u"apply"_s};
  return keys;
}

QString formEncode(const QString& value)
{
  // A real plus is already %2B before spaces become "+", so the two stay apart: "a b+c" gives
  // "a+b%2Bc".
  return QString::fromLatin1(QUrl::toPercentEncoding(value)).replace(u"%20"_s, u"+"_s);
}

/// The link's query, read the way web forms write it ("+" is a space).
QUrlQuery formQuery(const QUrl& url)
{
  // QUrlQuery leaves "+" as it is, so it is replaced beforehand, on the encoded text, where a real
  // plus is still %2B.
  QString raw = url.query(QUrl::FullyEncoded);
  raw.replace(u'+', u"%20"_s);
  return QUrlQuery(raw);
}

QString queryValue(const QUrlQuery& query, const QString& key)
{
  return query.queryItemValue(key, QUrl::FullyDecoded);
}

QString withoutFirstAt(QString text)
{
  // Removes one "@" wherever it stands; "@shopbot" becomes "shopbot", while "@@shopbot" keeps one
  // and then fails isHandle().
  const qsizetype at = text.indexOf(u'@');
  if (at >= 0)
    text.remove(at, 1);
  return text;
}

std::optional<QString> ownSchemeLink(const QUrl& url)
{
  const QUrlQuery query = formQuery(url);
  const QString host = url.host();
  if (host == u"resolve") {
    const QString name = withoutFirstAt(queryValue(query, u"domain"_s));
    if (!isHandle(name))
      return std::nullopt;
    // The whole query may be passed on, since handlePath() leaves out domain and appname, which
    // are not among its kept keys.
    return handlePath(name, queryValue(query, u"appname"_s), query);
  }
  if (host == u"join") {
    const QString key = queryValue(query, u"invite"_s);
    if (!isInviteKey(key))
      return std::nullopt;
    return u"/invite/"_s + key;
  }
  return std::nullopt;
}

std::optional<QString> webLink(const QUrl& url)
{
  const QString host = url.host().toLower();
  // Decoded segments serve for comparing. Empty ones are skipped, so doubled or trailing slashes
  // do not shift the positions.
  const QStringList segments = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
  if (segments.isEmpty())
    return std::nullopt;
  const QString& first = segments.first();

  // 1. The web app understands in-app paths as they are.
  if (host == webAppHost().toLower() && !first.startsWith(u'@') && first != u"invite") {
    // These first segments of the web app have no in-app path here, so the link is refused rather
    // than passed on.
    static const QStringList reserved{u"login"_s, u"setup"_s, u"resolve"_s, u"guest"_s};
    if (reserved.contains(first))
      return std::nullopt;
    // Built from the encoded path, so an escaped character such as %2F does not turn into a
    // separator: "/a//b%2Fc/?x=1" gives "/a/b%2Fc?x=1".
    QString path = u"/"_s + url.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts).join(u'/');
    if (url.hasQuery() && !url.query(QUrl::FullyEncoded).isEmpty())
      path += u"?"_s + url.query(QUrl::FullyEncoded);
    return path;
  }
  // 2. A promotion code.
  if (segments.size() == 2 && first == u"p" && matchesWhole(segments[1], promoCodePattern()))
    return u"/p/"_s + segments[1];
  // 3. and 4. Invitations.
  if (first.startsWith(u'+') && isInviteKey(first.mid(1)))
    return u"/invite/"_s + first.mid(1);
  // Segments after the key are ignored.
  if (first == u"invite" && segments.size() >= 2 && isInviteKey(segments[1]))
    return u"/invite/"_s + segments[1];

  const QString name = withoutFirstAt(first);
  if (!isHandle(name))
    return std::nullopt;
  const QUrlQuery query = formQuery(url);
  // 5. A post by its public code.
  if (segments.size() >= 3 && segments[1] == u"post" && isPostCode(segments[2])) {
    // A fresh query replaces the link's own: "/shopbot/post/Ab12Cd" gives "/@shopbot?post=Ab12Cd"
    // whatever else the link carried.
    QUrlQuery post;
    post.addQueryItem(u"post"_s, segments[2]);
    return handlePath(name, {}, post);
  }
  // 6. Reviews.
  if (segments.size() == 2 && segments[1] == u"reviews") {
    QUrlQuery reviews;
    reviews.addQueryItem(u"profile"_s, u"1"_s);
    reviews.addQueryItem(u"review"_s, u"1"_s);
    return handlePath(name, {}, reviews);
  }
  // 7. The name, and an app when there is a second segment.
  return handlePath(name, segments.size() >= 2 ? segments[1] : QString(), query);
}

} // namespace

bool isHandle(const QString& text)
{
  return matchesWhole(text, handlePattern());
}

bool isInviteKey(const QString& text)
{
  return matchesWhole(text, invitePattern());
}

bool isPostCode(const QString& text)
{
  return matchesWhole(text, postCodePattern());
}

bool isServiceHost(const QString& host)
{
  // Compares whole hosts, so other subdomains of the site do not count.
  const QString h = host.toLower();
  const QString site = siteHost().toLower();
  return h == site || h == u"www."_s + site || h == webAppHost().toLower();
}

QString handlePath(const QString& name, const QString& app, const QUrlQuery& query)
{
  // The name goes in unescaped, so callers check it with isHandle() first. The app is
  // percent-encoded, which keeps a "/" inside it from adding a segment.
  QString path = u"/@"_s + name;
  if (!app.isEmpty())
    path += u"/"_s + QString::fromLatin1(QUrl::toPercentEncoding(app));
  QStringList items;
  for (const QString& key : keptKeys()) {
    // A key with an empty value is kept as "start=". For a repeated key the first value counts.
    if (query.hasQueryItem(key))
      items.append(key + u"="_s + formEncode(query.queryItemValue(key, QUrl::FullyDecoded)));
  }
  if (!items.isEmpty())
    path += u"?"_s + items.join(u'&');
  return path;
}

std::optional<QString> appPathForLink(const QString& link)
{
  // Strict mode makes a malformed address invalid instead of repairing it.
  const QUrl url(link.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().isEmpty())
    return std::nullopt;
  const QString scheme = url.scheme().toLower();
  if (scheme == kAppScheme)
    return ownSchemeLink(url);
  if ((scheme == u"https" || scheme == u"http") && isServiceHost(url.host()))
    return webLink(url);
  return std::nullopt;
}

QString siteLink(const QString& path)
{
  return u"https://"_s + siteHost() + path;
}

QString webAppLink(const QString& path)
{
  return u"https://"_s + webAppHost() + path;
}

} // namespace quorel
