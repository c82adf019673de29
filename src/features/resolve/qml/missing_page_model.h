#pragma once

// The home screen's side page for a single-segment address that names nothing known yet
// ("/<name>"): it asks the server about the name once (GET /pages/<name>). The reply teaches
// the window's public ids what the name is, and the router places the address again. A 404
// shows "Not found" with Close; any other failure "Something went wrong" with Retry.
//
//   MissingPageModel { name: page.name }

#include "base/screen_model.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class MissingPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  /// The server does not know the name (404); otherwise the failure may pass (Retry).
  Q_PROPERTY(bool notFound READ notFound NOTIFY changed)

public:
  explicit MissingPageModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString name() const { return name_; }
  void setName(const QString& name);
  bool notFound() const { return notFound_; }

  /// Asks the server again.
  Q_INVOKABLE void retry();
  /// "Close": the in-app Back.
  Q_INVOKABLE void close();

signals:
  /// An answer arrived (the router was asked to place the address again, or it failed).
  void answered();

private:
  void ask();

  QString name_;
  bool notFound_ = false;
};

} // namespace quorel
