#pragma once

// The explore topics and the user's interests for QML, as the singleton `Topics` (module
// Quorel.Features.Explore):
//
//   text: Topics.topicLabel(key)                 // "All" for "" and any unknown key
//   Nav.showActions(row, Topics.pickOptions(current))   // "No topic", then the 13 keys
//   InterestsChooserModel { initial: Topics.interests }
//   visible: !Topics.asked
//   Topics.answerCard(keys)    // the card's answer: asked, then saved when `keys` is a list
//   Topics.save(keys)          // the dialog's answer
//
// Saving goes through Interests (features/explore/interests.h); a failure shows the toast
// "Something went wrong" and keeps the interests.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class TopicsObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Topics)
  QML_SINGLETON
  /// The user's interests; [] until the server answered.
  Q_PROPERTY(QStringList interests READ interests NOTIFY interestsChanged)
  /// The interests card was answered or declined once on this installation.
  Q_PROPERTY(bool asked READ asked NOTIFY askedChanged)

public:
  explicit TopicsObject(Scope& scope, QObject* parent = nullptr);
  static TopicsObject* create(QQmlEngine* engine, QJSEngine*);

  QStringList interests() const;
  bool asked() const;

  Q_INVOKABLE QStringList topicKeys() const;
  Q_INVOKABLE QString topicLabel(const QString& key) const;
  /// The options of the topic sheet: [{label, icon, id}], "No topic" (id "") first; the
  /// current key's option has the checked radio.
  Q_INVOKABLE QVariantList pickOptions(const QString& current) const;

  /// The card's answer: marks the question asked, then saves `keys` when it is a list (none
  /// for "Not now").
  Q_INVOKABLE void answerCard(const QVariant& keys);
  /// Saves `keys` as the interests.
  Q_INVOKABLE void save(const QStringList& keys);

signals:
  void interestsChanged();
  void askedChanged();
  /// A save ended (whether it failed or not).
  void saved();

private:
  QCoro::Task<> store(QStringList keys);

  QPointer<Scope> scope_;
};

} // namespace quorel
