#pragma once

// The operators' verification badges page: a badge (blue, gold, gray, or none) for whoever
// holds an @ID.
//
//   VerificationModel { id: vm }
//   KitTextField { onTextEdited: vm.username = text }
//   ListRadio { checked: vm.badge === "gold"; onTapped: vm.badge = "gold" }
//   KitButton { enabled: vm.canSave; onClicked: vm.save() }
//
// Save sends the @ID trimmed and the badge ("" for none) and keeps both for the next one; the
// server's 404 is "Not found", any other refusal "Something went wrong".

#include "base/screen_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class VerificationModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString username READ username WRITE setUsername NOTIFY changed)
  /// "blue", "gold", "gray" or "none".
  Q_PROPERTY(QString badge READ badge WRITE setBadge NOTIFY changed)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)

public:
  explicit VerificationModel(QObject* parent = nullptr);

  QString username() const { return username_; }
  void setUsername(const QString& username);
  QString badge() const { return badge_; }
  /// Anything but the four choices is ignored.
  void setBadge(const QString& badge);
  bool canSave() const { return !busy() && !username_.trimmed().isEmpty(); }

  /// PUT /admin/verify.
  Q_INVOKABLE void save();

private:
  void toast(const QString& en, const QString& fa);

  QString username_;
  QString badge_ = QStringLiteral("blue");
};

} // namespace quorel
