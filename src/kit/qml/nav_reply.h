#pragma once

// The answer of a dialog, sheet, menu, popup or page, on its way.
//
//   Nav.confirm(this, S.t("Delete this chat?", "این گفتگو حذف شود؟"), { danger: true })
//      .then(function (yes) { if (yes) model.deleteChat() })
//
// `then` may be called before or after the answer; the callback runs once, with `undefined`
// for a dismissal. C++ waits on `done`. `dismiss()` closes the route that is still open (a
// page whose opener goes away).

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QJSEngine;

namespace quorel {

class NavRoute;

class NavReply : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Replies come from Nav")
  Q_PROPERTY(bool finished READ finished NOTIFY done)

public:
  using Map = std::function<QVariant(const QVariant&)>;

  explicit NavReply(QJSEngine* engine, QObject* parent = nullptr);

  bool finished() const { return finished_; }
  QVariant result() const { return result_; }

  /// Runs `callback` with the answer (now when it is already there).
  Q_INVOKABLE void then(const QJSValue& callback);
  /// Delivers the answer once; later calls do nothing. The reply goes away afterwards.
  void finish(const QVariant& result);
  /// The route whose answer this is.
  void setRoute(NavRoute* route);
  /// Closes the route without an answer while it is open.
  Q_INVOKABLE void dismiss();

signals:
  void done(const QVariant& result);

private:
  void deliver();

  QJSEngine* engine_;
  QPointer<QObject> route_;
  QJSValue callback_;
  QVariant result_;
  bool finished_ = false;
};

} // namespace quorel
