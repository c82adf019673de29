#pragma once

// The reply bot page: the bot connected to the account with Disconnect, or a search of the
// directory's bots to connect one.
//
//   BusinessBotModel { id: vm; onConnectAsked: (key, title, message) => ask(key, title, message) }
//   PillSearchField { onTextEdited: vm.query = text }
//   Repeater { model: vm.results; ListItem { disabled: vm.busy; onTapped: vm.tap(model.key) } }
//
// The connected bot is read when the page attaches; then (whether the read worked or not) the
// first search runs with the query as it is, "" at first. Every change of the query searches at
// once; only the newest search's answer is taken, a failed one keeps the results. Bots only,
// never BotFather, in the server's order. A tap asks to confirm (the view's dialog) and only a
// confirmed connect sends; while a connect or disconnect runs the rows are disabled. A refused
// connect says "This bot can't be connected."; a failed disconnect "Something went wrong",
// the bot still shown.

#include "base/screen_model.h"
#include "features/settings/qml/page_rows_model.h"

#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class BusinessBotModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The first read of the connected bot has finished, well or not.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool hasBot READ hasBot NOTIFY changed)
  /// The connected bot: name, username ("@name"), avatar (absolute).
  Q_PROPERTY(QVariant bot READ botValue NOTIFY changed)
  Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY changed)
  Q_PROPERTY(quorel::PageRowsModel* results READ results CONSTANT)

public:
  explicit BusinessBotModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return loaded_; }
  bool hasBot() const { return bot_.has_value(); }
  const std::optional<QJsonObject>& bot() const { return bot_; }
  QVariantMap botMap() const;
  QVariant botValue() const { return botMap(); }
  QString query() const { return query_; }
  /// Every change searches.
  void setQuery(const QString& query);
  PageRowsModel* results() const { return results_; }
  /// The directory entries shown, in order.
  const QList<QJsonObject>& entries() const { return entries_; }

  /// A result row tapped: asks to confirm (connectAsked); nothing while busy.
  Q_INVOKABLE void tap(const QString& key);
  /// Connects the bot of a result row (PUT /me/business-bot), after the confirmation.
  Q_INVOKABLE void connectBot(const QString& key);
  /// DELETE /me/business-bot; no confirmation.
  Q_INVOKABLE void disconnectBot();

signals:
  void connectAsked(const QString& key, const QString& title, const QString& message);

private:
  void readBot();
  void search();
  void showResults(QList<QJsonObject> entries);
  const QJsonObject* entryOf(const QString& key) const;
  void toast(const QString& en, const QString& fa);

  PageRowsModel* results_;
  bool loaded_ = false;
  std::optional<QJsonObject> bot_;
  QString query_;
  QList<QJsonObject> entries_;
};

} // namespace quorel
