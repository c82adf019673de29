/*
 * Answers a keyboard's requests for payment, résumé and phone features with a toast, and passes
 * chat picking to a function registered for the whole process. Each scope gets its own object from
 * the provider, while the picker is shared by all of them.
 */
#include "features/chat/keyboard_stand_ins.h"

#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

KeyboardStandIns::KeyboardStandIns(Scope& scope)
    : scope_(scope)
{}

// "Payment" becomes "Payment · coming soon"; the language in force at the call decides which text
// is shown.
void KeyboardStandIns::comingSoon(const QString& en, const QString& fa)
{
  const S& s = scope_.read(languageProvider).s();
  scope_.read(toastsProvider).show(s.t(en + u" · coming soon"_s, fa + u" · به‌زودی"_s));
}

QCoro::Task<QString> KeyboardStandIns::payInvoiceSheet(QString payPath, qint64 amountRials,
                                                       QString title)
{
  Q_UNUSED(payPath)
  Q_UNUSED(amountRials)
  Q_UNUSED(title)
  comingSoon(u"Payment"_s, u"پرداخت"_s);
  // Returns without suspending, so InlineKeyboardModel::pay() clears its busy mark before press()
  // returns.
  co_return u"cancelled"_s;
}

void KeyboardStandIns::showApplication(const QString& applicationId)
{
  Q_UNUSED(applicationId)
  comingSoon(u"Job application"_s, u"درخواست شغلی"_s);
}

void KeyboardStandIns::showResume(qint64 userId, const QString& name)
{
  Q_UNUSED(userId)
  Q_UNUSED(name)
  comingSoon(u"Résumé"_s, u"رزومه"_s);
}

void KeyboardStandIns::callNumber(const QString& name, const QString& number)
{
  Q_UNUSED(name)
  Q_UNUSED(number)
  comingSoon(u"Phone number"_s, u"شماره تلفن"_s);
}

namespace {

// A function-local static is built on first use, so setChatPicker() works even during static
// initialisation.
KeyboardStandIns::ChatPicker& chatPicker()
{
  static KeyboardStandIns::ChatPicker picker;
  return picker;
}

} // namespace

void KeyboardStandIns::setChatPicker(ChatPicker picker)
{
  chatPicker() = std::move(picker);
}

QCoro::Task<QList<qint64>> KeyboardStandIns::pickChatsToSend()
{
  // An empty std::function tests false and falls through to the toast.
  if (const ChatPicker& picker = chatPicker()) {
    const std::optional<QList<qint64>> picked = co_await picker(scope_);
    // A closed picker gives nullopt, which becomes an empty list, the same result as picking
    // nothing.
    co_return picked.value_or(QList<qint64>{});
  }
  comingSoon(u"Choosing chats"_s, u"انتخاب گفتگو"_s);
  co_return QList<qint64>{};
}

const Provider<KeyboardStandIns> keyboardStandInsProvider{
    [](Scope& s) { return std::make_unique<KeyboardStandIns>(s); }};

} // namespace quorel
