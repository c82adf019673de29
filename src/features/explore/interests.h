#pragma once

// The user's interests: the explore topics For you favours, kept by the server per account.
//
//   Interests& interests = scope.read(interestsProvider);
//   interests.value();                        // the keys in the server's order; [] until known
//   co_await interests.set({"music", "art"}); // throws ApiError; the feeds load again
//   InterestsAsked& asked = scope.read(interestsAskedProvider);
//   if (!asked.value()) ... asked.done();     // the card "What are you into?" shows once
//
// Interests follows the window's session: each account (a sign-in, another account, a
// sign-out) starts again from the empty list and, signed in, asks GET /explore/interests once.
// A failed request leaves the value as it was; a reply that lands after the account changed is
// dropped, so one account's topics never show for another. set() sends PUT /explore/interests,
// takes the reply's topics and fires exploreChanged; signed out it does nothing. A failure
// reaches the caller and keeps the list.
//
// InterestsAsked is one flag for the installation (the preference "explore_topics_asked",
// false when missing): once the user answered or declined the card it stays true.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorel {

class ExploreApi;
class ExploreChanges;
class SessionNotifier;
struct SharedPrefs;

class Interests : public QObject
{
  Q_OBJECT
public:
  /// The window's explore API, asked for at each request (none while the window closes).
  using Api = std::function<ExploreApi*()>;

  Interests(SessionNotifier& session, Api api, ExploreChanges* changes, QObject* parent = nullptr);

  const QStringList& value() const { return value_; }
  /// The account the value belongs to ("<server>|<profile id>"); empty while signed out.
  const QString& account() const { return account_; }

  /// Stores `topics` as the account's interests (see above).
  QCoro::Task<> set(QStringList topics);

signals:
  void changed();

private:
  void followAccount();
  QCoro::Task<> load(QString account, quint64 generation);

  SessionNotifier& session_;
  Api api_;
  QPointer<ExploreChanges> changes_;
  QString account_;
  /// Counts the accounts followed: a reply of an earlier one is dropped.
  quint64 generation_ = 0;
  QStringList value_;
};

extern const Provider<Interests> interestsProvider;

class InterestsAsked : public QObject
{
  Q_OBJECT
public:
  static inline const QString kKey = QStringLiteral("explore_topics_asked");

  /// Kept in memory only without a store.
  explicit InterestsAsked(SharedPrefs* prefs, QObject* parent = nullptr);

  bool value() const { return value_; }
  /// Stores true and tells.
  void done();

signals:
  void changed();

private:
  SharedPrefs* prefs_;
  bool value_ = false;
};

extern const Provider<InterestsAsked> interestsAskedProvider;

} // namespace quorel
