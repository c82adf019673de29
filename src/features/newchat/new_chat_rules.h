#pragma once

// Rules of the new-message and new-room pages and of the people picker that hold without a
// screen: the form of a person's address on another organisation's server, the texts of the
// federated-address note and of the people a new room could not take, and when "Create" is
// allowed.
//
//   looksLikeFedAddress(u"@sara:chat.example.org")   // true
//   notAddedText(s, {u"Sara"_s, u"Reza"_s})          // "Not added because of ...: Sara, Reza. ..."

#include <QString>
#include <QStringList>

namespace quorel {

class S;

/// True when the trimmed text is a name, a colon and a host ("@" first optional), any case.
bool looksLikeFedAddress(const QString& text);

/// The note shown when a search for such an address finds no one.
QString fedNoteText(const S& s);

/// The dialog's text for people a new room could not take; "" for none.
QString notAddedText(const S& s, const QStringList& names);

namespace newchat {

/// The room kinds a creation page makes.
bool isRoomType(const QString& type);

/// "Create" is allowed: a name that is not only spaces and, for a public room, a handle the
/// server said is available.
bool roomValid(const QString& name, bool isPublic, const QString& handleStatus);

/// The longest room name, in characters (text::codePoints).
inline constexpr int kMaxNameLength = 64;

} // namespace newchat

} // namespace quorel
