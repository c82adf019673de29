#pragma once

#include "base/scope.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace quorel {

/// What a choice or a tap set going reads before each step that follows an answer: the work
/// goes on while the window lives and, when an item asked, while that item is still there.
struct Asker
{
  QPointer<Scope> scope;
  QPointer<QObject> context;
  bool hadContext = false;

  Asker(Scope& s, QPointer<QObject> c)
      : scope(&s)
      , context(c)
      , hadContext(!c.isNull())
  {}
  bool live() const { return scope && scope->isLive() && (!hadContext || context); }
  const S& s() const { return scope->read(languageProvider).s(); }
  void toast(const QString& message) const
  {
    if (live())
      scope->read(toastsProvider).show(message);
  }
};

} // namespace quorel
