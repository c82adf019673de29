#pragma once

// The home screen's side page for a single-segment address that names nothing known yet
// ("/<name>"): it asks the server about the name once (GET /pages/<name>). The reply teaches
// the window's public ids what the name is, and the router places the address again. A 404
// shows "Not found" with Close; any other failure "Something went wrong" with Retry.
//
//   MissingPageModel { name: page.name }

#include "base/scope_link.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class MissingPageModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  /// The server does not know the name (404); otherwise the failure may pass (Retry).
  Q_PROPERTY(bool notFound READ notFound NOTIFY changed)

public:
  explicit MissingPageModel(QObject* parent = nullptr);

  /// For C++ owners and tests.
  void attach(Scope& scope);

  QString name() const { return name_; }
  void setName(const QString& name);
  bool busy() const { return busy_; }
  bool notFound() const { return notFound_; }

  /// Asks the server again.
  Q_INVOKABLE void retry();
  /// "Close": the in-app Back.
  Q_INVOKABLE void close();

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();
  /// An answer arrived (the router was asked to place the address again, or it failed).
  void answered();

private:
  void schedule();
  QCoro::Task<> ask(QString name, quint64 generation);

  ScopeLink scope_;
  QString name_;
  bool busy_ = true;
  bool notFound_ = false;
  bool scheduled_ = false;
  quint64 generation_ = 0;
};

} // namespace quorel
