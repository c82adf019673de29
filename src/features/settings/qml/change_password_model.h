#pragma once

// The password page: the current password and the new one typed twice.
//
//   ChangePasswordModel { id: form; onDone: Nav.pop(page) }
//   KitTextField { echoMode: TextInput.Password; onTextEdited: form.current = text }
//   KitButton { enabled: !form.busy; onClicked: form.submit() }
//
// The passwords go exactly as typed, spaces included, and are never logged. A new one under 8
// characters or a repeat that differs is refused before anything is sent; the server's 403 is a
// wrong current password. Every failure leaves the typed values in place.

#include "base/screen_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ChangePasswordModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY changed)
  Q_PROPERTY(QString next READ next WRITE setNext NOTIFY changed)
  Q_PROPERTY(QString repeated READ repeated WRITE setRepeated NOTIFY changed)

public:
  explicit ChangePasswordModel(QObject* parent = nullptr);

  QString current() const { return current_; }
  QString next() const { return next_; }
  QString repeated() const { return repeated_; }
  void setCurrent(const QString& v);
  void setNext(const QString& v);
  void setRepeated(const QString& v);

  /// Checks the form and sends PUT /me/password; nothing while a request runs.
  Q_INVOKABLE void submit();

signals:
  /// The password was changed: the page closes.
  void done();

private:
  void toast(const QString& text);

  QString current_;
  QString next_;
  QString repeated_;
};

} // namespace quorel
