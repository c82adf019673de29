#pragma once

// The menu of one message: which entries it offers (a pure rule, testable as a table) and what
// each choice does.
//
//   const QList<ActionOption> entries = chat::actionEntries(facts, s);
//   MessageActions actions(scope, roomId);              // one per chat page
//   actions.setLookup([window](qint64 seq) { return window->messageOf(seq); });
//   const QString left = actions.choose(seq, u"copy"_s, selectedText); // "" when done here
//
// The page opens the menu (Nav.showActions at the pointer, the quick reactions on top) and
// hands the chosen id to choose(). Choices that need the page come back as the id the page
// still acts on: "react" (the emoji picker, then react()), "delete" (the question, then
// remove()), "reactions" (the reactions sheet), "report" (the report sheet, against
// authorOf()), "reply", "edit" and "select". Everything else
// is carried out here: reactions, downloads, copying, saving to Saved Messages, stars, pins,
// forwarding, reading aloud and the viewers (announced through `viewersReady` for the page's
// sheet). Failures are toasts; a reply landing after the
// page went is dropped.
//
// Secret chats: the body is sealed at rest. Copy, read aloud and edit work on the text opened
// on this device and are not offered while it is not open here; forwarding is not offered.

#include "base/scope.h"
#include "kit/action_option.h"
#include "media/downloads/downloads.h"
#include "store/records.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace quorel {

class S;

namespace chat {

/// The quick reactions over the menu, in order.
QStringList quickReactions();

/// What the entries of a message's menu depend on.
struct ActionFacts
{
  bool mine = false;
  qint64 seq = 0;
  QString kind = QStringLiteral("text");
  bool deleted = false;
  /// "dm", "secret", "saved", "group", "channel", "community", "bridged".
  QString roomType;
  /// The user owns or administers the room.
  bool manager = false;
  /// The text the actions work on: the body as stored, or a secret room's opened text.
  QString body;
  /// A sealed body this device has not opened: nothing offers its text.
  bool sealed = false;
  int attachments = 0;
  /// The `reactions` column as stored.
  QString reactions = QStringLiteral("[]");
  bool starred = false;
  bool pinned = false;
};

/// The menu's entries in order, each with its id, label, icon and danger flag.
QList<ActionOption> actionEntries(const ActionFacts& facts, const S& s);

/// The entries as the kit's menu takes them: [{id, label, icon, danger}].
QVariantList actionEntryMaps(const QList<ActionOption>& entries);

/// The emoji of a quick reaction's choice ("react:" and the emoji); none for anything else.
std::optional<QString> reactionOf(const QString& choice);

/// What "Copy" puts on the clipboard: the trimmed selection when it is not empty and lies in
/// the body, else the whole body.
QString copiedText(const QString& selected, const QString& body);

/// The downloads of a message's attachments, in order: those without a `url` are skipped; key
/// the attachment's id as text, else its url; the url made absolute on `server`; the name, or
/// "file".
QList<DownloadItem> downloadItems(const QList<QJsonObject>& attachments, const QString& server);

/// The viewers of a message as the sheet lists them: entries without a whole-number `user_id`
/// and the user (`me`) left out, the server's order kept.
QList<QJsonObject> viewersOf(const QList<QJsonObject>& seen, qint64 me);

} // namespace chat

class MessageActions : public QObject
{
  Q_OBJECT

public:
  /// The message of a seq as the page holds it; none when it has gone.
  using Lookup = std::function<std::optional<db::Message>(qint64 seq)>;

  MessageActions(Scope& scope, qint64 roomId, QObject* parent = nullptr);

  void setLookup(Lookup lookup) { lookup_ = std::move(lookup); }
  /// Opens the forward sheet for one message of this room (the page's chat picker).
  void setForwarder(std::function<void(qint64 seq)> forwarder)
  {
    forwarder_ = std::move(forwarder);
  }
  /// The room's type and whether the user manages it (owner or admin).
  void setRoom(const QString& type, bool manager);

  /// The facts of a message in this room.
  chat::ActionFacts factsOf(const db::Message& message) const;

  /// The menu's entries for the message (empty when it has gone).
  Q_INVOKABLE QVariantList entries(qint64 seq) const;
  /// Carries out a choice of the menu; answers the id the page still acts on, else "".
  /// `selectedText` is the list's current text selection.
  Q_INVOKABLE QString choose(qint64 seq, const QString& id, const QString& selectedText = {});

  /// Toggles the user's reaction `emoji`.
  Q_INVOKABLE void react(qint64 seq, const QString& emoji);
  /// Deletes the message (the page asked first).
  Q_INVOKABLE void remove(qint64 seq);

  // The choices carried out here, one each.
  void download(const db::Message& message);
  void copy(const db::Message& message, const QString& selectedText);
  void save(qint64 seq);
  void star(const db::Message& message);
  void pin(const db::Message& message);
  void forward(qint64 seq);
  void showSeenBy(qint64 seq);
  void readAloud(const db::Message& message);

  /// The author of a message the page holds (the person a report is against); 0 when it has
  /// gone.
  Q_INVOKABLE double authorOf(qint64 seq) const;

signals:
  /// The viewers of a message, for the page's "Viewers" sheet: [{user_id, display_name,
  /// username}], the user left out.
  void viewersReady(qint64 seq, const QVariantList& viewers);

private:
  /// The text the actions work on (a secret room's opened text); none while it is sealed.
  std::optional<QString> textOf(const db::Message& message) const;
  void toast(const QString& en, const QString& fa);
  void failed();
  const S* language() const;

  QPointer<Scope> scope_;
  qint64 roomId_ = 0;
  QString roomType_;
  bool manager_ = false;
  Lookup lookup_;
  std::function<void(qint64 seq)> forwarder_;
};

} // namespace quorel
