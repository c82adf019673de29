#pragma once

// The username page: the account's @ID in the @ID field, its link and Save.
//
//   UsernamePageModel { id: page; onSaved: Nav.pop(root) }
//   UsernameField { model: page.field; onSubmitted: page.submit() }
//   KitButton { enabled: page.canSave; onClicked: page.save() }
//
// Save can be pressed while the field's last report said the name can be used, the trimmed
// name is not empty, differs from the account's @ID and no save runs. A saved name says "Saved"
// and closes the page; a refused one is said by saveUsername and the page stays.

#include "base/screen_model.h"
#include "features/onboarding/qml/username_field_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class UsernamePageModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::UsernameFieldModel* field READ field CONSTANT)
  Q_PROPERTY(bool canSave READ canSave NOTIFY changed)
  Q_PROPERTY(bool saving READ saving NOTIFY changed)
  /// "Your link: " and the address of the name, while it can be used; else "".
  Q_PROPERTY(QString linkLine READ linkLine NOTIFY changed)

public:
  explicit UsernamePageModel(QObject* parent = nullptr);
  ~UsernamePageModel() override;

  void attach(Scope& scope) override;

  UsernameFieldModel* field() { return &field_; }
  bool canSave() const;
  bool saving() const { return busy(); }
  QString linkLine() const;

  Q_INVOKABLE void save();
  /// Enter in the field: saves only when Save could be pressed.
  Q_INVOKABLE void submit();

signals:
  void saved();

private:
  QString ownName() const;

  UsernameFieldModel field_;
  /// What the field last reported.
  bool acceptable_ = true;
};

} // namespace quorel
