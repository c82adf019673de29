#pragma once

// The view models of the cards a message shows in place of its text: a bot's game and a shared
// contact. The rules are features/chat/game_card.h and features/chat/contact_card.h.
//
//   GameCardModel { game: meta.game; scores: meta.game_scores }   // photo, title, scoreLines
//   ContactCardModel { contact: meta.contact }                    // name, phoneLine, hasAccount,
//                                                                 // menu; add(), message(),
//                                                                 copyNumber()
//
// The contact card follows the account found for its number (accountByPhoneProvider) while it
// lives; until the lookup answers it shows the card of a number without an account.

#include "base/screen_model.h"
#include "features/chat/contact_card.h"
#include "features/chat/game_card.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class GameCardModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The meta's `game` object.
  Q_PROPERTY(QVariantMap game READ game WRITE setGame NOTIFY cardChanged)
  /// The meta's `game_scores` (undefined when it has none; anything but a list is ignored).
  Q_PROPERTY(QVariant scores READ scores WRITE setScores NOTIFY cardChanged)

  /// The picture's absolute address; "" for no picture.
  Q_PROPERTY(QString photo READ photo NOTIFY cardChanged)
  Q_PROPERTY(QString title READ title NOTIFY cardChanged)
  Q_PROPERTY(QString description READ description NOTIFY cardChanged)
  Q_PROPERTY(QStringList scoreLines READ scoreLines NOTIFY cardChanged)

public:
  explicit GameCardModel(QObject* parent = nullptr);
  ~GameCardModel() override;

  void attach(Scope& scope) override;

  QVariantMap game() const { return game_; }
  void setGame(const QVariantMap& game);
  QVariant scores() const { return scores_; }
  void setScores(const QVariant& scores);

  QString photo() const { return card_.photo; }
  QString title() const { return card_.title; }
  QString description() const { return card_.description; }
  QStringList scoreLines() const { return card_.scoreLines; }

signals:
  void cardChanged();

private:
  void rebuild();

  QVariantMap game_;
  QVariant scores_;
  chat::GameCardInfo card_;
};

class ContactCardModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The meta's `contact` object.
  Q_PROPERTY(QVariantMap contact READ contact WRITE setContact NOTIFY cardChanged)

  /// The name shown (contactShownName).
  Q_PROPERTY(QString name READ name NOTIFY cardChanged)
  /// The trimmed number, and as shown: kept left to right inside right-to-left text.
  Q_PROPERTY(QString phone READ phone NOTIFY cardChanged)
  Q_PROPERTY(QString phoneLine READ phoneLine NOTIFY cardChanged)
  /// An account was found for the number.
  Q_PROPERTY(bool hasAccount READ hasAccount NOTIFY cardChanged)
  /// The account's user id (0 without one) and its picture's absolute address.
  Q_PROPERTY(double accountId READ accountId NOTIFY cardChanged)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY cardChanged)
  /// The lookup of the number has answered.
  Q_PROPERTY(bool answered READ answered NOTIFY cardChanged)
  /// The options menu: [{id, label, icon}] in order.
  Q_PROPERTY(QVariantList menu READ menu NOTIFY cardChanged)
  /// A tap on the top row opens the profile (with an account), else the options menu.
  Q_PROPERTY(bool tapOpensProfile READ hasAccount NOTIFY cardChanged)

public:
  explicit ContactCardModel(QObject* parent = nullptr);
  ~ContactCardModel() override;

  void attach(Scope& scope) override;

  QVariantMap contact() const { return contact_; }
  void setContact(const QVariantMap& contact);

  const chat::ContactFields& fields() const { return fields_; }
  QString name() const;
  QString phone() const { return fields_.phone; }
  QString phoneLine() const;
  bool hasAccount() const { return account().has_value(); }
  double accountId() const { return hasAccount() ? double(account()->id) : 0; }
  QString avatarUrl() const;
  bool answered() const { return lookup_ && lookup_->answered(); }
  QVariantList menu() const;

  /// Adds the number to the account's contacts on the server under the contact's name; toasts
  /// "Added to your contacts" when the server took it, else (signed out too) "Something went
  /// wrong".
  Q_INVOKABLE void add();
  /// Opens the direct chat with the account found; "Something went wrong" when that fails.
  Q_INVOKABLE void message();
  /// Puts the number on the clipboard and says so.
  Q_INVOKABLE void copyNumber();

signals:
  void cardChanged();

private:
  const std::optional<chat::ContactAccount>& account() const;
  /// Watches the lookup of the current number (when attached).
  void follow();
  void toast(const QString& en, const QString& fa);

  QVariantMap contact_;
  chat::ContactFields fields_;
  std::shared_ptr<AccountByPhone> lookup_;
};

} // namespace quorel
