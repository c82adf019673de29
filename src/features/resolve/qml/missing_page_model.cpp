#include "features/resolve/qml/missing_page_model.h"

#include "chat/api/links_api.h"
#include "chat/repository_provider.h"
#include "kit/router.h"
#include "net/api_error.h"
#include "net/http_types.h"
#include "shell/app_router.h"

#include <QCoro/QCoroTimer>
#include <QPointer>

#include <chrono>

using namespace Qt::StringLiterals;

namespace quorel {

MissingPageModel::MissingPageModel(QObject* parent)
    : ScreenModel(parent)
{}

void MissingPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  ask();
}

void MissingPageModel::setName(const QString& name)
{
  if (name_ == name)
    return;
  name_ = name;
  emit changed();
  ask();
}

void MissingPageModel::retry()
{
  ask();
}

void MissingPageModel::close()
{
  if (Scope* scope = scope_.get())
    appBack(*scope);
}

void MissingPageModel::ask()
{
  if (!scope_ || name_.isEmpty())
    return;
  // A new name replaces the question about the old one; the page spins until the answer.
  run(
      [window = scope_, name = name_, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        // Asked right after the page is built, not from inside its making.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
        if (!owner)
          co_return; // the page went meanwhile
        AccountRepository* holder = window.read(repositoryProvider);
        LinksApi* links = window.read(linksApiProvider);
        if (!holder || !holder->get() || !links)
          throw ApiError::connection(u"signed out"_s);
        // A page that goes (the home screen rebuilt its side) takes its question with it.
        co_await links->publicPage(name, owner);
      },
      [this] {
        // The reply taught the public ids what the name is: the same address now has its
        // page, which replaces this one (it spins until then).
        if (AppRouter* router = scope_.read(appRouterProvider))
          router->refresh();
        emit answered();
      },
      {.keepBusy = true, .failed = [this](const std::exception& e) {
         // Anything else (the repository went away under the request) may pass: Retry.
         const auto* api = dynamic_cast<const ApiError*>(&e);
         notFound_ = api && api->kind() == ApiError::Kind::BadResponse && api->status() == 404;
         emit answered();
       }});
}

} // namespace quorel
