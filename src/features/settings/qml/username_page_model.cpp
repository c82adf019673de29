/*
 * Ties the embedded name field to the signed-in account and saves the name. The field reports
 * whether its text can be used, the session supplies the present name, and canSave() and
 * linkLine() are worked out from these on every read. Nothing is cached but acceptable_, so each
 * source's signal is passed on as changed.
 */
#include "features/settings/qml/username_page_model.h"

#include "account/session_notifier.h"
#include "features/onboarding/qml/save_username.h"
#include "features/settings/account_rules.h"
#include "kit/toasts.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

UsernamePageModel::UsernamePageModel(QObject* parent)
    : ScreenModel(parent)
{
  connect(&field_, &UsernameFieldModel::reported, this, [this](const QString&, bool ok) {
    acceptable_ = ok;
    emit changed();
  });
  // canSave and linkLine depend on the field's text, so QML must read them again whenever the
  // field changes.
  connect(&field_, &UsernameFieldModel::changed, this, &UsernamePageModel::changed);
}

UsernamePageModel::~UsernamePageModel() = default;

void UsernamePageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  field_.attach(scope);
  connect(&scope.read(sessionProvider), &SessionNotifier::changed, this,
          &UsernamePageModel::changed);
  emit changed();
}

QString UsernamePageModel::ownName() const
{
  const SessionNotifier* session = scope_.read(sessionProvider);
  // Without a session this is "", so canSave() then has no name to hold the new one against.
  return session && session->session() ? session->session()->profile.username : QString();
}

bool UsernamePageModel::canSave() const
{
  const QString name = field_.text().trimmed();
  // The comparison is exact: a change of letter case alone counts as a new name.
  return !saving() && acceptable_ && !name.isEmpty() && name != ownName();
}

QString UsernamePageModel::linkLine() const
{
  const S* s = language();
  const QString name = field_.text().trimmed();
  if (!s || name.isEmpty() || !acceptable_)
    return {};
  return settings::usernameLinkLine(name, *s);
}

void UsernamePageModel::submit()
{
  if (canSave())
    save();
}

void UsernamePageModel::save()
{
  Scope* scope = scope_.get();
  // Checked again here because QML can call save() directly, not only through submit().
  if (!scope || !canSave())
    return;
  // The name is copied at the press, so typing during the request doesn't alter what is sent.
  run([scope, name = field_.text().trimmed(),
       owner = QPointer<QObject>(this)] { return saveUsername(*scope, name, owner); },
      [this](bool ok) {
        if (!ok)
          return;
        const S* s = language();
        if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
          toasts->show(s->t(u"Saved"_s, u"ذخیره شد"_s));
        emit saved();
      });
}

} // namespace quorel
