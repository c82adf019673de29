#include "features/miniapps/qml/apps_tab_model.h"

#include "base/clock.h"
#include "chat/api/links_api.h"
#include "chat/api/users_api.h"
#include "chat/repository_provider.h"
#include "features/home/home_state.h"
#include "features/media/media_viewer.h"
#include "features/miniapps/apps_tab.h"
#include "features/miniapps/qml/mini_app_page_model.h"
#include "kit/qml/nav_object.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"
#include "shell/windows/mini_app_launch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace quorel {

AppsTabModel::AppsTabModel(QObject* parent)
    : ScreenModel(parent)
    , controller_(new MiniAppViewController(this))
{
  connect(controller_, &MiniAppViewController::received, this,
          qOverload<const QString&, const QJsonObject&>(&AppsTabModel::event));
  connect(controller_, &MiniAppViewController::canGoBackChanged, this, &AppsTabModel::changed);
}

AppsTabModel::~AppsTabModel() = default;

void AppsTabModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // The cover waits for the page at most this long from the tab's creation.
  cover_ = scope.read(clockProvider).createTimer();
  cover_->setSingleShot(true);
  connect(cover_.get(), &ClockTimer::timeout, this, &AppsTabModel::finishCover);
  if (!ready_)
    cover_->start(kCoverMs);
  // While the page has somewhere to go back to and the tab is in front, Back steps back in it.
  QPointer<AppsTabModel> self(this);
  scope.read(navObjectProvider).addBackGuard(this, [self] {
    if (!self || !self->inFront_ || !self->controller_->canGoBack())
      return false;
    self->controller_->goBack();
    return true;
  });
}

void AppsTabModel::setInFront(bool on)
{
  if (inFront_ == on)
    return;
  inFront_ = on;
  emit changed();
}

QString AppsTabModel::address(bool dark) const
{
  const QString* site = scope_.read(appsSiteProvider);
  const HomeMemory* memory = scope_.read(homeMemoryProvider);
  if (!site || !memory)
    return {};
  return appsUrl(*site, dark, memory->appsLocation);
}

int AppsTabModel::bottomInset(int inset) const
{
  return appsBottomInset(inset);
}

void AppsTabModel::finishCover()
{
  if (cover_)
    cover_->stop();
  if (ready_)
    return;
  ready_ = true;
  emit changed();
}

void AppsTabModel::event(const QString& type, const QJsonObject& data)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  if (type == u"web_app_ready") {
    finishCover();
  } else if (type == u"quorel_app_review") {
    QString handle = data.value(u"username"_s).toString();
    if (handle.startsWith(u'@'))
      handle.remove(0, 1);
    const QJsonValue name = data.value(u"name"_s);
    if (!handle.isEmpty())
      reviewFlow(handle, name.isString() ? name.toString() : QString());
  } else if (type == u"quorel_open_gallery") {
    galleryFlow(data);
  } else if (type == u"quorel_apps_location") {
    const QJsonValue path = data.value(u"path"_s);
    // Kept as the page said it; appsUrl decides whether it is a place to open.
    if (path.isString() && path.toString().startsWith(u"/apps"))
      scope->read(homeMemoryProvider).appsLocation = path.toString();
  } else if (type == u"web_app_open_tg_link") {
    const QJsonValue full = data.value(u"path_full"_s);
    if (!full.isString())
      return;
    if (const std::optional<AppShare> shared = appShare(full.toString())) {
      share(shared->url, shared->text);
    } else if (const std::optional<QString> route = appLinkRoute(full.toString())) {
      openFlow(*route);
    }
  } else if (type == u"web_app_open_link") {
    const QJsonValue link = data.value(u"url"_s);
    if (!link.isString())
      return;
    const QUrl url(link.toString(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == u"https" || scheme == u"http"))
      scope->read(miniAppAsksProvider).openInBrowser(url);
  }
}

QCoro::Task<> AppsTabModel::reviewFlow(QString handle, QString name)
{
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  QPointer<AppsTabModel> self(this);
  auto showing = showAppReviews(*scope, QPointer<QObject>(this), handle, name);
  const bool shown = co_await showing;
  // The page shows the reviews as they are now.
  if (shown && self)
    self->controller_->reload();
}

QCoro::Task<> AppsTabModel::galleryFlow(QJsonObject data)
{
  Scope* scope = scope_.get();
  const QString* site = scope_.read(appsSiteProvider);
  if (!scope || !site)
    co_return;
  // The page's origin: that of its light address (the theme changes the query only).
  const std::optional<AppGallery> gallery =
      appGallery(data, appOriginOf(appsUrl(*site, false, std::nullopt)));
  if (!gallery)
    co_return;
  QList<MediaItem> items = appGalleryItems(*gallery);
  const MediaItem shown = items.at(gallery->index);
  auto viewing =
      openMediaViewer(*scope, QPointer<QObject>(this), shown, {.gallery = std::move(items)});
  co_await viewing;
}

void AppsTabModel::share(const QUrl& url, const QString& text)
{
  Q_UNUSED(text)
  // The desktop has no share sheet: the address goes to the clipboard.
  Scope* scope = scope_.get();
  const S* s = language();
  if (!scope || !s)
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(url.toString(QUrl::FullyEncoded));
  scope->read(toastsProvider).show(s->t(u"Link copied"_s, u"لینک کپی شد"_s));
}

void AppsTabModel::go(const QString& location)
{
  if (Scope* scope = scope_.get())
    appGo(*scope, location);
}

QCoro::Task<> AppsTabModel::openFlow(QString route)
{
  Scope* scope = scope_.get();
  if (!scope)
    co_return;
  QPointer<ChatRepository> repo = scope->read(repositoryProvider).get();
  const qsizetype mark = route.indexOf(u'?');
  const QString handle = route.mid(2, mark < 0 ? -1 : mark - 2);
  // The route's query is form-encoded ("+" is a space).
  const QUrlQuery query(mark < 0 ? QString() : route.mid(mark + 1).replace(u'+', u"%20"_s));
  const QString start = query.queryItemValue(u"start"_s, QUrl::FullyDecoded).trimmed();
  const bool hasApp = query.hasQueryItem(u"startapp"_s);
  const QString startApp = query.queryItemValue(u"startapp"_s, QUrl::FullyDecoded);
  // Without a start the router resolves the handle itself, as it does while another link is on
  // its way.
  if (!repo || opening_ || (start.isEmpty() && !hasApp)) {
    go(route);
    co_return;
  }
  QPointer<AppsTabModel> self(this);
  opening_ = true;
  emit changed();
  // Every way out clears the flag while the tab is there; the router takes what went wrong.
  bool opened = false;
  try {
    auto resolving = LinksApi(repo->api()).resolve(handle, repo.data());
    const ResolvedName found = co_await resolving;
    if (self && repo && found.kind == ResolvedName::Kind::User &&
        found.record.value(u"is_bot"_s) == QJsonValue(true)) {
      const qint64 bot = found.id();
      auto direct = repo->openDirect(bot);
      const qint64 roomId = co_await direct;
      QString mainApp;
      if (!hasApp) {
        if (!repo)
          throw ApiError::cancelled();
        auto sending = repo->send(roomId, u"/start "_s + start, QString());
        co_await sending;
      } else {
        if (!repo)
          throw ApiError::cancelled();
        auto reading = UsersApi(repo->api()).user(bot, repo.data());
        const UserRecord user = co_await reading;
        mainApp = user.record.value(u"bot_info"_s).toObject().value(u"main_app"_s).toString();
      }
      if (!self)
        co_return;
      opened = true;
      self->opening_ = false;
      emit self->changed();
      Scope* window = self->scope_.get();
      if (!window)
        co_return;
      // The chats tab. While the address still names the Apps tab the home screen would set
      // the tab back after its next build: the tab is set again once the address has moved.
      const QString roomPath = u"/rooms/"_s + QString::number(roomId);
      window->read(tabProvider).set(0);
      Router& router = window->read(routerProvider);
      if (router.location() != roomPath) {
        QPointer<Scope> live(window);
        connect(
            &router, &Router::locationChanged, window,
            [live](const QString&) {
              if (live)
                live->read(tabProvider).set(0);
            },
            Qt::SingleShotConnection);
      }
      if (!mainApp.isEmpty())
        openMiniApp(*window, {.botId = bot,
                              .url = mainApp,
                              .botName = QString(),
                              .roomId = roomId,
                              .from = MiniAppFrom::link,
                              .startParam = startApp,
                              .buttonText = QString()});
      appGo(*window, roomPath);
    }
  } catch (const std::exception&) {
  }
  if (!self || opened)
    co_return;
  self->opening_ = false;
  emit self->changed();
  self->go(route);
}

} // namespace quorel
