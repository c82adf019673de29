#pragma once

// The window's toasts: one short message at a time, shown for 2 seconds.
//
//   scope.read(toastsProvider).show(s.t(u"Link copied"_s, u"پیوند کپی شد"_s));
//   // in QML: Nav.showToast(S.t("Link copied", "پیوند کپی شد"))
//
// A new toast replaces the one on screen at once (toasts never queue) and gets its full two
// seconds. Without a toast host in the window (the root view places one) nothing is shown.

#include "base/clock.h"
#include "base/scope.h"

#include <QObject>

#include <memory>

namespace quorel {

class Toasts : public QObject
{
  Q_OBJECT
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(bool visible READ visible NOTIFY changed)
  /// Counts every toast shown, so a view can replay its entrance for a replacement.
  Q_PROPERTY(int serial READ serial NOTIFY changed)

public:
  static constexpr int kShowMs = 2000;

  explicit Toasts(Clock& clock, QObject* parent = nullptr);

  QString message() const { return message_; }
  bool visible() const { return visible_; }
  int serial() const { return serial_; }

  /// Shows `message` as plain text, replacing any toast on screen.
  Q_INVOKABLE void show(const QString& message);
  Q_INVOKABLE void hide();

  /// A view that draws toasts registers while it exists.
  Q_INVOKABLE void addHost() { ++hosts_; }
  Q_INVOKABLE void removeHost();
  bool hasHost() const { return hosts_ > 0; }

signals:
  void changed();

private:
  std::unique_ptr<ClockTimer> timer_;
  QString message_;
  bool visible_ = false;
  int serial_ = 0;
  int hosts_ = 0;
};

extern const Provider<Toasts> toastsProvider;

} // namespace quorel
