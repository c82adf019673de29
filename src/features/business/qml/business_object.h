#pragma once

// Businesses for the views: the singleton `Business` of module Quorel.Features.Business.
//
//   import Quorel.Features.Business
//   readonly property var status: Business.hoursStatus(S.localeName, profile.hours)  // {open,
//   text} Text { text: Business.hoursSummary(S.localeName, profile.hours) }    // "Today:
//   09:00–17:00" Business.showHoursSheet(card, profile.hours, status) Business.businessSheet(card,
//   Qt.resolvedUrl("PhoneSheet.qml"), { properties: { ... } }) Business.pickGuild(row,
//   guilds).then(type => { if (type) vm.setGuild(type.id, type.name) }) Text { text:
//   Business.ratingText(S.localeName, 4.25) }                 // "4.3"
//
// The language comes in as S.localeName so that a binding follows its changes. Hours are read
// at the window's clock in the device's time zone, when the binding is evaluated; nothing
// re-times them later.

#include "kit/qml/nav_reply.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class Scope;

class BusinessObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Business)
  QML_SINGLETON

public:
  BusinessObject(Scope& scope, QJSEngine* engine, QObject* parent = nullptr);
  static BusinessObject* create(QQmlEngine* engine, QJSEngine*);

  /// {open, text} for now, or undefined for hours without a readable entry.
  Q_INVOKABLE QVariant hoursStatus(const QString& language, const QVariant& hours) const;
  Q_INVOKABLE QString hoursSummary(const QString& language, const QVariant& hours) const;
  /// `shifts`: a list of {from, to}.
  Q_INVOKABLE QString shiftsText(const QString& language, const QVariant& shifts) const;
  Q_INVOKABLE bool allDayShifts(const QVariant& shifts) const;
  Q_INVOKABLE int todayIndex() const;
  Q_INVOKABLE QStringList weekDays(const QString& language) const;

  /// The week of `hours` with `status` ({open, text}, as hoursStatus gave it), today first,
  /// through businessSheet. Answers undefined once closed.
  Q_INVOKABLE quorel::NavReply* showHoursSheet(QQuickItem* context, const QVariant& hours,
                                               const QVariant& status);
  /// The business screens' one way of showing a sheet: on a wide window (750 and up) a dialog
  /// at most 420 wide with corners of 20, else a bottom sheet with a drag handle; its content
  /// scrolls. `content`: a file or a Component; options: properties. Answers what the content
  /// closes with, or undefined.
  Q_INVOKABLE quorel::NavReply* businessSheet(QQuickItem* context, const QVariant& content,
                                              const QVariantMap& options = {});
  /// The business type chosen from `guilds` (the rows of GET /business/guilds) in two menus:
  /// answers {id, name}, or undefined when a menu is dismissed or `context` has gone.
  Q_INVOKABLE quorel::NavReply* pickGuild(QQuickItem* context, const QVariant& guilds);

  Q_INVOKABLE QString ratingText(const QString& language, double rating) const;
  Q_INVOKABLE QString starsLabel(const QString& language, double rating) const;
  Q_INVOKABLE double starFraction(double rating, int index) const;
  /// The filled part of a star's box of `width` x `height`.
  Q_INVOKABLE QRectF starClip(double fraction, bool rightToLeft, qreal width, qreal height) const;
  Q_INVOKABLE bool ratingLineShown(double ratings, double reviews) const;
  Q_INVOKABLE QString ratingCountText(const QString& language, double ratings,
                                      double reviews) const;

private:
  QDateTime now() const;

  Scope& scope_;
  QPointer<QJSEngine> engine_;
};

} // namespace quorel
