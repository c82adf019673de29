#include "features/bridges/cookie_login.h"

#include "text/ecma_regex.h"

#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

bool sameCookie(const QNetworkCookie& a, const QNetworkCookie& b)
{
  return a.name() == b.name() && a.domain().compare(b.domain(), Qt::CaseInsensitive) == 0 &&
         a.path() == b.path();
}

/// A compiled JavaScript pattern, or none when it is empty or does not compile.
std::optional<QRegularExpression> cookieLoginPattern(const QString& pattern)
{
  if (pattern.isEmpty())
    return std::nullopt;
  QRegularExpression re = text::ecmaRegex(pattern);
  if (!re.isValid())
    return std::nullopt;
  return re;
}

QString cookieLoginPathOf(const QNetworkCookie& cookie)
{
  return cookie.path().isEmpty() ? u"/"_s : cookie.path();
}

} // namespace

void CookieJarMirror::add(const QNetworkCookie& cookie)
{
  for (QNetworkCookie& kept : cookies_) {
    if (sameCookie(kept, cookie)) {
      kept = cookie;
      return;
    }
  }
  cookies_.append(cookie);
}

void CookieJarMirror::remove(const QNetworkCookie& cookie)
{
  cookies_.removeIf([&](const QNetworkCookie& kept) { return sameCookie(kept, cookie); });
}

bool CookieJarMirror::sends(const QNetworkCookie& cookie, const QUrl& address)
{
  const QString host = address.host().toLower();
  const QString domain = cookie.domain().toLower();
  if (host.isEmpty() || domain.isEmpty())
    return false;
  if (domain.startsWith(u'.')) {
    const QStringView bare = QStringView(domain).mid(1);
    if (host != bare && !host.endsWith(domain))
      return false;
  } else if (host != domain) {
    return false;
  }
  const QString path = address.path().isEmpty() ? u"/"_s : address.path();
  const QString cookiePath = cookieLoginPathOf(cookie);
  if (path != cookiePath && !(path.startsWith(cookiePath) &&
                              (cookiePath.endsWith(u'/') || path.at(cookiePath.size()) == u'/')))
    return false;
  const QString scheme = address.scheme().toLower();
  return !cookie.isSecure() || scheme == u"https"_s || scheme == u"wss"_s;
}

QList<QNetworkCookie> CookieJarMirror::cookiesFor(const QUrl& address) const
{
  QList<QNetworkCookie> sent;
  for (const QNetworkCookie& cookie : cookies_) {
    if (sends(cookie, address))
      sent.append(cookie);
  }
  std::stable_sort(sent.begin(), sent.end(), [](const QNetworkCookie& a, const QNetworkCookie& b) {
    return cookieLoginPathOf(a).size() > cookieLoginPathOf(b).size();
  });
  return sent;
}

std::optional<QString> CookieJarMirror::value(const QUrl& address, const QString& name) const
{
  const QByteArray wanted = name.toUtf8();
  for (const QNetworkCookie& cookie : cookiesFor(address)) {
    if (cookie.name() == wanted)
      return QString::fromUtf8(cookie.value());
  }
  return std::nullopt;
}

QUrl cookieLoginAddress(const QString& domain)
{
  const QString bare = domain.startsWith(u'.') ? domain.mid(1) : domain;
  return QUrl(u"https://"_s + bare + u"/"_s);
}

std::optional<QUrl> cookieLoginSiteOf(const QString& pattern)
{
  QString plain = pattern;
  plain.remove(u'^').remove(u'\\');
  static const QRegularExpression site(u"https?://[^/$]+"_s);
  const QRegularExpressionMatch match = site.match(plain);
  if (!match.hasMatch())
    return std::nullopt;
  const QUrl url(match.captured() + u"/"_s);
  if (!url.isValid() || url.host().isEmpty())
    return std::nullopt;
  return url;
}

bool cookieLoginValid(const QJsonObject& field, const QString& value)
{
  if (value.isEmpty())
    return false;
  const QJsonValue pattern = field.value(u"pattern"_s);
  const std::optional<QRegularExpression> re =
      cookieLoginPattern(pattern.isString() ? pattern.toString() : QString());
  if (!re)
    return true;
  return re->match(text::withoutLoneSurrogates(value)).hasMatch();
}

QString cookieLoginStorageScript(const QString& name)
{
  QByteArray literal = QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact);
  literal = literal.mid(1, literal.size() - 2);
  // A document without storage (the blank page before the first load) gives null, not an
  // exception in the console.
  return u"(function(){try{return localStorage.getItem("_s + QString::fromUtf8(literal) +
         u");}catch(e){return null;}})()"_s;
}

std::optional<QString> cookieLoginNewestHeader(const QJsonArray& log, const QString& name,
                                               const QString& urlPattern)
{
  const std::optional<QRegularExpression> re = cookieLoginPattern(urlPattern);
  const QString wanted = name.toLower();
  for (qsizetype i = log.size() - 1; i >= 0; --i) {
    const QJsonObject entry = log.at(i).toObject();
    if (entry.value(u"n"_s).toString() != wanted)
      continue;
    const QJsonValue value = entry.value(u"v"_s);
    if (!value.isString())
      continue;
    if (re && !re->match(text::withoutLoneSurrogates(entry.value(u"u"_s).toString())).hasMatch())
      continue;
    return value.toString();
  }
  return std::nullopt;
}

QList<InitialCookie> cookieLoginInitialCookies(const QJsonValue& initialCookies, const QUrl& url)
{
  QList<InitialCookie> cookies;
  const QJsonArray list = initialCookies.toArray();
  for (const QJsonValue& element : list) {
    if (!element.isObject())
      break;
    const QJsonObject o = element.toObject();
    const QJsonValue name = o.value(u"name"_s);
    const QJsonValue value = o.value(u"value"_s);
    const QJsonValue domain = o.value(u"domain"_s);
    const QJsonValue path = o.value(u"path"_s);
    const QJsonValue secure = o.value(u"secure"_s);
    const QJsonValue httpOnly = o.value(u"http_only"_s);
    const auto absentOr = [](const QJsonValue& v, QJsonValue::Type type) {
      return v.isUndefined() || v.isNull() || v.type() == type;
    };
    if (!name.isString() || !value.isString() || !absentOr(domain, QJsonValue::String) ||
        !absentOr(path, QJsonValue::String) || !absentOr(secure, QJsonValue::Bool) ||
        !absentOr(httpOnly, QJsonValue::Bool))
      break;
    InitialCookie c;
    c.cookie.setName(name.toString().toUtf8());
    c.cookie.setValue(value.toString().toUtf8());
    c.cookie.setPath(path.isString() ? path.toString() : u"/"_s);
    if (secure.isBool())
      c.cookie.setSecure(secure.toBool());
    if (httpOnly.isBool())
      c.cookie.setHttpOnly(httpOnly.toBool());
    if (domain.isString()) {
      c.cookie.setDomain(domain.toString());
      c.origin = cookieLoginAddress(domain.toString());
    } else {
      // No domain: "https://" + "" + "/" names no host; the cookie belongs to the sign-in
      // page's host alone.
      c.origin = cookieLoginAddress(url.host());
    }
    cookies.append(c);
  }
  return cookies;
}

QList<std::pair<QString, QString>> cookieLoginExtracted(const QJsonValue& result)
{
  QList<std::pair<QString, QString>> values;
  const QJsonObject object = result.toObject();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const QJsonValue v = it.value();
    QString text;
    switch (v.type()) {
    case QJsonValue::String:
      text = v.toString();
      break;
    case QJsonValue::Bool:
      text = v.toBool() ? u"true"_s : u"false"_s;
      break;
    case QJsonValue::Double: {
      const double d = v.toDouble();
      if (std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9007199254740992.0)
        text = QString::number(static_cast<qint64>(d));
      else
        text = QString::number(d, 'g', QLocale::FloatingPointShortest);
      break;
    }
    case QJsonValue::Array:
      text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
      break;
    case QJsonValue::Object:
      text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
      break;
    default:
      break;
    }
    if (!text.isEmpty())
      values.append({it.key(), text});
  }
  return values;
}

} // namespace quorel
