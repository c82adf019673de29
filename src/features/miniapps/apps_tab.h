#pragma once

// The Apps tab's rules: the address of the service's Apps page, what its links, shares and
// galleries may open, the bottom inset it leaves free, and a bot's reviews sheet.
//
//   appsUrl(u"https://quorel.app"_s, true, u"/apps/games?sort=new"_s)
//       // "https://quorel.app/apps/games?sort=new&inapp=1&theme=dark"
//   appLinkRoute(u"/shopbot?x=1&start=abc"_s)          // "/@shopbot?start=abc"
//   appShare(u"/share/url?url=https%3A%2F%2Fa.example&text=Hi"_s)   // {"Hi", https://a.example}
//   appGallery(data, u"https://quorel.app"_s)          // index, title, at most 20 addresses
//   co_await showAppReviews(scope, caller, u"shopbot"_s, u"Shop"_s);   // true: shown, closed
//
// The site's address is the window's `appsSiteProvider` (the public site unless the build
// talks to a loopback server, or a test says otherwise).

#include "base/scope.h"
#include "features/media/media_item.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

namespace quorel {

/// The address of the Apps page within the site, "/apps" followed by `page`'s rest when `page`
/// is one (starts with "/apps" then "/", "?" or its end, and holds no "//"), then the view's
/// own query: "inapp=1&theme=dark" or "…light".
QString appsUrl(const QString& site, bool dark, const std::optional<QString>& page);

/// The router's address of a short link of the page ("/<handle>[?query]"): "/@<handle>" with
/// only start, startapp and startattach kept, in that order (empty values too); none for
/// anything that is not a short link.
std::optional<QString> appLinkRoute(const QString& path);

struct AppShare
{
  QString text;
  QUrl url;
  bool operator==(const AppShare&) const = default;
};

/// A share link of the page ("/share/url?url=<http(s) address>[&text=…]"); none otherwise.
std::optional<AppShare> appShare(const QString& link);

struct AppGallery
{
  int index = 0;
  QString title;
  QStringList urls;
  bool operator==(const AppGallery&) const = default;
};

/// The most pictures a gallery of the page shows.
inline constexpr int kAppGalleryMax = 20;

/// The page's gallery (`urls`, `index`, `title`): the first 20 addresses, each http(s) on
/// exactly `origin` (scheme, host and port) or the whole gallery is refused; the index clamped.
std::optional<AppGallery> appGallery(const QJsonObject& data, const QString& origin);

/// "scheme://host[:port]" of `address`; empty when it has no host.
QString appOriginOf(const QString& address);

/// The media viewer's items of a gallery: "app-shot-<i>-<address>", image/png, named by the
/// title (or "app"), i + 1 and ".png", with the title as author, in no room.
QList<MediaItem> appGalleryItems(const AppGallery& gallery);

/// The space the tab leaves free under the page: the given inset when it is at least 64 (a
/// bar of the system's), else the inset and 88 for the home screen's floating bar.
int appsBottomInset(int inset);

/// The web site the Apps page comes from: the public site (siteLink), or the build's loopback
/// server when it was configured with a port only (the demo's).
QString defaultAppsSite(const QString& configuredServer);

/// The window's Apps site ("scheme://host[:port]", no trailing "/"). Tests override it.
extern const Provider<QString> appsSiteProvider;

/// What the reviews sheet of a business or a bot is opened with.
struct BusinessReviewsRequest
{
  qint64 roomId = 0;
  QString title;
  /// The review composer opens as soon as the reviews have loaded.
  bool composeOnLoad = false;
  /// "/bots/<id>/reviews" and the like: where the reviews live on the server.
  QString basePath;
  bool operator==(const BusinessReviewsRequest&) const = default;
};

/// The reviews sheet. The business feature brings the real sheet; until then the sheet is a
/// marked stand-in with the title and "coming soon". Tests put a recording one in its place.
class BusinessReviews
{
public:
  explicit BusinessReviews(Scope& scope);
  virtual ~BusinessReviews() = default;

  /// Shows the sheet; completes when it closed (at once when none could be shown).
  virtual QCoro::Task<> showBusinessReviews(BusinessReviewsRequest request);

protected:
  Scope& scope_;
};

extern const Provider<BusinessReviews> businessReviewsProvider;

/// A bot's reviews: resolves `handle`; for a bot (and while `caller` lives), the reviews sheet
/// under `name` (trimmed, else the bot's display name, else the handle) with the composer on
/// load, at "/bots/<public id or id>/reviews"; true once it closed. Signed out, not a bot, or
/// any failure: false and nothing shown.
QCoro::Task<bool> showAppReviews(Scope& scope, QPointer<QObject> caller, QString handle,
                                 QString name);

} // namespace quorel
