#pragma once

// What the chat repository and the outbox need of the secret-chat key store: sealing a body
// for a secret room, opening a sealed body ("e2e1:..."), and the plain text of a body opened
// earlier in this run. The secret-chat store (chat/secret/secret.h) implements it.
//
// Bodies stay sealed at rest: the cache keeps the "e2e1:" text in `messages.body` and in
// `rooms.preview`; plain text lives only in the store's memory, keyed by room and sealed text.
// Screens show a sealed text through cachedPlain() (or shownText()), and ask decrypt() for
// one the store has not opened yet (lists through a SealedOpener, chat/sealed_opener.h). What a
// screen works on (an edit, a copy, a quote, a reply's bar) is openedBody(): none while the body is
// sealed here, so nothing sealed reaches a field, the clipboard or another message; what it only
// shows is shownBody(): "🔒" until opened.
//
//   const std::optional<QString> text = openedBody(repo->secrets(), roomId, message.body);
//   label->setText(shownBody(repo->secrets(), roomId, room.preview));
//
// The outbox seals the body of a message to a secret room before it posts it:
//
//   const QString body = co_await repo.sealBody(roomId, text); // as it is for other rooms
//   const QString edited = co_await repo.sealBody(roomId, text, ChatRepository::BodyUse::Edit);
//
// A new message's empty body stays empty; an edit seals even an empty text.
// sealBody throws NoSecretKey while the chat has no key on this device (the peer has not
// accepted yet, the chat lives on another device of the user, the private key is gone), and
// UnknownRoomKind (a NoSecretKey) for a room neither the cache nor the server says is another
// kind (it could be a secret chat): nothing is sent then, and the message is marked failed. A
// room the cache does not hold is asked about on the server first.

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

namespace quorel {

/// Sealing in a secret chat that has no key on this device.
class NoSecretKey : public std::runtime_error
{
public:
  NoSecretKey()
      : std::runtime_error("no key for this secret chat on this device")
  {}

protected:
  explicit NoSecretKey(const char* what)
      : std::runtime_error(what)
  {}
};

/// Sealing for a room that neither the cache nor the server says is no secret chat: it might
/// be one, so nothing goes. It is a NoSecretKey for those who only ask whether a body could be
/// sealed.
class UnknownRoomKind : public NoSecretKey
{
public:
  UnknownRoomKind()
      : NoSecretKey("the kind of this chat is not known")
  {}
};

class SealedBodies
{
public:
  virtual ~SealedBodies() = default;

  /// `plain` sealed for `roomId`; throws NoSecretKey when this device has no key for it.
  virtual QCoro::Task<QString> encrypt(qint64 roomId, QString plain) = 0;
  /// The plain text of a sealed body of `roomId`, or none when this device cannot open it.
  /// Never throws.
  virtual QCoro::Task<std::optional<QString>> decrypt(qint64 roomId, QString body) = 0;
  /// The plain text of a body of `roomId` sealed or opened earlier in this run, or none.
  virtual std::optional<QString> cachedPlain(qint64 roomId, const QString& body) const = 0;

  /// A text as shown: a sealed one opened through cachedPlain, "🔒" while it is not known;
  /// any other text as it is. A preview's poll or location mark ("📊 ", "📍 ") stays in front.
  QString shownText(qint64 roomId, const QString& text) const;

  /// True for a body written sealed.
  static bool isSealed(const QString& body) { return body.startsWith(QLatin1String("e2e1:")); }
};

/// The text a screen works on (an edit's field, a copy, a quote): a body as it is, a sealed one's
/// plain text once it was sealed or opened in this run; none while it is sealed and not opened
/// here (or there is no store to open it).
inline std::optional<QString> openedBody(const SealedBodies* store, qint64 roomId,
                                         const QString& body)
{
  if (!SealedBodies::isSealed(body))
    return body;
  return store ? store->cachedPlain(roomId, body) : std::nullopt;
}

/// The sealed body in a body or a room's preview as it is stored: the preview's poll or location
/// mark ("📊 ", "📍 ") left out; empty when the text is not sealed.
inline QString sealedPart(const QString& text)
{
  for (const QString& mark :
       {QStringLiteral("\U0001F4CA "), QStringLiteral("\U0001F4CD "), QString()}) {
    if (text.startsWith(mark) && SealedBodies::isSealed(text.mid(mark.size())))
      return text.mid(mark.size());
  }
  return {};
}

/// A body or a room's preview as a screen shows it: shownText through `store`, and "🔒" for
/// every sealed text when there is no store.
inline QString shownBody(const SealedBodies* store, qint64 roomId, const QString& text)
{
  const QString body = sealedPart(text);
  if (body.isEmpty())
    return text;
  const std::optional<QString> plain =
      store ? store->cachedPlain(roomId, body) : std::optional<QString>();
  return text.left(text.size() - body.size()) + plain.value_or(QStringLiteral("\U0001F512"));
}

inline QString SealedBodies::shownText(qint64 roomId, const QString& text) const
{
  return shownBody(this, roomId, text);
}

} // namespace quorel
