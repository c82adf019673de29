/*
 * Holds the checks and bilingual texts for starting chats as plain functions of their arguments,
 * with no state beyond a compiled pattern. CreateRoomModel uses isRoomType to filter kinds and
 * roomValid to decide whether creation may start.
 */
#include "features/newchat/new_chat_rules.h"

#include "l10n/s.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The example server of the federated-address note.
constexpr QStringView kExampleHost = u"chat.example.org";

} // namespace

bool looksLikeFedAddress(const QString& text)
{
  // The host needs a dot and a final part of two or more letters: "sara:chat.example.org" matches,
  // "sara:localhost" does not. A port fails too, since the host part admits no colon.
  static const QRegularExpression address(u"^@?[^@:\\s]+:[a-z0-9.\\-]+\\.[a-z]{2,}$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
  return address.match(text.trimmed()).hasMatch();
}

QString fedNoteText(const S& s)
{
  const QString host = kExampleHost.toString();
  // In the Persian text, left-to-right marks surround the address so that its parts keep their
  // order inside a right-to-left sentence.
  return s.t(u"Nobody found at this address. Check it (like @name:"_s + host +
                 u"); their organisation may not be connected to yours yet, or may not allow it."_s,
             u"کسی با این نشانی پیدا نشد. نشانی را بررسی کنید (مثل \u200E@name:"_s + host +
                 u"\u200E)؛ ممکن است سازمان او هنوز به سازمان شما وصل نباشد یا اجازه ندهد."_s);
}

QString notAddedText(const S& s, const QStringList& names)
{
  if (names.isEmpty())
    return {};
  // clang-format off
  const QString fa = u" اضافه نشد، چون در تنظیمات حریم خصوصی اجازه‌ی این کار را به شما نداده است. می‌توانید لینک دعوت را برایش بفرستید."_s;
  // clang-format on
  return s.t(u"Not added because of their privacy settings: "_s + names.join(u", "_s) +
                 u". You can send them the invite link."_s,
             names.join(u"، "_s) + fa);
}

namespace newchat {

bool isRoomType(const QString& type)
{
  return type == u"group" || type == u"channel" || type == u"community";
}

bool roomValid(const QString& name, bool isPublic, const QString& handleStatus)
{
  if (name.trimmed().isEmpty())
    return false;
  // The status counts only for public rooms: a private one passes with any status, while a public
  // one still being checked does not.
  return !isPublic || handleStatus == u"available";
}

} // namespace newchat

} // namespace quorel
