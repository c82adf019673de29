#pragma once

// SoakWorld: one chat server for several accounts and windows under a seeded fault plan.
//
// It sits on a ChatWorld (rooms, messages, per-room events) and an UploadWorld, and replaces
// what a test server for one user cannot do: posts, edits, deletions, forwards and read marks
// by the account whose token the request carries; realtime frames that pass through the fault
// plan (replayed, reordered, withheld, sockets closed, tokens expired); windows that go offline.
//
// Tokens are "<window>.<generation>"; an expired generation is refused on the realtime link.
// Every post the server stores is written to a ledger with the body it arrived with, so the
// checks at the end see each message as written, whatever edits and deletions did later.

#include "fault_plan.h"
#include "support/worlds/chat_world.h"
#include "support/worlds/upload_world.h"
#include "test_server.h"

#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

class QWebSocket;

namespace quorel::test {

class SoakWorld : public QObject
{
  Q_OBJECT

public:
  struct Posted
  {
    qint64 room = 0;
    qint64 seq = 0;
    QString clientMsgId;
    QString body; // as posted (sealed or plain, as it arrived)
    QString window;
  };

  SoakWorld(TestServer& server, FaultPlan& plan);

  TestServer& server;
  FaultPlan& plan;
  ChatWorld chat;
  UploadWorld uploads;

  /// A window of an account (the token's first part names it).
  void addWindow(const QString& window, qint64 account);
  qint64 accountOf(const QString& window) const { return accounts_.value(window); }
  /// The token a window gets when it asks now.
  QString tokenFor(const QString& window) const;
  void setOffline(const QString& window, bool offline);
  bool isOffline(const QString& window) const { return offline_.contains(window); }

  /// Sends frames held back by a Reorder.
  void flushHeld();

  QList<Posted> ledger() const { return ledger_; }
  /// Client ids the server holds, at this moment.
  bool holds(const QString& clientMsgId) const { return posted_.contains(clientMsgId); }
  int framesSent() const { return framesSent_; }

private:
  QString windowOf(const TestRequest& r) const;
  void emitEvent(qint64 room, qint64 seq);
  void send(const QJsonObject& frame);
  void onFrame(QWebSocket* socket, const QString& text);
  void installRoutes();

  QHash<QString, qint64> accounts_;
  QSet<QString> offline_;
  int generation_ = 1;
  // Authenticated sockets and their windows (the server deletes closed ones).
  QList<std::pair<QPointer<QWebSocket>, QString>> sockets_;
  QList<QJsonObject> held_;
  QList<Posted> ledger_;
  QSet<QString> posted_;
  QHash<QPair<qint64, qint64>, qint64> readMarks_; // (account, room) -> seq
  int framesSent_ = 0;
  int forwards_ = 0;
  QSet<QString> forwardIds_; // one forward per client message id
};

} // namespace quorel::test
