#pragma once

// The page of an invite link (/invite/<key>): the room behind the key, and Join (or Open when
// the user already belongs to it).
//
//   InviteModel { id: invite; key: screen.key }
//   KitButton { text: invite.member ? "Open" : "Join"; onClicked: invite.open() }
//
// The page is kept from one invite address to the next: a new key starts over (an answer for
// the old key is dropped). A failed Join says "Something went wrong" (`error`).

#include "base/screen_model.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class InviteModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString key READ key WRITE setKey NOTIFY changed)
  /// The answer of GET /invites/<key>; {} until it arrives.
  Q_PROPERTY(QVariantMap preview READ preview NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString kind READ kind NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QString description READ description NOTIFY changed)
  /// "12 members", in the window's language.
  Q_PROPERTY(QString members READ members NOTIFY changed)
  Q_PROPERTY(bool member READ member NOTIFY changed)

public:
  explicit InviteModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QString key() const { return key_; }
  void setKey(const QString& key);
  QVariantMap preview() const { return preview_; }
  bool failed() const { return failed_; }
  bool loaded() const { return !preview_.isEmpty(); }
  QString name() const;
  QString kind() const;
  QString avatarUrl() const;
  QString description() const;
  QString members() const;
  bool member() const;

  /// Open (a member) or Join, then go to the room.
  Q_INVOKABLE void open();

protected:
  QString errorFor(const ApiError& error, const S& s) const override;
  QString otherErrorText(const S& s) const override;

private:
  void start();
  void accountChanged();
  void load();
  void join();

  QString key_;
  QVariantMap preview_;
  bool failed_ = false;
  bool started_ = false;
  /// Waiting for the account's repository (a link replayed right after the sign-in).
  bool awaitingAccount_ = false;
};

} // namespace quorel
