#pragma once

// The standby cover's view model: shown while the signed-in account's realtime link stands
// down for another page of this machine. Showing it stops the window's audio; `activate` takes
// the link back (the cover goes at once, before the new link is up).

#include "base/scope_link.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class RealtimeClient;

class StandbyModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)

public:
  explicit StandbyModel(QObject* parent = nullptr);
  ~StandbyModel() override;

  /// Binds to a window's scope (done through the QML engine otherwise).
  void attach(Scope& scope);

  void classBegin() override {}
  void componentComplete() override;

  bool shown() const { return shown_; }

  /// "Use this page": the link comes back.
  Q_INVOKABLE void activate();

signals:
  void shownChanged();

private:
  void follow();
  void update();
  void stopAudio();

  ScopeLink scope_;
  QPointer<RealtimeClient> client_;
  QMetaObject::Connection standbyConnection_;
  QMetaObject::Connection endedConnection_;
  bool shown_ = false;
};

} // namespace quorel
