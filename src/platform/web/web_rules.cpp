/*
 * Decides from addresses alone what a page may load, where a view may go and which features are
 * granted, and keeps the counts that the request rule depends on. Addresses are reduced to a
 * lower-case origin or host:port key before they are compared. Admissions counts hosts under the
 * same hostKey() that admitsRequest() looks up, so both sides must keep using that function. A
 * request or feature that matches no rule is refused.
 */
#include "platform/web/web_rules.h"

#include "text/link_target.h"

#include <QFileInfo>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace quorel::web {

namespace {

// Compares exactly, so callers lower the scheme first.
bool isWebScheme(const QString& scheme)
{
  return scheme == "ws"_L1 || scheme == "wss"_L1 || scheme == "http"_L1 || scheme == "https"_L1;
}

/// The origin that made a request: its page, else its initiator.
QString requesterOf(const Request& request)
{
  // A first party without a host gives an empty origin, and the initiator then stands for the
  // request.
  const QString page = originOf(request.firstParty);
  return page.isEmpty() ? originOf(request.initiator) : page;
}

} // namespace

QUrl mediaPageUrl(const QString& key)
{
  QUrl url;
  url.setScheme(kPageScheme);
  url.setHost(kMediaHost);
  url.setPath(u"/call.html"_s);
  if (!key.isEmpty())
    url.setFragment(key);
  return url;
}

QString mediaOrigin()
{
  return kPageScheme + "://"_L1 + kMediaHost;
}

QString originOf(const QUrl& url)
{
  if (!url.isValid() || url.host().isEmpty())
    return {};
  QString origin = url.scheme().toLower() + "://"_L1 + url.host().toLower();
  // The port stays as written: https with an explicit 443 and https without a port are different
  // origins here, though hostKey() makes them equal.
  if (url.port() >= 0)
    origin += u':' + QString::number(url.port());
  return origin;
}

bool isOwnPage(const QUrl& url)
{
  // Only the scheme counts; an unknown host under it is still an own page, but pageResource()
  // finds no file for it.
  return url.scheme().toLower() == kPageScheme;
}

QString pageResource(const QUrl& url)
{
  if (!isOwnPage(url) || url.host().toLower() != kMediaHost || url.hasQuery())
    return {};
  const QString path = url.path();
  if (path == "/qwebchannel.js"_L1)
    return u":/qtwebchannel/qwebchannel.js"_s;
  // Only these exact paths are appended to the resource prefix, so an address cannot name other
  // bundled resources.
  static const QStringList files{u"/call.html"_s, u"/media.js"_s, u"/livekit-client.umd.js"_s,
                                 u"/phone.js"_s, u"/jssip.js"_s};
  return files.contains(path) ? u":/web/media"_s + path : QString();
}

QByteArray pageMimeType(const QString& resource)
{
  if (resource.endsWith(".html"_L1))
    return "text/html";
  if (resource.endsWith(".js"_L1))
    return "text/javascript";
  return "application/octet-stream";
}

bool isCallAddress(const QUrl& url)
{
  return url.isValid() && isWebScheme(url.scheme().toLower()) && !url.host().isEmpty();
}

QString hostKey(const QUrl& url)
{
  if (!isCallAddress(url))
    return {};
  const QString scheme = url.scheme().toLower();
  const bool secure = scheme == "wss"_L1 || scheme == "https"_L1;
  // A wss address without a port and an https address with port 443 on the same host share one
  // key, so admitting one admits the other.
  return url.host().toLower() + u':' + QString::number(url.port(secure ? 443 : 80));
}

Feature featureNamed(QStringView key)
{
  static const QHash<QString, Feature> names{
      {u"MediaAudioCapture"_s, Feature::AudioCapture},
      {u"MediaVideoCapture"_s, Feature::VideoCapture},
      {u"MediaAudioVideoCapture"_s, Feature::AudioVideoCapture},
      {u"DesktopVideoCapture"_s, Feature::ScreenCapture},
      {u"DesktopAudioVideoCapture"_s, Feature::ScreenAudioCapture},
      {u"Geolocation"_s, Feature::Location},
      {u"Notifications"_s, Feature::Notifications},
      {u"MouseLock"_s, Feature::PointerLock},
  };
  return names.value(key.toString(), Feature::Unknown);
}

bool grants(const QUrl& securityOrigin, Feature feature)
{
  // There is no default case: a feature added to the enumeration ends at the false below until it
  // is listed as granted.
  switch (feature) {
  case Feature::AudioCapture:
  case Feature::VideoCapture:
  case Feature::AudioVideoCapture:
  case Feature::ScreenCapture:
  case Feature::ScreenAudioCapture:
    return originOf(securityOrigin) == mediaOrigin();
  case Feature::Location:
  case Feature::Notifications:
  case Feature::PointerLock:
  case Feature::Unknown:
    break;
  }
  return false;
}

bool admitsRequest(const Request& request, const AdmittedHosts& hosts, bool outsidePages)
{
  const QString requester = requesterOf(request);
  // Own addresses are settled before anything else, so neither an admitted host nor an open
  // outside view can widen access to them.
  if (isOwnPage(request.url))
    // An own page loads itself and its files; no other page reaches into them.
    return requester.isEmpty() || requester.startsWith(kPageScheme + "://"_L1);
  // Admitted hosts count for the media page alone; another requester, or none, depends on
  // outsidePages.
  if (requester != mediaOrigin()) {
    if (!outsidePages)
      return false;
    // The page that asks is a web page, or there is none (the view loads its address).
    const QUrl& by = request.firstParty.isEmpty() ? request.initiator : request.firstParty;
    // Tests the address itself, not its origin: a file page without a host has an empty origin and
    // would otherwise look like the view's own request.
    const QString from = by.scheme().toLower();
    if (!by.isEmpty() && from != "http"_L1 && from != "https"_L1)
      return false;
    const QString scheme = request.url.scheme().toLower();
    // These schemes carry no host, so they must pass before the host test below.
    if (scheme == "data"_L1 || scheme == "blob"_L1)
      return true;
    return isWebScheme(scheme) && !request.url.host().isEmpty();
  }
  // Data and blob addresses give no key, so the media page is refused them here; a host nobody
  // admitted counts as 0.
  const QString key = hostKey(request.url);
  return !key.isEmpty() && hosts.value(key) > 0;
}

bool admitsNavigation(const QUrl& url, bool mainFrame, const QUrl& page)
{
  // The fragment is ignored because it holds the key, which changes with each load while the page
  // stays the same.
  return mainFrame && url.adjusted(QUrl::RemoveFragment) == page.adjusted(QUrl::RemoveFragment);
}

OutsideNavigation outsideNavigation(const QUrl& url, bool mainFrame)
{
  if (url.isEmpty())
    return OutsideNavigation::Load;
  const QString scheme = url.scheme().toLower();
  if (scheme == "http"_L1 || scheme == "https"_L1 || scheme == "about"_L1 || scheme == "data"_L1 ||
      scheme == "blob"_L1)
    return OutsideNavigation::Load;
  // A frame hands nothing to the system: only the page the person sees may open a handler.
  if (mainFrame && text::isOpenableLink(url.toString(QUrl::FullyEncoded)))
    return OutsideNavigation::HandOver;
  return OutsideNavigation::Cancel;
}

// The file name is taken from the path alone, which keeps the fragment with the page's key out of
// the log.
QString consoleLine(int level, const QUrl& source, int line)
{
  // Only the file of an own page is named; any other source stays unnamed.
  const QString where =
      isOwnPage(source) ? QFileInfo(source.path()).fileName() : u"another source"_s;
  return u"console message of level "_s + QString::number(level) + u" at "_s + where + u':' +
         QString::number(line);
}

Admissions& Admissions::instance()
{
  static Admissions admissions;
  return admissions;
}

void Admissions::admit(const QString& profile, const QUrl& address)
{
  const QString key = hostKey(address);
  if (!key.isEmpty())
    ++hosts_[profile][key];
}

void Admissions::release(const QString& profile, const QUrl& address)
{
  const QString key = hostKey(address);
  // Uses find() rather than the index operator, so releasing something never admitted creates no
  // entry and no negative count.
  auto hosts = hosts_.find(profile);
  if (key.isEmpty() || hosts == hosts_.end())
    return;
  auto count = hosts->find(key);
  if (count == hosts->end())
    return;
  // Two calls on one host bring the count to 2; the first release leaves 1 and the host stays
  // reachable, the second removes it.
  if (--*count <= 0)
    hosts->erase(count);
  // Comes last, as erasing the profile's entry invalidates the iterator used above.
  if (hosts->isEmpty())
    hosts_.erase(hosts);
}

void Admissions::openOutside(const QString& profile)
{
  ++outside_[profile];
}

void Admissions::closeOutside(const QString& profile)
{
  // A close without a matching open changes nothing, so the next open still counts from 1.
  auto count = outside_.find(profile);
  if (count != outside_.end() && --*count <= 0)
    outside_.erase(count);
}

} // namespace quorel::web
