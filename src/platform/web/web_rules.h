#pragma once

// What web content inside the application may do: the rules of the web area, pure functions
// over addresses, kept apart from the engine so that they are tested everywhere.
//
// The application's own pages are served under the scheme "quorel-app" (one host per page
// set, "media" for the page that runs the call libraries). Nothing loads from the network
// unless a rule here admits it:
//
//   web::mediaPageUrl(key)            // quorel-app://media/call.html#<key>
//   web::admitsRequest(request, hosts) // the profile's request interceptor asks this
//   web::grants(origin, feature)       // the views' permission requests
//   web::admitsNavigation(url, main, page)
//
// Requests of the media page reach only its own scheme and the hosts the chat server named for
// the calls running in it (plain ws:// of a server on the local network too). Capture (camera,
// microphone, screen) is granted to the media page's own origin only; no other feature is
// granted to anyone. The views navigate only to their own page and open no windows.
//
// Outside pages (mini apps, the Apps page) share an account's profile while their views are
// open: they reach the web but no own page and no file, are granted nothing, and navigate by
// outsideNavigation().

#include <QHash>
#include <QLatin1StringView>
#include <QString>
#include <QUrl>

namespace quorel::web {

/// The scheme of the pages the application bundles.
inline constexpr QLatin1StringView kPageScheme{"quorel-app"};
/// The host of the media page under that scheme.
inline constexpr QLatin1StringView kMediaHost{"media"};

/// The media page; `key` (the page's bridge key) goes into the fragment.
QUrl mediaPageUrl(const QString& key = {});
/// "quorel-app://media".
QString mediaOrigin();
/// "scheme://host[:port]" of an address (lower case, the port only when given); empty for an
/// address without a host.
QString originOf(const QUrl& url);
/// True for one of the application's own pages.
bool isOwnPage(const QUrl& url);

/// The resource that serves an own page's file ("" for an address that names none): the media
/// page's files, and the web channel's script of Qt.
QString pageResource(const QUrl& url);
/// The content type of such a resource.
QByteArray pageMimeType(const QString& resource);

/// An address a call may connect to: ws, wss, http or https, with a host.
bool isCallAddress(const QUrl& url);
/// "host:port" of a call address, the port filled in from the scheme (80 for ws and http,
/// 443 for wss and https); empty for an address that is no call address.
QString hostKey(const QUrl& url);

/// What a page asks for, as the web view names it (its Feature enumeration's keys).
enum class Feature
{
  AudioCapture,
  VideoCapture,
  AudioVideoCapture,
  ScreenCapture,
  ScreenAudioCapture,
  Location,
  Notifications,
  PointerLock,
  Unknown,
};
/// The feature of a key of the view's enumeration ("MediaAudioCapture", "Geolocation", ...).
Feature featureNamed(QStringView key);
/// Capture of any kind to the media page's own origin; nothing else, to nobody.
bool grants(const QUrl& securityOrigin, Feature feature);

/// A request as the profile's interceptor sees it.
struct Request
{
  QUrl url{};
  /// The page that made it (the top frame's address), or the initiating origin when the
  /// engine gives no page.
  QUrl firstParty{};
  QUrl initiator{};
};

/// The hosts a profile's media page may reach ("host:port" with a count of the calls that
/// named them).
using AdmittedHosts = QHash<QString, int>;

/// Own pages reach their own scheme; the media page also the admitted hosts over ws, wss,
/// http and https. While the profile shows outside pages (`outsidePages`: mini apps, the Apps
/// page), a request of such a page, or one the view makes itself (no page, no initiator),
/// reaches http, https, ws and wss addresses with a host, and data and blob content; never
/// an own page or a file. Everything else is refused.
bool admitsRequest(const Request& request, const AdmittedHosts& hosts, bool outsidePages = false);

/// A view loads only its own page (`page`, compared without the fragment) into its main
/// frame; every other navigation is refused.
bool admitsNavigation(const QUrl& url, bool mainFrame, const QUrl& page);

/// What a view of outside pages does with a navigation.
enum class OutsideNavigation
{
  /// Loads in the view.
  Load,
  /// Handed to the window's link opener (mailto, tel, our own scheme); cancelled in the view.
  HandOver,
  /// Cancelled, opened nowhere (file, javascript, other handlers; any of them in a frame).
  Cancel,
};
/// http, https, about, data and blob load, as does a navigation without an address; in the
/// main frame, what text::isOpenableLink allows is handed over; everything else is cancelled.
OutsideNavigation outsideNavigation(const QUrl& url, bool mainFrame);

/// The one line logged for a console message of a page: its level and where it was written,
/// never the message (it may carry a token).
QString consoleLine(int level, const QUrl& source, int line);

/// The hosts admitted per profile, process-wide (profiles are shared by the windows of one
/// process). Keyed by the profile's storage name ("" for the off-the-record profile).
class Admissions
{
public:
  static Admissions& instance();

  void admit(const QString& profile, const QUrl& address);
  /// Undoes one admit of the same address.
  void release(const QString& profile, const QUrl& address);
  AdmittedHosts hostsOf(const QString& profile) const { return hosts_.value(profile); }

  /// A view of outside pages opens in the profile (counted), and goes.
  void openOutside(const QString& profile);
  void closeOutside(const QString& profile);
  bool showsOutside(const QString& profile) const { return outside_.value(profile) > 0; }

private:
  QHash<QString, AdmittedHosts> hosts_;
  QHash<QString, int> outside_;
};

} // namespace quorel::web
