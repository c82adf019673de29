// The composer's rules: the send button's states, what a submit sends (caption removal), which
// keys typed elsewhere reach the field, the mention pattern and its candidates, inserting a
// mention, the voice takes kept and their durations, file types by extension
// and the keys and stored shapes of a bot's controls.

#include "features/composer/composer_rules.h"

#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace quorel::composer;
using namespace Qt::StringLiterals;

// Checks the composer's free functions from composer_rules.h as plain calls with values in and
// values out, with no window, page or server. Apart from the stored shapes, the rules are
// table-driven: a slot ending in _data declares typed columns and named rows, and Qt Test runs the
// slot of the same base name once per row, which fetches the columns by name and compares the
// result. The enums are registered as metatypes because each cell travels as a QVariant. Values
// are streamed in the order of the addColumn calls, so a new column means editing every row of its
// table.
Q_DECLARE_METATYPE(quorel::composer::SendButton)
Q_DECLARE_METATYPE(quorel::composer::FieldKey)
Q_DECLARE_METATYPE(quorel::SendKey)

namespace {

// Builds one room member as the mention rules read it; a null username stands for a member who has
// none.
QJsonObject member(qint64 id, const QString& name, const QString& username)
{
  QJsonObject m{{"user_id", id}, {"display_name", name}};
  // The test is for null, not empty: QString() leaves the key out of the object altogether, while
  // an empty literal would still insert it.
  if (!username.isNull())
    m.insert("username", username);
  return m;
}

// Reduces a list of objects to one string per object, in list order, so that a comparison also
// checks order and length. An object without the key gives an empty string instead of being
// skipped, which makes it show up as a mismatch.
QStringList namesOf(const QList<QJsonObject>& list, const char* key)
{
  QStringList names;
  for (const QJsonObject& o : list)
    names << o.value(QLatin1StringView(key)).toString();
  return names;
}

} // namespace

// Holds no fields, so a row depends only on its own columns and the slots can run alone or in any
// order.
class TestComposerRules : public QObject
{
  Q_OBJECT

private slots:
  // The rows fix the precedence: a voice draft beats all else, then recording, then the text and
  // edit states. Secret matters only when nothing is typed, where it turns the microphone into a
  // disabled button.
  void sendButton_data()
  {
    QTest::addColumn<bool>("voiceDraft");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("trimmedEmpty");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<bool>("editingCaption");
    QTest::addColumn<bool>("editedBodyEmpty");
    QTest::addColumn<bool>("secret");
    QTest::addColumn<SendButton>("button");
    // voice draft, recording, empty, editing, caption, body empty, secret
    QTest::newRow("voice draft wins")
        << true << true << false << true << true << false << true << SendButton::sendVoice;
    QTest::newRow("recording") << false << true << false << false << false << true << false
                               << SendButton::stop;
    QTest::newRow("text") << false << false << false << false << false << true << false
                          << SendButton::send;
    QTest::newRow("text in a secret chat")
        << false << false << false << false << false << true << true << SendButton::send;
    QTest::newRow("edit") << false << false << false << true << false << false << false
                          << SendButton::check;
    // An empty field still gives the check mark here, because the edited caption has a body and
    // confirming would remove it. The next row differs only in editedBodyEmpty: with nothing to
    // remove, the button falls back to the microphone.
    QTest::newRow("caption emptied")
        << false << false << true << true << true << false << false << SendButton::check;
    QTest::newRow("no caption, field empty")
        << false << false << true << true << true << true << false << SendButton::microphone;
    // The message has a body, but this is not a caption's edit, so emptying the field does not
    // count as something to confirm.
    QTest::newRow("empty edit, no attachments")
        << false << false << true << true << false << false << false << SendButton::microphone;
    QTest::newRow("nothing typed")
        << false << false << true << false << false << true << false << SendButton::microphone;
    QTest::newRow("nothing typed, secret")
        << false << false << true << false << false << true << true << SendButton::disabled;
  }

  void sendButton()
  {
    QFETCH(bool, voiceDraft);
    QFETCH(bool, recording);
    QFETCH(bool, trimmedEmpty);
    QFETCH(bool, editing);
    QFETCH(bool, editingCaption);
    QFETCH(bool, editedBodyEmpty);
    QFETCH(bool, secret);
    QFETCH(SendButton, button);
    QCOMPARE(sendButtonOf({.voiceDraft = voiceDraft,
                           .recording = recording,
                           .trimmedEmpty = trimmedEmpty,
                           .editing = editing,
                           .editingCaption = editingCaption,
                           .editedBodyEmpty = editedBodyEmpty,
                           .secret = secret}),
             button);
  }

  // Separates "nothing to send" (no value) from "send an empty text" (a value holding an empty
  // string); the second arises only when a caption that has a body is emptied.
  void submitText_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("editingCaption");
    QTest::addColumn<bool>("editedBodyEmpty");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<QString>("sent");
    QTest::newRow("trimmed") << u"  hello \n"_s << false << true << true << u"hello"_s;
    QTest::newRow("white space only") << u" \n\t "_s << false << true << false << QString();
    // A no-break space, an em space and an ideographic space must be trimmed like ASCII blanks, so
    // "hi" alone is left.
    QTest::newRow("JavaScript spaces")
        << u"\u00a0\u2003hi\u3000"_s << false << true << true << u"hi"_s;
    // The two blanks trim to nothing, yet a value comes back, since the old caption is there to be
    // removed. In the next row it is already empty, so nothing is sent.
    QTest::newRow("caption removed") << u"  "_s << true << false << true << u""_s;
    QTest::newRow("no caption to remove") << u""_s << true << true << false << QString();
    QTest::newRow("caption changed") << u" new "_s << true << false << true << u"new"_s;
  }

  void submitText()
  {
    QFETCH(QString, text);
    QFETCH(bool, editingCaption);
    QFETCH(bool, editedBodyEmpty);
    QFETCH(bool, sends);
    QFETCH(QString, sent);
    // The namespace has to be spelled out: inside the class the plain name finds this slot, which
    // hides the free function. The other slots named after the function they test do the same.
    const std::optional<QString> got = composer::submitText(text, editingCaption, editedBodyEmpty);
    QCOMPARE(got.has_value(), sends);
    // Rows that send nothing carry a null placeholder in "sent", and the optional is dereferenced
    // only when it holds a value.
    if (got)
      QCOMPARE(*got, sent);
  }

  // The argument is the list as JSON text, so both an empty string and an empty array count as no
  // attachments.
  void attachments_data()
  {
    QTest::addColumn<QString>("attachments");
    QTest::addColumn<bool>("has");
    QTest::newRow("empty") << u""_s << false;
    QTest::newRow("empty list") << u"[]"_s << false;
    QTest::newRow("one") << u"[{\"url\":\"/f/1\"}]"_s << true;
  }

  void attachments()
  {
    QFETCH(QString, attachments);
    QFETCH(bool, has);
    QCOMPARE(hasAttachments(attachments), has);
  }

  // The first rows vary the text and modifiers with the chat on top and no field focused; the last
  // four keep a plain "a" and change one condition each, so a failing row points at one condition.
  void typingAnywhere_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("fieldFocused");
    QTest::addColumn<bool>("inTextField");
    QTest::addColumn<bool>("onTop");
    QTest::addColumn<bool>("recording");
    QTest::addColumn<bool>("taken");
    // Modifiers are kept as int because a streamed cell must have exactly its column's type; the
    // test slot turns them back into Qt::KeyboardModifiers.
    const int none = Qt::NoModifier;
    QTest::newRow("a letter") << u"a"_s << none << false << false << true << false << true;
    QTest::newRow("Persian letter") << u"س"_s << none << false << false << true << false << true;
    QTest::newRow("shifted") << u"A"_s << int(Qt::ShiftModifier) << false << false << true << false
                             << true;
    // One emoji is a surrogate pair, so its text has a length of 2; a rule that accepted only
    // single-unit texts would lose it.
    QTest::newRow("emoji (two units)") << u"😀"_s << none << false << false << true << false << true;
    QTest::newRow("no text") << u""_s << none << false << false << true << false << false;
    QTest::newRow("tab") << u"\t"_s << none << false << false << true << false << false;
    QTest::newRow("return") << u"\r"_s << none << false << false << true << false << false;
    // Delete is 0x7f, above the space character, so testing only for codes below 0x20 would let it
    // through as text.
    QTest::newRow("delete") << u"\x7f"_s << none << false << false << true << false << false;
    QTest::newRow("control") << u"a"_s << int(Qt::ControlModifier) << false << false << true
                             << false << false;
    QTest::newRow("command") << u"a"_s << int(Qt::MetaModifier) << false << false << true << false
                             << false;
    QTest::newRow("option") << u"a"_s << int(Qt::AltModifier) << false << false << true << false
                            << false;
    QTest::newRow("field has focus") << u"a"_s << none << true << false << true << false << false;
    QTest::newRow("another text field")
        << u"a"_s << none << false << true << true << false << false;
    QTest::newRow("dialog above") << u"a"_s << none << false << false << false << false << false;
    QTest::newRow("recording") << u"a"_s << none << false << false << true << true << false;
  }

  void typingAnywhere()
  {
    QFETCH(QString, text);
    QFETCH(int, modifiers);
    QFETCH(bool, fieldFocused);
    QFETCH(bool, inTextField);
    QFETCH(bool, onTop);
    QFETCH(bool, recording);
    QFETCH(bool, taken);
    QCOMPARE(typesHere({.text = text,
                        .modifiers = Qt::KeyboardModifiers(modifiers),
                        .fieldFocused = fieldFocused,
                        .focusInTextField = inTextField,
                        .chatOnTop = onTop,
                        .recording = recording}),
             taken);
  }

  // The field's keys: paste first, then the user's send key, then Escape while a reply or an
  // edit is on; everything else is the field's (a new line for Enter that does not send).
  void fieldKeys_data()
  {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<SendKey>("mode");
    QTest::addColumn<bool>("replying");
    QTest::addColumn<FieldKey>("does");
    // Plain ints again, to match the columns; it also lets the rows combine modifiers with a
    // bitwise or.
    const int none = int(Qt::NoModifier), ctrl = int(Qt::ControlModifier),
              shift = int(Qt::ShiftModifier), meta = int(Qt::MetaModifier);
    const int enter = Qt::Key_Return, pad = Qt::Key_Enter;
    using K = FieldKey;
    QTest::newRow("enter: Enter sends")
        << enter << none << false << SendKey::enter << false << K::submit;
    QTest::newRow("enter: keypad Enter sends")
        << pad << none << false << SendKey::enter << false << K::submit;
    QTest::newRow("enter: Shift+Enter is a new line")
        << enter << shift << false << SendKey::enter << false << K::field;
    QTest::newRow("enter: Ctrl+Enter sends")
        << enter << ctrl << false << SendKey::enter << false << K::submit;
    // The same key and mode as the first row, but auto-repeated: holding Enter down must not
    // submit again and again.
    QTest::newRow("enter: held down, no repeat")
        << enter << none << true << SendKey::enter << false << K::field;
    QTest::newRow("ctrlEnter: Enter is a new line")
        << enter << none << false << SendKey::ctrlEnter << false << K::field;
    QTest::newRow("ctrlEnter: Ctrl+Enter sends")
        << enter << ctrl << false << SendKey::ctrlEnter << false << K::submit;
    // In this mode Meta is accepted as an alternative to Control.
    QTest::newRow("ctrlEnter: Command+Enter sends")
        << enter << meta << false << SendKey::ctrlEnter << false << K::submit;
    QTest::newRow("shiftEnter: Enter is a new line")
        << enter << none << false << SendKey::shiftEnter << false << K::field;
    // Uses the keypad key, so this row also shows that both Enter keys follow the send-key setting
    // outside the plain Enter mode.
    QTest::newRow("shiftEnter: Shift+Enter sends")
        << pad << shift << false << SendKey::shiftEnter << false << K::submit;
    QTest::newRow("Ctrl+V pastes")
        << int(Qt::Key_V) << ctrl << false << SendKey::enter << false << K::paste;
    // Paste needs Control without Shift; merely testing that Control is among the modifiers would
    // wrongly take this combination.
    QTest::newRow("Ctrl+Shift+V is the field's")
        << int(Qt::Key_V) << (ctrl | shift) << false << SendKey::enter << false << K::field;
    QTest::newRow("V alone is typed")
        << int(Qt::Key_V) << none << false << SendKey::enter << false << K::field;
    QTest::newRow("Escape while replying")
        << int(Qt::Key_Escape) << none << false << SendKey::enter << true << K::cancel;
    QTest::newRow("Escape otherwise is left to others")
        << int(Qt::Key_Escape) << none << false << SendKey::enter << false << K::field;
  }

  void fieldKeys()
  {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, repeat);
    QFETCH(SendKey, mode);
    QFETCH(bool, replying);
    QFETCH(FieldKey, does);
    QCOMPARE(fieldKeyOf(key, Qt::KeyboardModifiers(modifiers), repeat, mode, replying), does);
  }

  // Each row inserts "x", so the expected caret is the insertion point plus one. For "held" at 2
  // the result is "he" + "x" + "ld" with the caret at 3.
  void replaceSelection_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("caret");
    QTest::newRow("caret in the middle") << u"held"_s << 2 << 2 << u"hexld"_s << 3;
    QTest::newRow("selection replaced") << u"hello"_s << 1 << 4 << u"hxo"_s << 2;
    // With the anchor after the caret the bounds come reversed; 4 to 1 must replace the same "ell"
    // as 1 to 4.
    QTest::newRow("backwards selection") << u"hello"_s << 4 << 1 << u"hxo"_s << 2;
    // Positions outside the text, negative or past its length, fall back to appending: "hi"
    // becomes "hix" and the caret goes to its end, 3.
    QTest::newRow("invalid: appended") << u"hi"_s << -1 << -1 << u"hix"_s << 3;
    QTest::newRow("past the end: appended") << u"hi"_s << 5 << 5 << u"hix"_s << 3;
  }

  void replaceSelection()
  {
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(QString, after);
    QFETCH(int, caret);
    const TextEdit edit = composer::replaceSelection(text, start, end, u"x"_s);
    QCOMPARE(edit.text, after);
    QCOMPARE(edit.caret, caret);
  }

  // The input is the text up to the caret, so a match has to reach its end. The "@" must open the
  // text or follow white space, and the query comes back without it.
  void mentionPattern_data()
  {
    QTest::addColumn<QString>("beforeCaret");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<QString>("query");
    // An empty query is still a match, which differs from no match at all: the candidates test
    // below expects a list for an empty query.
    QTest::newRow("lone @ at the start") << u"@"_s << true << u""_s;
    QTest::newRow("word at the start") << u"@sa"_s << true << u"sa"_s;
    // The query keeps its case, and underscore, dot and hyphen belong to the word; a comma,
    // further down, does not.
    QTest::newRow("after a space") << u"hi @Sa_r.a-1"_s << true << u"Sa_r.a-1"_s;
    QTest::newRow("after a letter") << u"mail@sa"_s << false << QString();
    QTest::newRow("Persian") << u"سلام @سار"_s << true << u"سار"_s;
    QTest::newRow("Persian digits") << u"@علی۲"_s << true << u"علی۲"_s;
    QTest::newRow("after a newline") << u"first line\n@ki"_s << true << u"ki"_s;
    QTest::newRow("after a no-break space") << u"hi\u00a0@ki"_s << true << u"ki"_s;
    QTest::newRow("a space after the word") << u"@sara "_s << false << QString();
    QTest::newRow("a newline before the caret") << u"@sara\n"_s << false << QString();
    QTest::newRow("a comma in the word") << u"@sa,ra"_s << false << QString();
    QTest::newRow("no @") << u"hello"_s << false << QString();
  }

  void mentionPattern()
  {
    QFETCH(QString, beforeCaret);
    QFETCH(bool, matches);
    QFETCH(QString, query);
    const std::optional<QString> got = mentionQuery(beforeCaret);
    QCOMPARE(got.has_value(), matches);
    if (got)
      QCOMPARE(*got, query);
  }

  // Expected names follow the order of the members array. Seven members are eligible, so the empty
  // query shows the limit of six by leaving out the last, reza.
  void mentionCandidates_data()
  {
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("usernames");
    QTest::newRow("empty: first six, self and no-username left out")
        << u""_s << QStringList{u"sara"_s, u"kian"_s, u"omid"_s, u"mina"_s, u"arash"_s, u"neda"_s};
    QTest::newRow("by display name, any case") << u"KI"_s << QStringList{u"kian"_s};
    // The match is found inside the name, not just at its start.
    QTest::newRow("by username") << u"rash"_s << QStringList{u"arash"_s};
    // Only the display name holds these letters, as the username is "reza". This member lies
    // beyond the first six, so filtering must come before the limit is applied.
    QTest::newRow("Persian name") << u"رض"_s << QStringList{u"reza"_s};
    QTest::newRow("nobody") << u"zz"_s << QStringList{};
  }

  void mentionCandidates()
  {
    QFETCH(QString, query);
    QFETCH(QStringList, usernames);
    // Besides the ordinary members, the array holds the user (id 1, passed below as self), a
    // member without a username and a bare string; all three must be passed over without
    // disturbing the rest.
    const QJsonArray members{
        member(1, u"Me Myself"_s, u"me"_s), member(2, u"Sara"_s, u"sara"_s),
        member(3, u"Kian"_s, u"kian"_s),    member(4, u"No Handle"_s, QString()),
        member(5, u"Omid"_s, u"omid"_s),    u"not an object"_s,
        member(6, u"Mina"_s, u"mina"_s),    member(7, u"Arash"_s, u"arash"_s),
        member(8, u"Neda"_s, u"neda"_s),    member(9, u"رضا"_s, u"reza"_s),
    };
    QCOMPARE(namesOf(composer::mentionCandidates(members, query, 1), "username"), usernames);
  }

  // The text from the last "@" before the caret up to the caret is replaced by "@sara" and a
  // space. For "hi @sa" the "@" is at 3 and six characters go in, so the caret lands at 9.
  void insertMention_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("newCaret");
    QTest::newRow("at the end") << u"hi @sa"_s << 6 << u"hi @sara "_s << 9;
    // The inserted space is added even though one already follows the caret, and the caret stops
    // between the two.
    QTest::newRow("inside a sentence: two spaces follow")
        << u"hi @sa there"_s << 6 << u"hi @sara  there"_s << 9;
    QTest::newRow("lone @ at the start") << u"@"_s << 1 << u"@sara "_s << 6;
    // With the caret at 5 the "@" at 3 is the one replaced; the earlier "@a" and the text after
    // the caret stay as they are.
    QTest::newRow("the last @ before the caret") << u"@a @b x"_s << 5 << u"@a @sara  x"_s << 9;
  }

  void insertMention()
  {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, after);
    QFETCH(int, newCaret);
    const TextEdit edit = composer::insertMention(text, caret, u"sara"_s);
    QCOMPARE(edit.text, after);
    QCOMPARE(edit.caret, newCaret);
  }

  // A take needs a file, and then either 1000 ms elapsed or eight samples. The duration is the
  // elapsed time plus 500 ms whether or not the take is kept, for example 3000 gives 3500.
  void voiceTakes_data()
  {
    QTest::addColumn<bool>("hasPath");
    QTest::addColumn<qint64>("elapsedMs");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<qint64>("durationMs");
    // The qint64 casts are needed because a bare literal is an int and would not match the
    // column's type.
    QTest::newRow("0.5 s: dropped") << true << qint64(0) << 5 << false << qint64(500);
    QTest::newRow("0.9 s: kept") << true << qint64(0) << 9 << true << qint64(500);
    // The lower bound of the sample count: exactly eight is enough even with no elapsed time.
    QTest::newRow("eight samples") << true << qint64(0) << 8 << true << qint64(500);
    QTest::newRow("3.4 s") << true << qint64(3000) << 34 << true << qint64(3500);
    QTest::newRow("one second, few samples") << true << qint64(1000) << 2 << true << qint64(1500);
    // Long enough by both measures, but without a file there is nothing to keep.
    QTest::newRow("no file") << false << qint64(5000) << 50 << false << qint64(5500);
  }

  void voiceTakes()
  {
    QFETCH(bool, hasPath);
    QFETCH(qint64, elapsedMs);
    QFETCH(int, samples);
    QFETCH(bool, kept);
    QFETCH(qint64, durationMs);
    QCOMPARE(keepsTake(hasPath, elapsedMs, samples), kept);
    QCOMPARE(voiceDurationMs(elapsedMs), durationMs);
    // Independent of the row: the number passed in goes into the name unchanged, in plain digits.
    QCOMPARE(voiceFileName(1765000000123), u"voice-1765000000123.m4a"_s);
  }

  // An empty expected type means that the function knows none for the name.
  void fileTypes_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::newRow("JPG upper case") << u"IMG_1.JPG"_s << u"image/jpeg"_s;
    QTest::newRow("last dot counts") << u"archive.tar.zip"_s << u"application/zip"_s;
    QTest::newRow("docx") << u"report.docx"_s
                          << u"application/vnd.openxmlformats-officedocument.wordprocessingml."
                             "document"_s;
    QTest::newRow("m4a") << u"voice-1.m4a"_s << u"audio/mp4"_s;
    QTest::newRow("unknown extension") << u"data.backup"_s << QString();
    QTest::newRow("gz") << u"logs.gz"_s << QString();
    QTest::newRow("no dot") << u"notes"_s << QString();
    // Without a dot the whole name is looked up as if it were the extension, so "pdf" has a type
    // while "notes" above has none.
    QTest::newRow("no dot, but an extension") << u"pdf"_s << u"application/pdf"_s;
    QTest::newRow("ends with a dot") << u"file."_s << QString();
  }

  void fileTypes()
  {
    QFETCH(QString, name);
    QFETCH(QString, mime);
    // A missing value is folded into an empty string here, so this comparison cannot tell "no
    // type" from an empty type.
    QCOMPARE(mimeOfFileName(name).value_or(QString()), mime);
  }

  // Pins the exact storage keys and how stored JSON is read back; changing a key format would
  // leave values already stored under the old key unread.
  void storedShapes()
  {
    QCOMPARE(botCommandsKey(7), u"bot_cmds_7"_s);
    QCOMPARE(botMenuKey(7, 12), u"bot_menu_7_12"_s);
    QCOMPARE(botKeyboardClosedKey(12), u"bot_kb_closed_12"_s);

    const std::optional<QList<QJsonObject>> list =
        storedObjectList(u"[{\"command\":\"start\"},{\"command\":\"help\"}]"_s);
    // Must come before the dereference below: a failed check returns from the slot, so an empty
    // optional is never read.
    QVERIFY(list);
    // The parentheses around the list keep the preprocessor from splitting the macro's argument at
    // the comma inside the braces.
    QCOMPARE(namesOf(*list, "command"), (QStringList{u"start"_s, u"help"_s}));
    // An empty array is a valid stored list and must stay distinct from unreadable text, which
    // gives no value.
    QVERIFY(storedObjectList(u"[]"_s) && storedObjectList(u"[]"_s)->isEmpty());
    // Reading is all or nothing: one element that is not an object, like the 5 after a good
    // object, voids the whole list. The message prints the offending text, since these cases have
    // no row names.
    for (const QString& bad :
         {u""_s, u"not json"_s, u"{\"command\":\"start\"}"_s, u"[{\"a\":1}, 5]"_s, u"[\"x\"]"_s})
      QVERIFY2(!storedObjectList(bad), qPrintable(bad));

    QCOMPARE(storedObject(u"{\"type\":\"web_app\"}"_s)->value("type").toString(), u"web_app"_s);
    // Valid JSON is not enough: an array or a bare number is refused just like empty or cut-off
    // text.
    for (const QString& bad : {u""_s, u"[]"_s, u"5"_s, u"{"_s})
      QVERIFY2(!storedObject(bad), qPrintable(bad));

    // Only the type "web_app" yields a button; another type, or an object with no type, yields
    // none.
    QVERIFY(webAppMenuButton(QJsonObject{{"type", "web_app"}, {"text", "Shop"}}));
    QVERIFY(!webAppMenuButton(QJsonObject{{"type", "commands"}}));
    QVERIFY(!webAppMenuButton(QJsonObject{}));
  }
};

// Starts a QCoreApplication only, so these tests need no display; code that needs fonts, windows
// or items cannot be tested under this main.
QTEST_GUILESS_MAIN(TestComposerRules)
#include "tst_composer_rules.moc"
