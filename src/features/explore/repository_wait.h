#pragma once

// What a profile page does when it is made while the session is being replaced: it has no
// repository yet, waits for the next one and then loads again.
//
//   // attach(), once:
//   wait_.watch(scope, this, [this] { load(); });
//   // load():
//   ChatRepository* repo = wait_.repository(scope_.get(), roomId_ > 0);
//   if (!repo) return;            // a wanted load waits for the next repository
//
// The next repository comes with the account slot's change when another screen builds it
// first, else after the old one was disposed, when the page reads it itself; the retry runs on
// the next turn, never while the scope disposes the old one.

#include <QObject>
#include <QPointer>

#include <functional>

namespace quorel {

class ChatRepository;
class Scope;

class RepositoryWait
{
public:
  /// Watches the scope's account slot and repository for `context`'s lifetime; `retry` runs
  /// once the repository is there again after a load found none.
  void watch(Scope& scope, QObject* context, std::function<void()> retry);
  /// The scope's repository, or null; a null one with `wanted` makes the next one retry.
  ChatRepository* repository(Scope* scope, bool wanted);

  /// The scope's repository, or null (no scope, signed out, being replaced).
  static ChatRepository* current(Scope* scope);

private:
  void changed();

  QPointer<QObject> context_;
  QPointer<Scope> scope_;
  std::function<void()> retry_;
  bool awaiting_ = false;
  bool scheduled_ = false;
};

} // namespace quorel
