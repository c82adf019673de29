#include "base/screen_model.h"

#include "base/qml_scope.h"
#include "l10n/language.h"
#include "net/api_error_text.h"

#include <QQmlEngine>

namespace quorel {

ScreenModel::ScreenModel(QObject* parent)
    : QObject(parent)
{}

ScreenModel::~ScreenModel() = default;

void ScreenModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void ScreenModel::attach(Scope& scope)
{
  scope_.attach(scope);
  // The error is said in the window's language, which may change while it shows.
  connect(&scope.read(languageProvider), &Language::changed, this, &ScreenModel::changed);
}

QString ScreenModel::error() const
{
  const S* s = language();
  if (!failed_ || !s)
    return {};
  return failure_ ? errorFor(*failure_, *s) : otherErrorText(*s);
}

QString ScreenModel::errorFor(const ApiError& error, const S& s) const
{
  return errorText(error, s);
}

QString ScreenModel::otherErrorText(const S& s) const
{
  return somethingWentWrong(s);
}

const S* ScreenModel::language() const
{
  const Language* language = scope_.read(languageProvider);
  return language ? &language->s() : nullptr;
}

void ScreenModel::supersede()
{
  for (quint64& generation : generations_)
    ++generation;
  const bool was = busy() || failed_;
  busyLane_ = -1;
  failed_ = false;
  failure_.reset();
  if (was)
    emit changed();
}

void ScreenModel::supersede(int lane)
{
  ++generations_[lane];
  if (busyLane_ != lane)
    return;
  busyLane_ = -1;
  emit changed();
}

void ScreenModel::fail(const std::exception& error)
{
  failed_ = true;
  if (const auto* api = dynamic_cast<const ApiError*>(&error))
    failure_ = *api;
  else
    failure_.reset();
  emit changed();
}

quint64 ScreenModel::begin(int lane, bool busy)
{
  const quint64 generation = ++generations_[lane];
  if (busy)
    busyLane_ = lane;
  else if (busyLane_ == lane)
    busyLane_ = -1; // the busy call of this lane is replaced
  failed_ = false;
  failure_.reset();
  emit changed();
  return generation;
}

bool ScreenModel::isCurrent(int lane, quint64 generation) const
{
  return generation == generations_.value(lane) && scope_;
}

void ScreenModel::end(int lane)
{
  if (busyLane_ == lane)
    busyLane_ = -1;
}

ScreenModel::Call ScreenModel::currentCall(int lane) const
{
  Call call;
  call.model_ = this;
  call.lane_ = lane;
  call.generation_ = generations_.value(lane);
  return call;
}

} // namespace quorel
