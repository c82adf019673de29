#pragma once

// What a bot's buttons hand to other features of the application that are not built yet.
//
//   const QString outcome = co_await scope.read(keyboardStandInsProvider)
//                               .payInvoiceSheet(u"/invoices/7/pay"_s, 500000, title);
//
// KeyboardStandIns holds the places of the wallet's payment sheet, the résumé window's two
// pages and the phone-number sheet. Each one, for now, tells the user with a toast that it is
// coming soon (the sheet is "cancelled"); the features that bring them replace these methods.
// The chat picker is the application's own, handed in by its feature at start
// (setChatPicker); without it the picker picks nothing. Tests put a recording subclass in their
// place with Scope::override.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace quorel {

class KeyboardStandIns
{
public:
  explicit KeyboardStandIns(Scope& scope);
  virtual ~KeyboardStandIns() = default;

  /// The wallet's payment sheet for `amountRials` on `payPath`: "paid", "pending", "failed"
  /// or "cancelled"; it may throw an ApiError when the payment cannot start. For now it says
  /// "coming soon" and is "cancelled".
  virtual QCoro::Task<QString> payInvoiceSheet(QString payPath, qint64 amountRials, QString title);
  /// A job application in the résumé window. For now "coming soon".
  virtual void showApplication(const QString& applicationId);
  /// A person's résumé in the résumé window. For now "coming soon".
  virtual void showResume(qint64 userId, const QString& name);
  /// The sheet of one phone number (call or copy). For now "coming soon".
  virtual void callNumber(const QString& name, const QString& number);
  /// The chat picker: the rooms chosen, in ticking order (at most 50); none when it was
  /// closed. Without a picker handed in, "coming soon" and nothing is picked.
  virtual QCoro::Task<QList<qint64>> pickChatsToSend();

  /// The application's chat picker, for every window (set once by the feature that draws it).
  using ChatPicker = std::function<QCoro::Task<std::optional<QList<qint64>>>(Scope&)>;
  static void setChatPicker(ChatPicker picker);

protected:
  /// Toasts that `what` (English, Persian) is coming soon.
  void comingSoon(const QString& en, const QString& fa);

  Scope& scope_;
};

extern const Provider<KeyboardStandIns> keyboardStandInsProvider;

} // namespace quorel
