#include "features/resolve/qml/missing_page_model.h"

#include "base/qml_scope.h"
#include "chat/api/links_api.h"
#include "chat/repository_provider.h"
#include "kit/router.h"
#include "net/api_error.h"
#include "net/http_types.h"
#include "shell/app_router.h"

#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace quorel {

MissingPageModel::MissingPageModel(QObject* parent)
    : QObject(parent)
{}

void MissingPageModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void MissingPageModel::attach(Scope& scope)
{
  scope_.attach(scope);
  schedule();
}

void MissingPageModel::setName(const QString& name)
{
  if (name_ == name)
    return;
  name_ = name;
  ++generation_;
  emit changed();
  schedule();
}

void MissingPageModel::retry()
{
  schedule();
}

void MissingPageModel::close()
{
  if (Scope* scope = scope_.get())
    appBack(*scope);
}

void MissingPageModel::schedule()
{
  if (!scope_ || scheduled_ || name_.isEmpty())
    return;
  scheduled_ = true;
  busy_ = true;
  emit changed();
  QTimer::singleShot(0, this, [this] {
    scheduled_ = false;
    ask(name_, generation_);
  });
}

QCoro::Task<> MissingPageModel::ask(QString name, quint64 generation)
{
  QPointer<MissingPageModel> self(this);
  bool notFound = false;
  try {
    ChatRepository* repo = nullptr;
    if (AccountRepository* holder = scope_.read(repositoryProvider))
      repo = holder->get();
    LinksApi* links = scope_.read(linksApiProvider);
    if (!repo || !links)
      throw ApiError::connection(u"signed out"_s);
    // A page that goes (the home screen rebuilt its side) takes its question with it.
    auto asking = links->publicPage(name, this);
    co_await asking;
    if (self && generation == generation_) {
      // The reply taught the public ids what the name is: the same address now has its page.
      if (AppRouter* router = scope_.read(appRouterProvider))
        router->refresh();
      emit answered();
    }
    co_return;
  } catch (const ApiError& e) {
    if (e.isCancelled())
      co_return;
    notFound = e.kind() == ApiError::Kind::BadResponse && e.status() == 404;
  } catch (const std::exception&) {
    // The repository went away under the request: a failure like any other.
  }
  if (!self || generation != generation_)
    co_return;
  notFound_ = notFound;
  busy_ = false;
  emit changed();
  emit answered();
}

} // namespace quorel
