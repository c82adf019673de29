#pragma once

// fprintd's check behind fprintdAuth() (local_auth.h), declared here for its own source only.

#include "platform/local_auth.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantList>

#include <optional>

namespace quorel {

/// The fingerprint check of fprintd (see above).
class FprintdAuth final : public QObject, public LocalAuth
{
  Q_OBJECT
public:
  explicit FprintdAuth(QDBusConnection bus);

  QCoro::Task<bool> available() override;
  QCoro::Task<bool> ask(QString reason) override;
  void cancel() override;

signals:
  void verifyDone(bool matched);
  /// The device of the last check has been let go.
  void released();

private slots:
  void verifyStatus(const QString& result, bool done);

private:
  QCoro::Task<std::optional<QString>> defaultDevice();
  QCoro::Task<std::optional<QDBusMessage>> call(QString path, QString method, QVariantList args);
  QCoro::Task<std::optional<QDBusMessage>> callOn(QString path, QString interface, QString method,
                                                  QVariantList args);
  void finish();

  QDBusConnection bus_;
  QString device_;
  bool claimed_ = false;
  bool verifying_ = false;
  bool releasing_ = false;
};

} // namespace quorel
