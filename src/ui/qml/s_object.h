#pragma once

// The window's language for QML: the singleton `S` of module Quorel.Ui.
//
//   import Quorel.Ui
//   Text { text: S.t("Delete chat", "حذف گفتگو") }        // the literal pair
//   Text { text: S.cancel }                               // one of the keyed texts
//   Text { text: S.digits(unread) }                       // Persian digits in Persian
//   Text { text: S.t(S.count(n) + " members", S.count(n) + " عضو") }
//   Text { text: S.formatRial(balance) }                  // "-1,500 IRR", "-۱٬۵۰۰ ریال"
//
// The window's root mirrors its layout with `LayoutMirroring.enabled: S.rtl`.

#include "base/scope.h"
#include "l10n/language.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class SObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(S)
  QML_SINGLETON
  Q_PROPERTY(QString localeName READ localeName NOTIFY changed)
  Q_PROPERTY(bool isFa READ isFa NOTIFY changed)
  Q_PROPERTY(bool rtl READ rtl NOTIFY changed)
  Q_PROPERTY(Qt::LayoutDirection layoutDirection READ layoutDirection NOTIFY changed)
  Q_PROPERTY(QString port READ port NOTIFY changed)
  Q_PROPERTY(QString join READ join NOTIFY changed)
  Q_PROPERTY(QString cancel READ cancel NOTIFY changed)
  Q_PROPERTY(QString reply READ reply NOTIFY changed)
  Q_PROPERTY(QString call READ call NOTIFY changed)
  Q_PROPERTY(QString message READ message NOTIFY changed)

public:
  explicit SObject(Language& language, QObject* parent = nullptr);
  static SObject* create(QQmlEngine* engine, QJSEngine*);

  QString localeName() const { return s().localeName(); }
  bool isFa() const { return s().isFa(); }
  bool rtl() const { return language_.rightToLeft(); }
  Qt::LayoutDirection layoutDirection() const { return language_.layoutDirection(); }
  QString port() const { return s().port(); }
  QString join() const { return s().join(); }
  QString cancel() const { return s().cancel(); }
  QString reply() const { return s().reply(); }
  QString call() const { return s().call(); }
  QString message() const { return s().message(); }

  /// The literal pair: Persian in the Persian interface, else English.
  Q_INVOKABLE QString t(const QString& en, const QString& fa) const { return s().t(en, fa); }
  /// A count inside a sentence, grouped in the language's way ("۱٬۲۳۴", "1,234").
  Q_INVOKABLE QString count(qint64 value) const { return s().count(value); }
  /// A value as shown: Persian digits in Persian, every other character kept.
  Q_INVOKABLE QString digits(const QVariant& value) const;
  /// A text with Persian digits in Persian.
  Q_INVOKABLE QString digitsOf(const QString& text) const;
  /// A count in a few characters ("1.3K", "12K", "2.5M"), Persian digits in Persian.
  Q_INVOKABLE QString compactCount(qint64 value) const;
  Q_INVOKABLE QString formatSize(qint64 bytes) const;
  Q_INVOKABLE QString formatDuration(qint64 milliseconds) const;
  /// An amount of rials as drawn: "1,234 IRR", "۱٬۲۳۴ ریال"; in Persian a negative amount's
  /// sign and digits stay one left-to-right run.
  Q_INVOKABLE QString formatRial(qint64 rials) const;
  /// `text` wrapped in a left-to-right isolate (names and handles inside Persian text).
  Q_INVOKABLE QString ltrIsolate(const QString& text) const;
  /// `text` in a first-strong isolate: a name kept whole in its own direction.
  Q_INVOKABLE QString isolate(const QString& text) const;
  Q_INVOKABLE QString isolateHandles(const QString& text) const;
  /// An outside network's name by its id (ui/networks.h).
  Q_INVOKABLE QString networkName(const QString& id) const;

signals:
  void changed();

private:
  const S& s() const { return language_.s(); }
  Language& language_;
};

extern const Provider<SObject> sObjectProvider;

} // namespace quorel
