#pragma once

// The resolve page ("/resolve/<name>?..."): asks the server what a public name (or a post's
// public code) denotes and opens it: a person's chat or profile, a bot's chat, one of its mini
// apps, its attachment-menu app, its reviews, a room or a post. It shows a spinner while it
// works and "Not found" when the server cannot resolve the name.
//
//   ResolveModel { args: screen.args }   // the route table's arguments: name, start, app, ...
//
// Links from outside that would act as the user (send "/start", open a mini app) are asked
// about first; declined, the bot's chat opens without acting.

#include "base/screen_model.h"
#include "features/resolve/resolve_rules.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ChatRepository;

class ResolveModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantMap args READ args WRITE setArgs NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  /// The server could not resolve the name (or open what it named).
  Q_PROPERTY(bool failed READ failed NOTIFY changed)

public:
  explicit ResolveModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QVariantMap args() const { return args_; }
  void setArgs(const QVariantMap& args);
  QString name() const { return args_.value(QStringLiteral("name")).toString(); }
  bool failed() const { return failed_; }

  /// "Close": the in-app Back ("/" when there is nothing to go back to).
  Q_INVOKABLE void close();

signals:
  /// A run ended (navigated, failed, or had nothing to do); tests wait on it.
  void finished();

private:
  void schedule();
  void accountChanged();
  void resolveNow();
  // The steps of a run act on the window between their awaits, each time only while `call` is
  // still current (the page and its window are there, and no newer address replaced it).
  QCoro::Task<> open(QPointer<ChatRepository> repo, ResolveRequest request, Call call);
  QCoro::Task<> openUser(QPointer<ChatRepository> repo, ResolveRequest request, QJsonObject user,
                         Call call);
  QCoro::Task<> openBotApp(QPointer<ChatRepository> repo, ResolveRequest request, qint64 bot,
                           Call call);
  QCoro::Task<> startAttach(QPointer<ChatRepository> repo, ResolveRequest request, qint64 bot,
                            Call call);
  /// The window's scope; only while the run's call is current.
  Scope& scope() const { return *scope_.get(); }
  void go(const QString& location, const Call& call);

  /// The run found no account yet (a link replayed right after the sign-in, before the
  /// account's repository is made): it runs again once the account is there.
  bool awaitingAccount_ = false;
  QVariantMap args_;
  bool failed_ = false;
  bool scheduled_ = false;
};

} // namespace quorel
