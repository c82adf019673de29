/*
 * Makes the composer's decisions as plain functions of their arguments; nothing is remembered
 * between calls except a compiled pattern and a table of file types. hasContent() decides for the
 * button what submitText() decides for the text, so the two conditions must change together, or
 * the button would offer a send that submits nothing. A mention takes three steps: mentionQuery()
 * finds the word at the caret, mentionCandidates() picks the members to offer and insertMention()
 * replaces the word.
 */
#include "features/composer/composer_rules.h"

#include "l10n/text_direction.h"
#include "text/ecma_regex.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace quorel::composer {

bool hasContent(const SendFacts& facts)
{
  return !facts.trimmedEmpty || (facts.editingCaption && !facts.editedBodyEmpty);
}

SendButton sendButtonOf(const SendFacts& facts)
{
  // The order of the tests is the rule. A voice draft wins over typed text, and secret counts only
  // when there is nothing to submit, so a secret chat with text still gets the send button.
  // Emptying the caption "Hi" during an edit gives check, because editedBodyEmpty is false.
  if (facts.voiceDraft)
    return SendButton::sendVoice;
  if (facts.recording)
    return SendButton::stop;
  if (hasContent(facts))
    return facts.editing ? SendButton::check : SendButton::send;
  if (facts.secret)
    return SendButton::disabled;
  return SendButton::microphone;
}

bool hasAttachments(const QString& attachments)
{
  return !attachments.isEmpty() && attachments != u"[]"_s;
}

std::optional<QString> submitText(const QString& text, bool editingCaption, bool editedBodyEmpty)
{
  const QString trimmed = text::ecmaTrimmed(text).toString();
  if (trimmed.isEmpty() && !(editingCaption && !editedBodyEmpty))
    return std::nullopt;
  return trimmed;
}

FieldKey fieldKeyOf(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat, SendKey mode,
                    bool replyingOrEditing)
{
  if (key == Qt::Key_V && modifiers.testFlag(Qt::ControlModifier) &&
      !modifiers.testFlag(Qt::ShiftModifier))
    return FieldKey::paste;
  if (sendsMessage(key, modifiers, autoRepeat, mode))
    return FieldKey::submit;
  if (key == Qt::Key_Escape && replyingOrEditing)
    return FieldKey::cancel;
  return FieldKey::field;
}

bool typesHere(const TypeHereFacts& facts)
{
  if (facts.text.isEmpty())
    return false;
  // Return, Tab, Backspace and Delete carry control characters as their text (13, 9, 8 and 127),
  // so they are refused here and keep their usual effect.
  for (const char32_t c : facts.text.toUcs4())
    if (c < 32 || c == 127)
      return false;
  if (facts.modifiers & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier))
    return false;
  return !facts.fieldFocused && !facts.focusInTextField && facts.chatOnTop && !facts.recording;
}

TextEdit replaceSelection(const QString& text, int start, int end, const QString& typed)
{
  // A selection made backwards has its start after its end. For "hello" with 4 and 1 and "a"
  // typed, from is 1 and to is 4, which gives "hao" with the caret at 2.
  const int from = std::min(start, end);
  const int to = std::max(start, end);
  if (from < 0 || to > text.size())
    return {text + typed, int(text.size() + typed.size())};
  return {text.left(from) + typed + text.mid(to), int(from + typed.size())};
}

std::optional<QString> mentionQuery(const QString& beforeCaret)
{
  // The "@" must start the text or follow white space, so "me@home" is no mention. "hi @" gives an
  // empty query, and "hi @sa " gives none because the space ends the word.
  static const QRegularExpression pattern = text::ecmaRegex(uR"((?:^|\s)@([\p{L}\p{N}_.\-]*)$)");
  const QRegularExpressionMatch match = pattern.match(text::withoutLoneSurrogates(beforeCaret));
  if (!match.hasMatch())
    return std::nullopt;
  return match.captured(1);
}

QList<QJsonObject> mentionCandidates(const QJsonArray& members, const QString& query, qint64 selfId)
{
  const QString wanted = query.toLower();
  QList<QJsonObject> kept;
  for (const QJsonValue& value : members) {
    if (kept.size() == 6)
      break;
    if (!value.isObject())
      continue;
    const QJsonObject member = value.toObject();
    const QJsonValue id = member.value("user_id");
    // An entry whose user_id is missing or not a number cannot be compared and stays eligible.
    if (id.isDouble() && qint64(id.toDouble()) == selfId)
      continue;
    const QString username = member.value("username").toString();
    if (username.isEmpty())
      continue;
    const QString name = member.value("display_name").toString();
    if (wanted.isEmpty() || name.toLower().contains(wanted) || username.toLower().contains(wanted))
      kept.append(member);
  }
  return kept;
}

TextEdit insertMention(const QString& text, int caret, const QString& username)
{
  const int at = std::clamp(caret, 0, int(text.size()));
  const int i = text.left(at).lastIndexOf(u'@');
  if (i < 0)
    return {text, at};
  // The 2 counts the "@" and the space: "@b" with the caret at 2 and "bob" becomes "@bob " with
  // the caret at 0 + 3 + 2 = 5.
  return {text.left(i) + u'@' + username + u' ' + text.mid(at), int(i + username.size() + 2)};
}

bool keepsTake(bool hasPath, qint64 elapsedMs, int samples)
{
  return hasPath && (elapsedMs >= 1000 || samples >= 8);
}

qint64 voiceDurationMs(qint64 elapsedMs)
{
  // The integer division drops the part below a second: 2340 and 2900 both give 2500, and 999
  // gives 500.
  return elapsedMs / 1000 * 1000 + 500;
}

QString voiceFileName(qint64 msSinceEpoch)
{
  return u"voice-"_s + QString::number(msSinceEpoch) + u".m4a"_s;
}

std::optional<QString> mimeOfFileName(const QString& name)
{
  static const QHash<QString, QString> types{
      {u"jpg"_s, u"image/jpeg"_s},
      {u"jpeg"_s, u"image/jpeg"_s},
      {u"png"_s, u"image/png"_s},
      {u"gif"_s, u"image/gif"_s},
      {u"webp"_s, u"image/webp"_s},
      {u"mp4"_s, u"video/mp4"_s},
      {u"mov"_s, u"video/quicktime"_s},
      {u"mp3"_s, u"audio/mpeg"_s},
      {u"m4a"_s, u"audio/mp4"_s},
      {u"ogg"_s, u"audio/ogg"_s},
      {u"wav"_s, u"audio/wav"_s},
      {u"pdf"_s, u"application/pdf"_s},
      {u"zip"_s, u"application/zip"_s},
      {u"doc"_s, u"application/msword"_s},
      {u"docx"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s},
      {u"xls"_s, u"application/vnd.ms-excel"_s},
      {u"xlsx"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s},
      {u"txt"_s, u"text/plain"_s},
  };
  // Without a dot lastIndexOf gives -1, so mid(0) takes the whole name: a file called just "pdf"
  // is typed as a PDF, while "notes" finds nothing.
  const QString extension = name.mid(name.lastIndexOf(u'.') + 1).toLower();
  const auto found = types.constFind(extension);
  if (found == types.constEnd())
    return std::nullopt;
  return *found;
}

QString botCommandsKey(qint64 bot)
{
  return u"bot_cmds_"_s + QString::number(bot);
}

QString botMenuKey(qint64 bot, qint64 room)
{
  return u"bot_menu_"_s + QString::number(bot) + u'_' + QString::number(room);
}

QString botKeyboardClosedKey(qint64 room)
{
  return u"bot_kb_closed_"_s + QString::number(room);
}

std::optional<QList<QJsonObject>> storedObjectList(const QString& stored)
{
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isArray())
    return std::nullopt;
  QList<QJsonObject> list;
  for (const QJsonValue& value : doc.array()) {
    // One entry of another kind rejects the whole list, unlike in mentionCandidates(), which skips
    // it. A stored "[]" is an empty list, not none.
    if (!value.isObject())
      return std::nullopt;
    list.append(value.toObject());
  }
  return list;
}

std::optional<QJsonObject> storedObject(const QString& stored)
{
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(stored.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    return std::nullopt;
  return doc.object();
}

std::optional<QJsonObject> webAppMenuButton(const QJsonObject& answer)
{
  if (answer.value("type").toString() != u"web_app"_s)
    return std::nullopt;
  return answer;
}

} // namespace quorel::composer
