#pragma once

// The composer's decisions that depend only on what it holds: what the send button shows and
// does, which text a submit sends, whether a key typed elsewhere in the chat goes into the
// field, mentions found in the text, which voice takes are kept, the types of picked files and
// the keys under which a bot's controls are remembered.
//
//   SendButton b = sendButtonOf({.trimmedEmpty = false, .editing = true});   // SendButton::check
//   std::optional<QString> query = mentionQuery(u"hi @sa"_s);                 // "sa"
//   MentionInsert done = insertMention(u"hi @sa there"_s, 6, u"sara"_s);
//   // done.text == "hi @sara  there", done.caret == 9

#include "base/preferences.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <Qt>

#include <optional>

namespace quorel::composer {

// ---- the send button ----

/// What the composer holds that decides its send button.
struct SendFacts
{
  bool voiceDraft = false;
  bool recording = false;
  /// The field's text, trimmed, is empty.
  bool trimmedEmpty = true;
  bool editing = false;
  /// Editing a message whose attachments are not empty: the field is its caption.
  bool editingCaption = false;
  /// The edited message's body (before this edit) is empty.
  bool editedBodyEmpty = true;
  bool secret = false;
};

enum class SendButton
{
  sendVoice,  ///< sends the voice draft
  stop,       ///< stops the recording and keeps it for preview
  check,      ///< submits the edit
  send,       ///< submits the text
  disabled,   ///< a send icon that does nothing (secret chats, nothing typed)
  microphone, ///< starts a recording
};

/// Whether the field has something to submit: text, or an emptied caption that removes the
/// caption of the message being edited.
bool hasContent(const SendFacts& facts);

/// The send button's state: the first row of the table that applies.
SendButton sendButtonOf(const SendFacts& facts);

/// Whether a message's attachments text holds attachments (neither empty nor "[]").
bool hasAttachments(const QString& attachments);

/// The text a submit sends: the field's text trimmed (JavaScript white space); none when there
/// is nothing to send. An empty text goes only when it removes an edited message's caption.
std::optional<QString> submitText(const QString& text, bool editingCaption, bool editedBodyEmpty);

// ---- typing anywhere in the chat ----

/// What a key pressed in the field does, tested in this order: Control+V without Shift pastes
/// (files as well as text), a key that sends under the user's send key submits, Escape ends
/// reply or edit mode (only while one is on), anything else is the field's own.
enum class FieldKey
{
  field,
  paste,
  submit,
  cancel
};

FieldKey fieldKeyOf(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, SendKey mode,
                    bool replyingOrEditing);

/// What decides whether a key typed elsewhere in the chat goes into the field.
struct TypeHereFacts
{
  /// The key's text (empty for keys that carry none).
  QString text;
  Qt::KeyboardModifiers modifiers;
  bool fieldFocused = false;
  /// The focused element is a text field, or inside one.
  bool focusInTextField = false;
  /// The chat is the topmost page: no dialog or other page above it.
  bool chatOnTop = true;
  bool recording = false;
};

/// Whether the composer takes the typed character into its field.
bool typesHere(const TypeHereFacts& facts);

/// The field's text after the character `typed` replaced the selection `start`..`end` (appended
/// when the selection is invalid), and the caret after it.
struct TextEdit
{
  QString text;
  int caret = 0;
};
TextEdit replaceSelection(const QString& text, int start, int end, const QString& typed);

// ---- mentions ----

/// The word after an "@" that starts the text or follows white space and reaches the caret
/// (`beforeCaret` is the text before the caret); it may be empty. None when there is no such
/// "@".
std::optional<QString> mentionQuery(const QString& beforeCaret);

/// The members offered for `query`, in the server's order, at most six: not the signed-in user
/// (`selfId`), with a username, whose lower-cased display name or username contains the
/// lower-cased query. Entries that are not objects are left out.
QList<QJsonObject> mentionCandidates(const QJsonArray& members, const QString& query,
                                     qint64 selfId);

/// The text after `username` was mentioned at the last "@" before `caret`: "@", the username
/// and one space replace the typed word; the caret right after the space.
TextEdit insertMention(const QString& text, int caret, const QString& username);

// ---- voice notes ----

/// Whether a stopped take becomes a voice draft: a file was written and the take lasted at
/// least one second or gave at least eight level samples.
bool keepsTake(bool hasPath, qint64 elapsedMs, int samples);

/// The duration a voice draft reports: its whole seconds in milliseconds, plus 500.
qint64 voiceDurationMs(qint64 elapsedMs);

/// The name of a voice note's file made at `msSinceEpoch`.
QString voiceFileName(qint64 msSinceEpoch);

// ---- files ----

/// The type of a picked or pasted file by its extension (what follows the last ".",
/// lower-cased; the whole name without one); none for extensions outside the table.
std::optional<QString> mimeOfFileName(const QString& name);

// ---- bot controls ----

/// The preference keys of a bot's commands, its menu button in a room and the keyboard closed
/// in a room.
QString botCommandsKey(qint64 bot);
QString botMenuKey(qint64 bot, qint64 room);
QString botKeyboardClosedKey(qint64 room);

/// A stored JSON text read back as an array of objects; none when missing, not JSON, or of
/// another shape.
std::optional<QList<QJsonObject>> storedObjectList(const QString& stored);
/// A stored JSON text read back as an object; none when missing, not JSON, or of another shape.
std::optional<QJsonObject> storedObject(const QString& stored);

/// A menu button kept only when it opens a web app.
std::optional<QJsonObject> webAppMenuButton(const QJsonObject& answer);

} // namespace quorel::composer
