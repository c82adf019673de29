/*
 * Turns what the Apps page hands over (paths, share links, gallery data) into checked values, and
 * opens a bot's reviews. The link and gallery functions are pure: they return nothing for input
 * that breaks a rule, so callers need no checks of their own on the form. appOriginOf gives the
 * form of origin appGallery compares with, and appGalleryItems expects a gallery that passed
 * there. showAppReviews works in steps: it resolves the handle, makes sure it is a bot, builds the
 * title and path, then waits on the sheet from businessReviewsProvider, which can be overridden.
 */
#include "features/miniapps/apps_tab.h"

#include "account/server_address.h"
#include "base/app_info.h"
#include "chat/api/links_api.h"
#include "chat/repository_provider.h"
#include "features/resolve/deep_links.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "net/api_error.h"
#include "net/pids/pids.h"
#include "text/ecma_regex.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A short link's query as web forms write it ("+" is a space).
QUrlQuery appsTabFormQuery(QString raw)
{
  // Must happen before parsing, as QUrlQuery leaves a plus sign alone. A real plus arrives as %2B
  // and is not touched: "a+b%2Bc" decodes to "a b+c".
  raw.replace(u'+', u"%20"_s);
  return QUrlQuery(raw);
}

bool appsTabWebScheme(const QUrl& url)
{
  const QString scheme = url.scheme().toLower();
  return scheme == u"https" || scheme == u"http";
}

/// A JSON value as text: texts as they are, numbers and the rest in their JSON form.
QString appsTabTextOf(const QJsonValue& value)
{
  switch (value.type()) {
  case QJsonValue::String:
    return value.toString();
  case QJsonValue::Double: {
    const double d = value.toDouble();
    // Whole numbers below 2^53 print without exponent or fraction, so 3.0 gives "3" and 12000000
    // stays in full. The finite and size checks come before the cast, which is undefined for
    // values outside qint64.
    if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9.0e15)
      return QString::number(qint64(d));
    return QString::number(d);
  }
  case QJsonValue::Bool:
    return value.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Null:
  case QJsonValue::Undefined:
    return u"null"_s;
  case QJsonValue::Array:
    return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
  case QJsonValue::Object:
    return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
  }
  return {};
}

} // namespace

QString appsUrl(const QString& site, bool dark, const std::optional<QString>& page)
{
  // The group after "/apps" demands a slash, a question mark or the end, so "/apps?x=1" passes and
  // "/appstore" does not. A page that fails is replaced by plain "/apps", not refused.
  static const QRegularExpression kAppsPage = text::ecmaRegex(uR"(^/apps(?:[/?]|$))");
  QString path = u"/apps"_s;
  if (page && kAppsPage.match(*page).hasMatch() && !page->contains(u"//"_s))
    path = *page;
  return site + path + (path.contains(u'?') ? u"&"_s : u"?"_s) + u"inapp=1&theme="_s +
         (dark ? u"dark"_s : u"light"_s);
}

std::optional<QString> appLinkRoute(const QString& path)
{
  // One letter and 2 to 31 more characters make a handle of 3 to 32: "/abc" matches, "/ab" and
  // "/1abc" don't. A further slash fails as well, so deeper paths are no short links.
  static const QRegularExpression kShortLink =
      text::ecmaRegex(uR"(^/([A-Za-z][A-Za-z0-9_]{2,31})(\?.*)?$)");
  const QRegularExpressionMatch match = kShortLink.match(path);
  if (!match.hasMatch())
    return std::nullopt;
  const QUrlQuery query = appsTabFormQuery(match.captured(2).mid(1));
  QUrlQuery kept;
  // The fixed list sets the order of the result, whatever the order in the link. hasQueryItem is
  // asked first because an empty value and a missing key read the same.
  for (const QString& key : {u"start"_s, u"startapp"_s, u"startattach"_s}) {
    if (query.hasQueryItem(key))
      kept.addQueryItem(key, query.queryItemValue(key, QUrl::FullyDecoded));
  }
  return handlePath(match.captured(1), QString(), kept);
}

std::optional<AppShare> appShare(const QString& link)
{
  const QUrl url(link);
  if (!url.isValid() || url.path() != u"/share/url")
    return std::nullopt;
  // The query is split while still encoded and its values are decoded afterwards. Decoded first, a
  // %26 inside the shared address would become "&" and cut it short.
  const QUrlQuery query = appsTabFormQuery(url.query(QUrl::FullyEncoded));
  if (!query.hasQueryItem(u"url"_s))
    return std::nullopt;
  // Strict mode rejects a malformed address, where the default mode would try to repair it.
  const QUrl target(query.queryItemValue(u"url"_s, QUrl::FullyDecoded), QUrl::StrictMode);
  if (!target.isValid() || !appsTabWebScheme(target) || target.host().isEmpty())
    return std::nullopt;
  return AppShare{.text = query.queryItemValue(u"text"_s, QUrl::FullyDecoded), .url = target};
}

QString appOriginOf(const QString& address)
{
  const QUrl url(address);
  if (!url.isValid() || url.host().isEmpty())
    return {};
  // An explicit port stays in the result even when it is the scheme's default, so origins compare
  // equal only if both write it or both leave it out.
  return url
      .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
      .toString(QUrl::FullyEncoded);
}

std::optional<AppGallery> appGallery(const QJsonObject& data, const QString& origin)
{
  const QJsonValue urls = data.value(u"urls"_s);
  // An empty origin is refused here because appOriginOf also answers empty for an address without
  // a host, and the two would match below.
  if (!urls.isArray() || urls.toArray().isEmpty() || origin.isEmpty())
    return std::nullopt;
  const QJsonArray items = urls.toArray();
  AppGallery gallery;
  // Only the first kAppGalleryMax entries are looked at: a bad one among them refuses the gallery,
  // while entries past the limit have no effect.
  for (qsizetype i = 0; i < items.size() && i < kAppGalleryMax; ++i) {
    const QUrl url(appsTabTextOf(items.at(i)), QUrl::StrictMode);
    if (!url.isValid() || !appsTabWebScheme(url) || appOriginOf(url.toString()) != origin)
      return std::nullopt;
    gallery.urls.append(url.toString(QUrl::FullyEncoded));
  }
  const QJsonValue index = data.value(u"index"_s);
  const double at =
      index.isDouble() && std::isfinite(index.toDouble()) ? std::trunc(index.toDouble()) : 0.0;
  // Clamped as a double, before the cast, so a huge number can't overflow int. At least one
  // address is present here, so the upper bound is never negative. With three pictures, 2.9 gives
  // 2, -1 gives 0 and 99 gives 2.
  gallery.index = int(std::clamp(at, 0.0, double(gallery.urls.size() - 1)));
  const QJsonValue title = data.value(u"title"_s);
  // Handled before the conversion, which would turn a missing or null title into the text "null".
  gallery.title = title.isUndefined() || title.isNull() ? QString() : appsTabTextOf(title);
  return gallery;
}

QList<MediaItem> appGalleryItems(const AppGallery& gallery)
{
  QList<MediaItem> items;
  const QString name = gallery.title.isEmpty() ? u"app"_s : gallery.title;
  for (qsizetype i = 0; i < gallery.urls.size(); ++i) {
    const QString& url = gallery.urls.at(i);
    // The id counts from 0 and the name from 1. The address goes into the id last, so percent
    // sequences in it are not taken for placeholders.
    items.append(MediaItem{.attachment = {{u"id"_s, u"app-shot-%1-%2"_s.arg(i).arg(url)},
                                          {u"mime"_s, u"image/png"_s},
                                          {u"name"_s, u"%1 %2.png"_s.arg(name).arg(i + 1)}},
                           .url = url,
                           .roomId = 0,
                           .authorName = gallery.title});
  }
  return items;
}

int appsBottomInset(int inset)
{
  // The result jumps at the limit: 0 gives 88, 63 gives 151, but 64 stays 64.
  return inset >= 64 ? inset : inset + 88;
}

QString defaultAppsSite(const QString& configuredServer)
{
  if (configuredServer.startsWith(u':'))
    return defaultServerFrom(configuredServer);
  return siteLink(QString());
}

const Provider<QString> appsSiteProvider{
    [](Scope&) { return std::make_unique<QString>(defaultAppsSite(configuredDefaultServer())); },
    "appsSite"};

BusinessReviews::BusinessReviews(Scope& scope)
    : scope_(scope)
{}

QCoro::Task<> BusinessReviews::showBusinessReviews(BusinessReviewsRequest request)
{
  // The stand-in sheet: the title and "coming soon", until the business feature's own sheet.
  QPointer<NavRoute> route =
      scope_.read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Sheet,
                               QUrl(u"qrc:/Quorel/Features/MiniApps/ReviewsStandIn.qml"_s),
                               {{u"title"_s, request.title}}));
  // No route means nothing was shown, so there is no answer to wait for and the task completes at
  // once.
  if (!route)
    co_return;
  route->setName(u"businessReviews"_s);
  co_await routeAnswer(route);
}

const Provider<BusinessReviews> businessReviewsProvider{
    [](Scope& scope) { return std::make_unique<BusinessReviews>(scope); }, "businessReviews"};

QCoro::Task<bool> showAppReviews(Scope& scope, QPointer<QObject> caller, QString handle,
                                 QString name)
{
  QPointer<ChatRepository> repo = scope.read(repositoryProvider).get();
  if (!repo)
    co_return false;
  // The window's scope outlives every screen of it; `caller` says whether the asker is still
  // there.
  Scope* window = &scope;
  std::optional<ResolvedName> found;
  try {
    auto resolving = LinksApi(repo->api()).resolve(handle, repo.data());
    found = co_await resolving;
  } catch (const std::exception&) {
    co_return false;
  }
  // Checked again because the caller or the repository may have gone during the request. found has
  // a value here, as a failed resolve has already returned.
  if (!caller || !repo || found->kind != ResolvedName::Kind::User)
    co_return false;
  const QJsonObject& user = found->record;
  // Only the JSON value true counts; a missing field, 1 or "true" means not a bot.
  if (user.value(u"is_bot"_s) != QJsonValue(true))
    co_return false;
  const qint64 id = found->id();
  QString title = name.trimmed();
  if (title.isEmpty())
    title = user.value(u"display_name"_s).toString();
  if (title.isEmpty())
    title = handle;
  const std::optional<QString> pid = window->read(pidsProvider).userPid(id);
  // The public id is preferred; without one, or with an empty one, user 42 gives
  // "/bots/42/reviews".
  const QString base =
      u"/bots/"_s + (pid && !pid->isEmpty() ? *pid : QString::number(id)) + u"/reviews"_s;
  auto showing = window->read(businessReviewsProvider)
                     .showBusinessReviews(
                         {.roomId = 0, .title = title, .composeOnLoad = true, .basePath = base});
  co_await showing;
  co_return true;
}

} // namespace quorel
