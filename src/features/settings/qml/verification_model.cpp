/*
 * Holds an operator's choice of @ID and badge and sends both in one request. The setters store and
 * announce changes, canSave() in the header gates save(), and the outcome is told by a toast.
 * Neither field is cleared afterwards.
 */
#include "features/settings/qml/verification_model.h"

#include "chat/api/admin_api.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_error.h"

using namespace Qt::StringLiterals;

namespace quorel {

VerificationModel::VerificationModel(QObject* parent)
    : ScreenModel(parent)
{}

void VerificationModel::setUsername(const QString& username)
{
  if (username == username_)
    return;
  // Kept as typed, spaces included; canSave() and save() trim their own copies.
  username_ = username;
  emit changed();
}

void VerificationModel::setBadge(const QString& badge)
{
  // A refused badge leaves the old one and emits nothing.
  if (badge == badge_ ||
      !(badge == u"blue" || badge == u"gold" || badge == u"gray" || badge == u"none"))
    return;
  badge_ = badge;
  emit changed();
}

void VerificationModel::toast(const QString& en, const QString& fa)
{
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(en, fa));
}

void VerificationModel::save()
{
  AdminApi* admin = scope_.read(adminApiProvider);
  if (!admin || !canSave())
    return;
  const QString name = username_.trimmed();
  // "none" exists only on the page; the request carries an empty text for it.
  const QString badge = badge_ == u"none" ? QString() : badge_;
  run([admin, name, badge,
       owner = QPointer<QObject>(this)] { return admin->verifyHandle(name, badge, owner); },
      [this] { toast(u"Badge saved"_s, u"نشان ثبت شد"_s); },
      {.failed = [this](const std::exception& e) {
        const auto* api = dynamic_cast<const ApiError*>(&e);
        // The cast gives null for an exception that is not an ApiError, which then gets the
        // general message.
        if (api && api->status() == 404)
          toast(u"Not found"_s, u"پیدا نشد"_s);
        else
          toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
      }});
}

} // namespace quorel
