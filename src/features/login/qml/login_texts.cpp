#include "features/login/qml/login_texts.h"

#include "l10n/format.h"
#include "l10n/text_direction.h"

using namespace Qt::StringLiterals;

namespace quorel::login {

QString problemText(const S& s, Problem problem, int seconds)
{
  switch (problem) {
  case Problem::None:
    return {};
  case Problem::NotQuorelServer:
    return s.t(u"This address is not a Quorel server"_s, u"این آدرس یک سرور کورل نیست"_s);
  case Problem::Unreachable:
    return s.t(u"Could not reach the server"_s, u"ارتباط با سرور برقرار نشد"_s);
  case Problem::BadNumber:
    return s.t(u"This mobile number is not valid"_s, u"این شماره موبایل درست نیست"_s);
  case Problem::SmsFailed:
    return s.t(u"The sign-in code could not be sent by SMS. Try again a little later"_s,
               u"پیامک کد ورود فرستاده نشد. کمی بعد دوباره امتحان کنید"_s);
  case Problem::Wait:
    return smsAgainIn(s, seconds);
  case Problem::WrongCode:
    return s.t(u"The code is not right"_s, u"کد درست نیست"_s);
  case Problem::WrongCredentials:
    return s.t(u"Wrong username or password"_s, u"نام کاربری یا رمز عبور اشتباه است"_s);
  case Problem::SessionEnded:
    return s.t(u"Your session has ended. Please sign in again."_s,
               u"نشست شما به پایان رسید. لطفاً دوباره وارد شوید."_s);
  }
  return {};
}

QString smsAgainIn(const S& s, int seconds)
{
  const QString n = digitsOf(s.isFa(), QString::number(seconds));
  return s.t(u"Send the SMS again in "_s + n + u"s"_s,
             u"ارسال دوباره\u200Cی پیامک تا "_s + n + u" ثانیه\u200Cی دیگر"_s);
}

QString smsInsteadIn(const S& s, int seconds)
{
  const QString n = digitsOf(s.isFa(), QString::number(seconds));
  return s.t(u"Get the code by SMS in "_s + n + u"s"_s,
             u"دریافت کد با پیامک تا "_s + n + u" ثانیه\u200Cی دیگر"_s);
}

QString codeExplanation(const S& s, bool totp, bool viaApp, int length, const QString& number)
{
  if (totp)
    return s.t(u"Enter the 6-digit code from your authenticator app (Google Authenticator)."_s,
               u"کد ۶ رقمی برنامه\u200Cی احراز هویت (Google Authenticator) را وارد کنید."_s);
  const QString n = digitsOf(s.isFa(), QString::number(length));
  if (viaApp)
    return s.t(
        u"We sent a "_s + n +
            u"-digit code to the Quorel app on your other device (in the chat with "
            u"@devizuror).\nCan't reach it? In a minute you can get the code by SMS."_s,
        u"کد "_s + n +
            u" رقمی را به برنامه\u200Cی کورل روی دستگاه دیگرتان فرستادیم (در گفتگوی «ربات "
            u"کورل»).\nبه آن دسترسی ندارید؟ یک دقیقه بعد می\u200Cتوانید کد را با پیامک بگیرید."_s);
  // The number reads left to right inside Persian text, with the plus sign at its start.
  const QString isolated = ltrIsolate(digitsOf(s.isFa(), number));
  return s.t(u"We sent a "_s + n + u"-digit code by SMS to "_s + isolated,
             u"کد "_s + n + u" رقمی با پیامک به "_s + isolated + u" فرستاده شد"_s);
}

QString versionLine(const S& s, const QString& version)
{
  return s.t(u"App version: "_s, u"نسخه اپلیکیشن: "_s) + ltrIsolate(digitsOf(s.isFa(), version));
}

QString testCodeLine(const S& s, const QString& code)
{
  return s.t(u"Test code (no SMS on this server): "_s,
             u"کد آزمایشی (این سرور پیامک نمی‌فرستد): "_s) +
         ltrIsolate(digitsOf(s.isFa(), code));
}

QString inviteCodeLabel(const S& s, const QString& code)
{
  return s.t(u"Invite code: "_s, u"کد معرف: "_s) + ltrIsolate(code);
}

} // namespace quorel::login
