#pragma once

// BridgesPageModel: the "Other messengers" page. One section per network the account may
// connect, in the server's order, each with its rows: the failure row when its accounts could
// not be read, one row per linked account (its title, state label and icon), the row that links
// an account ("Connect …" with the network's note while none is linked, else "Add another
// account"), and the bridge bot's row. A network without provisioning has only its bot row.
//
//   BridgesPageModel { id: vm }
//   ListView { model: vm.rows; section.property: "sectionTitle" }
//   // kind "connect": Nav.push(ConnectFlowPage { network }).then(() => vm.connectClosed(network))
//   // kind "account": sheet → confirm(vm.unlinkQuestion(network)) → vm.unlink(network, loginId)
//
// The rows follow bridgesProvider and bridgeLoginsProvider: while a network's accounts load
// again, its rows keep the accounts it had (rows are keyed by network and login id).

#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class S;
class BridgesNotifier;
class BridgeLoginsNotifier;

/// One row of the page.
struct BridgeRow
{
  QString key;
  QString network;
  /// The network's name: the header of its section.
  QString sectionTitle;
  /// "failure", "account", "connect" or "bot".
  QString kind;
  QString title;
  /// The state label of an account, the network's note of a connect or bot row; "" for none.
  QString subtitle;
  /// "connected" (the check) or "problem" (the error sign) for an account; "" otherwise.
  QString state;
  QString loginId;
  qint64 botId = 0;
  /// What begins the row: "badge" (the network's), "failure" (the cloud-off sign) or "robot"
  /// (the bot row of a network that links accounts).
  QString mark = QStringLiteral("badge");

  bool operator==(const BridgeRow&) const = default;
};

class BridgeRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    NetworkRole,
    SectionRole,
    KindRole,
    TitleRole,
    SubtitleRole,
    StateRole,
    LoginRole,
    BotRole,
    MarkRole
  };
  explicit BridgeRowsModel(QObject* parent = nullptr);
  void setRows(const QList<BridgeRow>& rows) { rows_.setRows(rows); }
  const QList<BridgeRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<BridgeRow, QString> rows_;
};

/// The note of a network on the page (its handles isolated left to right); "" for one the app
/// does not know.
QString networkNote(const S& s, const QString& network);
/// The label and icon of an account's state: "connected" or "problem".
QString bridgeStateLabel(const S& s, const QString& stateEvent, const QString& stateMessage);
QString bridgeStateIcon(const QString& stateEvent);

class BridgesPageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The network list has arrived.
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  /// The account may connect no network.
  Q_PROPERTY(bool empty READ empty NOTIFY changed)
  Q_PROPERTY(quorel::BridgeRowsModel* rows READ rows CONSTANT)
  /// A refresh runs until the new network list arrives.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)

public:
  explicit BridgesPageModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const;
  bool empty() const;
  bool refreshing() const { return refreshing_; }
  BridgeRowsModel* rows() const { return rows_; }

  /// Forgets every network's accounts and reads the network list again.
  Q_INVOKABLE void refresh();
  /// Reads a network's accounts again (its failure row; after its connect page closed).
  Q_INVOKABLE void reloadNetwork(const QString& network);
  /// Opens the chat with the bridge bot; nothing for bot 0, a toast when it fails.
  Q_INVOKABLE void openBridgeBot(qint64 botId);
  /// "Disconnect <name>? Conversations already here stay."
  Q_INVOKABLE QString unlinkQuestion(const QString& network) const;
  /// Signs the account out of its bridge; a failure shows as a toast. The network's accounts are
  /// read again either way.
  Q_INVOKABLE void unlink(const QString& network, const QString& loginId);

private:
  void rebuild();
  QCoro::Task<> openBot(qint64 botId);
  QCoro::Task<> logout(QString network, QString loginId);

  BridgeRowsModel* rows_;
  QPointer<BridgesNotifier> bridges_;
  QPointer<BridgeLoginsNotifier> logins_;
  bool refreshing_ = false;
};

} // namespace quorel
