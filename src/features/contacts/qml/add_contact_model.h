#pragma once

// The add and edit sheet of a contact: a new contact by mobile number or by the service's
// username, or a new name for an existing one (its key stays).
//
//   AddContactModel { id: sheet; editPhone: ""; name: "" }     // a new contact
//   PhoneField { countries: sheet.countries; onReported: v => sheet.phone = v }
//   KitTextField { onTextEdited: sheet.checkUsername(text) }
//   KitButton { enabled: sheet.canSave; onClicked: sheet.save() }
//   Connections { target: sheet; function onSaved() { Nav.close(page, true) } }
//
// A username is looked up 400 ms after the last change when it has 3 characters or more
// (without its first "@"); an answer for a name no longer in the field is dropped. A failed
// save says why in a toast and keeps the sheet as it is.

#include "base/clock.h"
#include "base/screen_model.h"

#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class AddContactModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The key of the contact being edited; "" for a new contact.
  Q_PROPERTY(QString editPhone READ editPhone WRITE setEditPhone NOTIFY changed)
  Q_PROPERTY(bool editing READ editing NOTIFY changed)
  /// The contact being edited was added by username: no mobile number to show.
  Q_PROPERTY(bool usernameKey READ usernameKey NOTIFY changed)
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
  /// The number to save: "+", the dial code and the national digits, or "".
  Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY changed)
  Q_PROPERTY(bool byUsername READ byUsername WRITE setByUsername NOTIFY changed)
  Q_PROPERTY(bool found READ found NOTIFY changed)
  Q_PROPERTY(QString usernameError READ usernameError NOTIFY changed)
  /// [{code, dial, name, digits}], the Iran entry until the server's list comes.
  Q_PROPERTY(QVariantList countries READ countries NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
  static constexpr int kLookupDelayMs = 400;
  static constexpr int kLookupMinLength = 3;

  explicit AddContactModel(QObject* parent = nullptr);
  ~AddContactModel() override;

  /// Starts the lookup timer and asks for the server's countries.
  void attach(Scope& scope) override;

  QString editPhone() const { return editPhone_; }
  void setEditPhone(const QString& phone);
  bool editing() const { return !editPhone_.isEmpty(); }
  bool usernameKey() const { return editPhone_.startsWith(u"user:"); }
  QString name() const { return name_; }
  void setName(const QString& name);
  QString phone() const { return phone_; }
  void setPhone(const QString& phone);
  bool byUsername() const { return byUsername_ && !editing(); }
  void setByUsername(bool byUsername);
  bool found() const { return person_.has_value(); }
  QString usernameError() const { return usernameError_; }
  QVariantList countries() const { return countries_; }
  bool canSave() const;

  /// The username field's change handler.
  Q_INVOKABLE void checkUsername(const QString& text);
  Q_INVOKABLE void save();

  /// The name as the lookup takes it: trimmed, its first "@" removed.
  static QString lookupName(const QString& text);

signals:
  /// The contact was saved; the sheet closes with true.
  void saved();

private:
  void lookUp(const QString& name);
  void toast(const QString& en, const QString& fa);
  void loadCountries();

  static constexpr int kLookupLane = 1;
  static constexpr int kCountriesLane = 2;

  std::unique_ptr<ClockTimer> timer_;
  QString editPhone_;
  QString name_;
  QString phone_;
  bool byUsername_ = false;
  QString usernameText_;
  std::optional<QJsonObject> person_;
  QString usernameError_;
  QVariantList countries_;
};

} // namespace quorel
