#pragma once

// Reports from anywhere in a window: the singleton `Report` of module Quorel.Features.Report.
//
//   import Quorel.Features.Report
//   Report.showReport(page, roomId, S.t("Report message", "گزارش پیام"), authorId, seq)
//       .then(sent => { if (sent) post.reported = true })
//   Report.showReport(page, null, S.t("Report user", "گزارش کاربر"), userId)  // a person
//   Report.subjects()          // [{key, label, icon, variant}], for lists of reports
//
// showReport opens the report sheet as a modal bottom sheet over the window (at most 560 wide)
// and answers true exactly when a report was sent (the sheet closed with true), false when it
// was dismissed, and false at once while nobody is signed in. After a sent report the toast
// says so, if the calling item is still there.

#include "kit/qml/nav_reply.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Scope;

class ReportObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Report)
  QML_SINGLETON

public:
  ReportObject(Scope& scope, QJSEngine* engine, QObject* parent = nullptr);
  static ReportObject* create(QQmlEngine* engine, QJSEngine*);

  /// `roomId` and `seq`: the message reported (null, undefined or 0 for none).
  Q_INVOKABLE quorel::NavReply* showReport(QQuickItem* context, const QVariant& roomId,
                                           const QString& title, double userId,
                                           const QVariant& seq = {});
  /// The subjects in the sheet's order: [{key, label, icon, variant}].
  Q_INVOKABLE QVariantList subjects() const;

private:
  Scope& scope_;
  QJSEngine* engine_;
};

} // namespace quorel
