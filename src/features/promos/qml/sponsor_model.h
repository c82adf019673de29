#pragma once

// The sponsored row of the chats list (`SponsorTile`'s model, module Quorel.Features.Promos):
// the server's sponsored room while it is offered and not dismissed in this run.
//
//   SponsorModel { id: sponsor; active: rooms.currentFolder === "all"; persian: S.rtl }
//   sponsor.shown                // a sponsor to show in its place
//   sponsor.tap()                // "click", then the room (a member) or its public page
//   sponsor.dismiss()            // closed for this run when it may be dismissed
//
// While active, every sponsor id that differs from the last one this row reported is
// reported as "view" (a rotation to another sponsor reports again).

#include "base/scope_link.h"
#include "features/promos/promos.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SponsorModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  /// The row has its place (the "all" folder of the chats list).
  Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
  /// Numbers in the Persian format.
  Q_PROPERTY(bool persian READ persian WRITE setPersian NOTIFY changed)
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString avatar READ avatar NOTIFY changed)
  Q_PROPERTY(QString verified READ verified NOTIFY changed)
  Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
  Q_PROPERTY(bool dismissible READ dismissible NOTIFY changed)

public:
  explicit SponsorModel(QObject* parent = nullptr);
  ~SponsorModel() override;

  void attach(Scope& scope);
  void classBegin() override {}
  void componentComplete() override;

  bool active() const { return active_; }
  void setActive(bool active);
  bool persian() const { return persian_; }
  void setPersian(bool persian);
  bool shown() const { return shown_.has_value(); }
  QString name() const;
  QString avatar() const;
  QString verified() const;
  QString secondLine() const;
  bool dismissible() const { return shown_ && shown_->dismissible; }

  Q_INVOKABLE void tap();
  Q_INVOKABLE void dismiss();

signals:
  void changed();

private:
  void update();
  QJsonObject room() const;

  ScopeLink scope_;
  QPointer<PromosNotifier> promos_;
  bool active_ = false;
  bool persian_ = false;
  std::optional<Promo> shown_;
  std::optional<qint64> reported_;
};

} // namespace quorel
