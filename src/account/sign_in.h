#pragma once

// The typed outcomes of the sign-in calls of SessionNotifier.
//
//   try {
//     const OtpSent sent = co_await session.requestOtp(info, phone);
//   } catch (const OtpWait& wait) {      // rate limit: try again in wait.seconds
//   } catch (const LoginFailure& f) {    // f.rejected, f.smsFailed, or neither
//   }
//
// probe() throws NotQuorelServer (unreachable, or not this product). Other errors (a reply without
// a required member, a cancellation) reach the caller as the ApiError they are.

#include <QJsonValue>
#include <QString>

#include <exception>
#include <optional>

namespace quorel {

/// The server's answer to a code request.
struct OtpSent
{
  QString phone;                       // the number the code went to
  int retryAfter = 60;                 // seconds before another code may be requested
  int length = 5;                      // digits of the code
  QString via = QStringLiteral("sms"); // "sms", or "app" (the app on another signed-in device)
  int smsAfter = 0;                    // seconds after which an SMS may be asked for instead
  std::optional<QString> devCode;      // the code itself, from a server that sends no SMS

  /// Throws ApiError::format when `phone` is missing or a member has the wrong type.
  static OtpSent fromJson(const QJsonValue& reply);
};

/// The server says to wait before asking for another code.
class OtpWait : public std::exception
{
public:
  explicit OtpWait(int seconds)
      : seconds(seconds)
  {}
  const char* what() const noexcept override { return "wait before asking for another code"; }
  int seconds;
};

/// A sign-in call failed: `rejected` (the number, code or password was refused), `smsFailed`
/// (the server could not send the SMS), or neither (no connection, a server error).
class LoginFailure : public std::exception
{
public:
  explicit LoginFailure(bool rejected = false, bool smsFailed = false)
      : rejected(rejected)
      , smsFailed(smsFailed)
  {}
  const char* what() const noexcept override { return "sign-in failed"; }
  bool rejected;
  bool smsFailed;
};

/// The address does not answer as a server of this product. `unreachable`: nothing answered
/// at all (no connection, a time-out, a gateway without its server), as opposed to an answer
/// that is not this product's.
class NotQuorelServer : public std::exception
{
public:
  explicit NotQuorelServer(bool unreachable = false)
      : unreachable(unreachable)
  {}
  const char* what() const noexcept override
  {
    return unreachable ? "the server could not be reached" : "not a Quorel server";
  }
  bool unreachable;
};

} // namespace quorel
