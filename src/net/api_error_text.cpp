/*
 * Chooses the sentence a user sees for a failed call, in English or Persian. The kind decides
 * first, and only a bad response goes on to the status tests; the server's own code and message
 * are not shown.
 */
#include "net/api_error_text.h"

#include "l10n/format.h"

using namespace Qt::StringLiterals;

namespace quorel {

QString somethingWentWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

QString errorText(const ApiError& error, const S& s)
{
  switch (error.kind()) {
  case ApiError::Kind::Connection:
    return s.t(u"Could not reach the server"_s, u"ارتباط با سرور برقرار نشد"_s);
  case ApiError::Kind::Timeout:
    return s.t(u"The server did not answer in time. Try again."_s,
               u"سرور به موقع پاسخ نداد. دوباره امتحان کنید."_s);
  case ApiError::Kind::Format:
    return s.t(u"The server's answer could not be read"_s, u"پاسخ سرور خوانده نشد"_s);
  // A cancelled call has no wording of its own, so callers that want silence must test isCancelled
  // first.
  case ApiError::Kind::Cancelled:
    return somethingWentWrong(s);
  case ApiError::Kind::BadResponse:
    break;
  }
  const int status = error.status();
  if (status == 403)
    return s.t(u"You are not allowed to do this"_s, u"اجازه\u200Cی این کار را ندارید"_s);
  if (status == 404)
    return s.t(u"Not found"_s, u"پیدا نشد"_s);
  if (status == 429) {
    // A wait of 0 is treated like an unknown one, which avoids "Try again in 0s".
    if (const std::optional<int> wait = error.retryAfter(); wait && *wait > 0) {
      const QString n = digitsOf(s.isFa(), QString::number(*wait));
      return s.t(u"Too many tries. Try again in "_s + n + u"s."_s,
                 u"تلاش\u200Cها زیاد شد. "_s + n + u" ثانیه\u200Cی دیگر دوباره امتحان کنید."_s);
    }
    return s.t(u"Too many tries. Try again a little later."_s,
               u"تلاش\u200Cها زیاد شد. کمی بعد دوباره امتحان کنید."_s);
  }
  if (status >= 500 && status <= 599)
    return s.t(u"The server ran into a problem. Try again a little later."_s,
               u"سرور به مشکل خورد. کمی بعد دوباره امتحان کنید."_s);
  // Reached by statuses without a sentence of their own, such as 400 or 409.
  return somethingWentWrong(s);
}

} // namespace quorel
