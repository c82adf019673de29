/*
 * Turns error codes and federation state from the server into sentences in the user's language.
 * Both fedProblem overloads end in the same table of known codes, and federationLine takes its
 * text for an ended sharing from there as well. federationLine first collects the server names,
 * then picks exactly one case, and last decides on the buttons. JSON values are checked for their
 * type before use, so a malformed answer leads to an empty text or a plainer line, not to an
 * exception.
 */
#include "features/chat/federation.h"

#include "l10n/s.h"
#include "net/api_error.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace quorel::chat {

namespace {

// Holds pointers to UTF-16 literals, not QStrings, so that the table can be constexpr; a QString
// is built only for the entry that matches.
struct Problem
{
  QLatin1StringView code;
  const char16_t* en;
  const char16_t* fa;
};

// The codes federated servers answer with, a plain text in the body's `error`.
constexpr Problem kProblems[] = {
    {"org_not_connected"_L1,
     u"Their organisation is not connected to yours yet. Ask your admin to connect it.",
     u"سازمان او هنوز به سازمان شما وصل نیست. از مدیرتان بخواهید آن را وصل کند."},
    {"org_unreachable"_L1,
     u"Their organisation's server cannot be reached right now. Try again in a little while.",
     u"الان به سرور سازمان او دسترسی نیست. کمی بعد دوباره امتحان کنید."},
    {"not_allowed_external"_L1,
     u"You are not allowed to talk with other organisations. Ask your admin.",
     u"شما اجازه‌ی ارتباط با سازمان‌های دیگر "
     u"را ندارید. از مدیرتان بپرسید."},
    {"person_unavailable"_L1,
     u"This person cannot be reached (wrong address, or not allowed by their organisation).",
     u"به این فرد نمی‌شود دسترسی داشت "
     u"(نشانی اشتباه است یا سازمانش اجازه نمی‌دهد)."},
    {"room_not_allowed"_L1,
     u"This group or channel is not allowed to have members from other organisations. Ask your "
     u"admin.",
     u"این گروه یا کانال اجازه‌ی عضو از "
     u"سازمان‌های دیگر را ندارد. از مدیرتان بپرسید."},
    {"shared_room_ended"_L1,
     u"This conversation is no longer shared between organisations; it is kept here, read-only.",
     u"این گفتگو دیگر بین دو سازمان مشترک نیست؛ "
     u"همین‌جا فقط‌خواندنی نگه داشته شده است."},
    {"not_in_shared_room"_L1,
     u"This cannot be done in a conversation shared with another organisation.",
     u"این کار در گفتگویی که با سازمان دیگر مشترک است ممکن نیست."},
};

// Joins the server names in the English and the Persian sentences alike.
const QString kSeparator = u"، "_s;

/// The sentence of a known code, "" for any other.
QString problemText(const S& s, const QString& code)
{
  // The match is exact and case-sensitive: "Org_unreachable" finds nothing and gives "", which
  // callers take as the sign to use their own text.
  for (const Problem& problem : kProblems) {
    if (code == problem.code)
      return s.t(QString::fromUtf16(problem.en), QString::fromUtf16(problem.fa));
  }
  return {};
}

} // namespace

QString fedProblem(const S& s, const std::exception& error)
{
  // The pointer form of dynamic_cast gives null for other exception types, where the reference
  // form would throw.
  const auto* failure = dynamic_cast<const ApiError*>(&error);
  // Only the server's answer to a request carries a code; a failure without a response (a
  // refused connection, a time-out) or of another kind has none.
  if (!failure || failure->kind() != ApiError::Kind::BadResponse || !failure->body().isObject())
    return {};
  // The code is the text itself; the usual {"code", "message"} object is not a federation code.
  const QJsonValue code = failure->body().toObject().value(u"error");
  if (!code.isString())
    return {};
  return problemText(s, code.toString());
}

QString fedProblem(const S& s, const std::exception_ptr& error)
{
  // std::rethrow_exception must not be given a null pointer, so an empty one is answered before
  // it.
  if (!error)
    return {};
  try {
    // Rethrowing is how the exception behind the pointer is reached. Catching it by reference
    // keeps its real type, which the other overload needs to recognise an ApiError; the last
    // handler takes whatever does not derive from std::exception.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return fedProblem(s, e);
  } catch (...) {
    return {};
  }
}

FederationLine federationLine(const std::optional<QJsonObject>& info, const S& s)
{
  FederationLine line;
  // Comparing with QJsonValue(true) accepts only the boolean: a missing member, the text "true" or
  // the number 1 all leave the default line, of kind None.
  if (!info || info->value(u"shared") != QJsonValue(true))
    return line;

  const QJsonValue servers = info->value(u"servers");
  const QJsonArray list = servers.isArray() ? servers.toArray() : QJsonArray();
  // An entry that is not an object converts to an empty one, has no text name and is skipped by
  // the check below.
  for (const QJsonValue entry : list) {
    const QJsonValue name = entry.toObject().value(u"name");
    if (!name.isString())
      continue;
    line.names.append(name.toString());
    // A server without an online member counts as unreachable: {"name": "A"} puts A in both lists.
    if (entry.toObject().value(u"online") != QJsonValue(true))
      line.unreachable.append(name.toString());
  }
  const QJsonValue hostValue = info->value(u"host");
  const QString host = hostValue.isString() ? hostValue.toString() : QString();
  // Servers A and B with host B stay A, B; with host C the names become A, B, C. The host is added
  // after the loop, so it enters unreachable only if it was also listed as a server.
  if (!host.isEmpty() && !line.names.contains(host))
    line.names.append(host);

  const bool ended = info->value(u"ended") == QJsonValue(true);
  // Used twice, for the line's case and for the buttons. With a server down and a request open,
  // the line is Unreachable and the buttons still show; once ended, they do not.
  const bool request = info->value(u"request") == QJsonValue(true);
  // Tested first because an ended sharing outranks the rest: the line then says so even when a
  // server is also down, though unreachable stays filled.
  if (ended) {
    line.kind = FederationLine::Kind::Ended;
    line.tone = FederationLine::Tone::Muted;
    line.icon = u"link_off"_s;
    // The same sentence as the server's code for a room whose sharing ended.
    line.text = problemText(s, u"shared_room_ended"_s);
  } else if (!line.unreachable.isEmpty()) {
    // Names only the servers that are down: with A online and B not, the sentence speaks of B
    // alone.
    const QString names = line.unreachable.join(kSeparator);
    line.kind = FederationLine::Kind::Unreachable;
    line.tone = FederationLine::Tone::Warning;
    line.icon = u"cloud_off"_s;
    line.text = s.t(
        names + u" cannot be reached right now. Your messages are kept and sent by "
                u"themselves when it is back."_s,
        u"الان به "_s + names +
            u" دسترسی نیست. پیام‌هایتان نگه داشته "
            u"می‌شوند و بعد از برگشتن، خودکار فرستاده می‌شوند."_s);
  } else if (request) {
    line.kind = FederationLine::Kind::Request;
    line.tone = FederationLine::Tone::Body;
    line.icon = u"mark_unread_chat_alt"_s;
    line.text = s.t(u"A message from someone at "_s + host +
                        u". Reply or accept to continue, or block them."_s,
                    u"پیامی از فردی در "_s + host +
                        u". برای ادامه پاسخ بدهید یا بپذیرید؛ یا او را مسدود کنید."_s);
  } else {
    // Reached with no listed server down. Here the line lists all the names, the host included.
    const QString names = line.names.join(kSeparator);
    line.kind = FederationLine::Kind::Shared;
    line.tone = FederationLine::Tone::Muted;
    line.icon = u"public"_s;
    line.text =
        s.t(u"Shared with another organisation: "_s + names, u"مشترک با سازمان دیگر: "_s + names);
  }
  // The answer to a first message stays open while the sharing lasts, whatever the line says.
  line.buttons = request && !ended;
  return line;
}

} // namespace quorel::chat
