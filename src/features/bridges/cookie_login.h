#pragma once

// The rules of a bridge's web sign-in: a login step of type "cookies" names a sign-in address
// and the values (cookies, local-storage items, request headers) the bridge needs from the
// signed-in session of that site. These are the pure functions that read them; CookieLoginModel
// (qml/cookie_login_model.h) runs them against the sign-in page.
//
//   CookieJarMirror jar;                       // fed by the profile's cookie store
//   jar.add(cookie);                           // cookieAdded; remove() for cookieRemoved
//   jar.value(QUrl(u"https://a.example/"_s), u"sid"_s);
//
//   cookieLoginSiteOf(u"^https://a\\.b/x"_s)   // "https://a.b/"
//   cookieLoginValid(field, value)             // the field's `pattern`, if any, found in it
//
// Patterns are JavaScript expressions (text/ecma_regex.h); one that does not compile never
// fails a read: a `pattern` that does not compile accepts the value, a `request_url_regex`
// that does not compile matches every address.

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

#include <optional>
#include <utility>

namespace quorel {

/// The cookies of one web profile, as its store reports them (the store has no call that reads
/// them back). Cookies are told apart by name, domain and path, as the store keeps them: a
/// domain with a leading dot is a domain cookie, one without it belongs to that host only.
class CookieJarMirror
{
public:
  /// A cookie the store added or changed.
  void add(const QNetworkCookie& cookie);
  /// A cookie the store dropped (deleted or expired).
  void remove(const QNetworkCookie& cookie);
  void clear() { cookies_.clear(); }

  /// Whether a request to `address` carries `cookie` (RFC 6265: the domain, the path and, for a
  /// secure cookie, https).
  static bool sends(const QNetworkCookie& cookie, const QUrl& address);

  /// The value of the cookie named `name` that a request to `address` carries (the one of the
  /// longest path when several do); none when there is none.
  std::optional<QString> value(const QUrl& address, const QString& name) const;
  /// Every cookie a request to `address` carries, the longest paths first and otherwise in the
  /// order they came.
  QList<QNetworkCookie> cookiesFor(const QUrl& address) const;
  qsizetype size() const { return cookies_.size(); }

private:
  QList<QNetworkCookie> cookies_;
};

/// "https://" + `domain` without one leading dot + "/": the address a cookie of that domain is
/// read for, or set for.
QUrl cookieLoginAddress(const QString& domain);

/// The site a `request_url_regex` names for its cookie header: every "^" and backslash taken
/// out, then the first "http(s)://host" in what remains, and "/"; none without one.
std::optional<QUrl> cookieLoginSiteOf(const QString& pattern);

/// Whether `value` is taken for `field`: not empty, and holding a match of the field's
/// `pattern` when it has one that compiles (case-sensitive).
bool cookieLoginValid(const QJsonObject& field, const QString& value);

/// The script that reads the local-storage item `name`: its value, or null (also where the
/// document has no storage). The name goes as a JSON string literal, so quotes, backslashes and
/// line breaks in it stay its own.
QString cookieLoginStorageScript(const QString& name);

/// The value of the newest entry of the header log (a list of {"u", "n", "v"}) whose name is
/// `name` (lower case) and, when `urlPattern` is a pattern that compiles, whose address holds a
/// match of it. Entries of another shape are passed over.
std::optional<QString> cookieLoginNewestHeader(const QJsonArray& log, const QString& name,
                                               const QString& urlPattern);

/// A cookie of the step's `initial_cookies`, with the address it is set for.
struct InitialCookie
{
  QNetworkCookie cookie;
  QUrl origin;
};

/// The step's `initial_cookies`, in order, up to the first element that does not fit (not an
/// object; a `name` or `value` that is not a text; a `domain` or `path` that is not a text, a
/// `secure` or `http_only` that is not a flag, when present). A cookie without a `domain` is
/// one of `url`'s host only, set for that host.
QList<InitialCookie> cookieLoginInitialCookies(const QJsonValue& initialCookies, const QUrl& url);

/// The values an extraction result gives, by member name: each member whose value is not null
/// and whose text is not empty (texts as they are, numbers and flags as JavaScript writes them,
/// lists and objects as compact JSON). Nothing for a result that is not an object.
QList<std::pair<QString, QString>> cookieLoginExtracted(const QJsonValue& result);

} // namespace quorel
