/*
 * Mirrors the online flag of one person's row in the local store. A new scope or a changed id
 * leads to follow(), which drops the old subscription and row before it watches the new one;
 * without a scope, or with id 0, the person shows as offline.
 */
#include "features/members/qml/member_online.h"

#include "base/qml_scope.h"
#include "chat/chat_providers.h"

#include <QQmlEngine>

namespace quorel {

MemberOnline::MemberOnline(QObject* parent)
    : QObject(parent)
{}

MemberOnline::~MemberOnline() = default;

void MemberOnline::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void MemberOnline::attach(Scope& scope)
{
  scope_.attach(scope);
  follow();
}

void MemberOnline::setUserIdValue(double v)
{
  const qint64 id = qint64(v);
  if (id == userId_)
    return;
  userId_ = id;
  emit userIdChanged();
  follow();
}

void MemberOnline::follow()
{
  subscription_.reset();
  row_.reset();
  Scope* scope = scope_.get();
  if (!scope || userId_ == 0) {
    setOnline(false);
    return;
  }
  row_ = scope->read(userProvider, userId_);
  // Reset before subscribing, so the previous person's state doesn't linger until the new row
  // reports.
  setOnline(false);
  if (db::Watch<std::optional<db::User>>* w = row_->watch()) {
    subscription_ = std::make_unique<QObject>();
    w->subscribe(subscription_.get(),
                 [this](const std::optional<db::User>& user) { setOnline(user && user->online); });
  }
}

void MemberOnline::setOnline(bool online)
{
  if (online == online_)
    return;
  online_ = online;
  emit onlineChanged();
}

} // namespace quorel
