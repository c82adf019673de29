/*
 * Gives QML the topics and interests by reading the scope's providers anew at each call, so
 * nothing is cached here and the change signals only pass on what the providers announce. The
 * scope is held weakly; once it is gone or no longer live, reads that need it give empty values
 * and writes do nothing. Both ways of saving end in the same coroutine.
 */
#include "features/explore/qml/topics_object.h"

#include "base/qml_scope.h"
#include "features/explore/interests.h"
#include "features/explore/topics.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

TopicsObject::TopicsObject(Scope& scope, QObject* parent)
    : QObject(parent)
    , scope_(&scope)
{
  connect(&scope.read(interestsProvider), &Interests::changed, this,
          &TopicsObject::interestsChanged);
  connect(&scope.read(interestsAskedProvider), &InterestsAsked::changed, this,
          &TopicsObject::askedChanged);
}

TopicsObject* TopicsObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new TopicsObject(scopeOf(engine), engine);
}

QStringList TopicsObject::interests() const
{
  return scope_ && scope_->isLive() ? scope_->read(interestsProvider).value() : QStringList();
}

bool TopicsObject::asked() const
{
  return scope_ && scope_->isLive() && scope_->read(interestsAskedProvider).value();
}

QStringList TopicsObject::topicKeys() const
{
  // Qualified, since the bare name would find this method and recurse.
  return quorel::topicKeys();
}

QString TopicsObject::topicLabel(const QString& key) const
{
  if (!scope_ || !scope_->isLive())
    return {};
  return quorel::topicLabel(scope_->read(languageProvider).s(), key);
}

// An unknown `current` leaves each radio unchecked; an empty one checks "No topic".
QVariantList TopicsObject::pickOptions(const QString& current) const
{
  if (!scope_ || !scope_->isLive())
    return {};
  const S& s = scope_->read(languageProvider).s();
  QVariantList options;
  const auto option = [&](const QString& key, const QString& label) {
    options.append(QVariantMap{
        {u"label"_s, label},
        {u"icon"_s, key == current ? u"radio_button_checked"_s : u"radio_button_unchecked"_s},
        {u"id"_s, key}});
  };
  option(QString(), s.t(u"No topic"_s, u"بدون موضوع"_s));
  for (const QString& key : quorel::topicKeys())
    option(key, quorel::topicLabel(s, key));
  return options;
}

void TopicsObject::answerCard(const QVariant& keys)
{
  if (!scope_ || !scope_->isLive())
    return;
  // Marked before the save, so the question counts as asked even if saving fails. An empty list is
  // still a list and is stored.
  scope_->read(interestsAskedProvider).done();
  if (keys.isValid() && !keys.isNull())
    store(keys.toStringList());
}

void TopicsObject::save(const QStringList& keys)
{
  store(keys);
}

QCoro::Task<> TopicsObject::store(QStringList keys)
{
  if (!scope_ || !scope_->isLive())
    co_return;
  // The await can outlast this object and the scope, so locals in the coroutine frame are checked
  // afterwards instead of members.
  QPointer<TopicsObject> self(this);
  QPointer<Scope> scope = scope_;
  try {
    co_await scope->read(interestsProvider).set(std::move(keys));
  } catch (const ApiError& e) {
    if (!e.isCancelled() && self && scope && scope->isLive())
      scope->read(toastsProvider)
          .show(scope->read(languageProvider).s().t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
  }
  if (self)
    emit self->saved();
}

} // namespace quorel
