#pragma once

// A view model's hold on its window's scope.
//
// QML reads a view model's properties while it builds it, before the model has found its
// scope (componentComplete), and a model may outlive the scope: a window's scope is disposed
// while its items still run their last bindings, and a reply may land after both. Every use of
// the scope therefore goes through `get()`, which is null before `attach` and again from the
// moment the scope starts disposing. Members of the scope are read through it each time rather
// than kept as raw pointers.
//
//   ScopeLink scope_;
//   void InviteModel::attach(Scope& scope) { scope_.attach(scope); ... }
//   QString InviteModel::avatarUrl() const
//   {
//     const SessionNotifier* session = scope_.read(sessionProvider);   // null without a scope
//     return session && session->session() ? session->session()->absolute(path) : QString();
//   }

#include "base/scope.h"

#include <QPointer>

namespace quorel {

class ScopeLink
{
public:
  void attach(Scope& scope) { scope_ = &scope; }

  /// The scope while it is there and not disposing; null before `attach` and afterwards.
  Scope* get() const
  {
    Scope* scope = scope_.data();
    return scope && scope->isLive() ? scope : nullptr;
  }
  explicit operator bool() const { return get() != nullptr; }

  /// The member of `provider` (created on first read), or null without a scope.
  template <class T> T* read(const Provider<T>& provider) const
  {
    Scope* scope = get();
    return scope ? &scope->read(provider) : nullptr;
  }

private:
  QPointer<Scope> scope_;
};

} // namespace quorel
