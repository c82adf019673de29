// A message's menu: which entries it offers over every fact they depend on (a table), the
// quick reactions, what "Copy" copies and what "Download" starts; then the choices against the
// loopback server as the page makes them: reactions with their emoji as chosen, saving, stars
// (the old value back when refused), pins, deletions, viewers without the user, reading aloud
// without a voice, the report stand-in, and the toasts of every failure.

#include "audio/speech.h"
#include "await.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/message_actions.h"
#include "features/chat/message_meta.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "support/signed_in_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

using namespace quorel;
using namespace quorel::test;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kMe = SignedInWindow::kMe;
// The request paths in these tests spell this room as a literal 7, as in
// "/api/v1/rooms/7/messages/2/pin", so a new value here has to be carried into those strings and
// into messageRequests().
constexpr qint64 kRoom = 7;
constexpr qint64 kSaved = 9;
// Two UTF-16 units, U+2764 and the variation selector U+FE0F. Without the second one the tests
// could not tell whether the selector survives the way to the server.
const QString kHeart = u"\u2764\uFE0F"_s;
// Compared with the toast's whole text, so it must equal the English wording exactly.
const QString kSomethingWrong = u"Something went wrong"_s;

/// A speech engine with or without voices that keeps what it was asked to say.
class FakeEngine : public SpeechEngine
{
public:
  // The list is shared because the engine itself ends up owned by the Speech object; the test
  // keeps its own pointer and reads what was said through it.
  FakeEngine(bool voices, std::shared_ptr<QStringList> said)
      : voices_(voices)
      , said_(std::move(said))
  {}
  // One answer for whatever language is asked about, so an engine made with false has no voice for
  // any text.
  bool hasLanguage(const QString&) override { return voices_; }
  void setLanguage(const QString&) override {}
  void stop() override {}
  bool say(const QString& text) override
  {
    said_->append(text);
    return true;
  }

private:
  bool voices_;
  std::shared_ptr<QStringList> said_;
};

/// A signed-in window on a room of `type` (the user `role` there) holding two messages: the
/// user's "hello **big** world" (1) and Sara's "other" (2), both in the cache; Saved Messages is
/// room 9.
struct Rig
{
  // Without `voices` the speech provider is left as the window set it up; true or false puts a
  // FakeEngine with or without voices behind it.
  explicit Rig(const QString& type = u"group"_s, const QString& role = u"member"_s,
               std::optional<bool> voices = std::nullopt)
  {
    // The factory holds copies of the flag and of the shared pointer, so it stays valid after this
    // constructor returned, whenever the engine is made. The override comes before MessageActions
    // is built on the same scope.
    if (voices)
      w.scope.override(speechProvider, std::make_unique<Speech>([v = *voices, s = said] {
                         return std::make_unique<FakeEngine>(v, s);
                       }));
    w.scope.read(toastsProvider).addHost();
    w.world.addRoom({{"id", kRoom}, {"type", type}, {"role", role}});
    w.world.addRoom({{"id", kSaved}, {"type", "saved"}});
    w.world.setSavedRoom(kSaved);
    // No number is passed for either message: the order of these two calls is what makes the
    // user's message 1 and Sara's 2, the numbers the tests below rely on.
    w.world.addMessage(kRoom, {{"author_id", kMe}, {"body", "hello **big** world"}});
    w.world.addMessage(kRoom, {{"author_id", 2}, {"body", "other"}});
    // The world has to be filled before this point. Refreshing and opening the room bring its rows
    // into the local database, where message() and the lookup given to the actions read them.
    await(w.repo()->refreshRooms());
    await(w.repo()->openRoom(kRoom));
    actions = std::make_unique<MessageActions>(w.scope, kRoom);
    // Only "owner" and "admin" set the manager flag. The default "member" leaves it false, which
    // is why the pin and delete tests ask for one of the other two.
    actions->setRoom(type, role == u"owner"_s || role == u"admin"_s);
    // The lookup captures this rig and reads the row afresh on each call, so a row patched by a
    // test after construction is what the actions see.
    actions->setLookup([this](qint64 seq) { return await(w.repo()->db().message(kRoom, seq)); });
  }

  // An empty string means that no toast has been shown, which is how the tests check for silence.
  QString toast() { return w.scope.read(toastsProvider).message(); }
  /// Requests about the room's messages, forwards and Saved Messages (the window's own
  /// background requests left out).
  int messageRequests() const
  {
    int n = 0;
    // The condition adds 1 or 0 for each request, whatever its method. Callers compare with a
    // count taken earlier rather than with zero, so requests made while the rig was set up do not
    // matter.
    for (const TestRequest& r : w.server.requests())
      n += r.path.startsWith(u"/api/v1/rooms/7/messages/"_s) ||
           r.path == u"/api/v1/messages/forward"_s || r.path == u"/api/v1/me/saved"_s;
    return n;
  }
  // For toasts that come after a server answer or other asynchronous work. Tests that expect the
  // toast at once read toast() directly instead.
  bool waitToast(const QString& text)
  {
    return w.waitUntil([&] { return toast() == text; });
  }
  // Reads the database anew each time, so two calls can show a row before and after a change.
  // Callers dereference the result unchecked, which holds for messages 1 and 2 only.
  std::optional<db::Message> message(qint64 seq)
  {
    return await(w.repo()->db().message(kRoom, seq));
  }

  std::shared_ptr<QStringList> said = std::make_shared<QStringList>();
  SignedInWindow w;
  // Declared last and therefore destroyed first, while the window, its scope and its repository,
  // which the actions use, still exist.
  std::unique_ptr<MessageActions> actions;
};

// Keeps the order of the menu, so a comparison of the keys checks the order of the entries as well
// as their presence.
QStringList ids(const QList<ActionOption>& entries)
{
  QStringList out;
  for (const ActionOption& e : entries)
    out << e.key();
  return out;
}

} // namespace

// Each test that talks to the server builds its own Rig, so rooms, rows, toasts and recorded
// requests do not carry over. The clipboard is shared by the whole process, so tests that read it
// first put a known text there.
class TestMessageActions : public QObject
{
  Q_OBJECT

private slots:
  // ---- the entries ----

  void entries_data()
  {
    // QFETCH finds the columns by name, but the rows fill them by position and with the exact
    // type. That is why the numbers below are written 5LL for qint64 and the texts with _s: a
    // plain 5 would be an int and be rejected.
    QTest::addColumn<bool>("mine");
    QTest::addColumn<qint64>("seq");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<QString>("room");
    QTest::addColumn<bool>("manager");
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("sealed");
    QTest::addColumn<int>("attachments");
    QTest::addColumn<QString>("reactions");
    QTest::addColumn<bool>("starred");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("expected");
    const QString none = u"[]"_s;
    // The reactions are passed as stored JSON text. The one user who reacted is 2, not the
    // signed-in user.
    const QString some = u"[{\"emoji\":\"👍\",\"user_ids\":[2]}]"_s;
    const QString text = u"text"_s;
    // clang-format off
    QTest::newRow("another's text in a group")
        << false << 5LL << text << false << u"group"_s << false << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak forward save select seen report"_s;
    QTest::newRow("another's, with reactions: no Reactions")
        << false << 5LL << text << false << u"group"_s << false << u"hi"_s << false << 0 << some
        << false << false << u"reply copy speak forward save select seen report"_s;
    // The reactions entry needs both conditions: the row above has the same reactions on another's
    // message and lacks it, and the plain rows of the user's own messages have no reactions and
    // lack it too.
    QTest::newRow("mine with reactions, stored")
        << true << 5LL << text << false << u"group"_s << false << u"hi"_s << false << 0 << some
        << false << false << u"reply reactions copy speak forward save edit select seen delete"_s;
    // A negative number stands for a message without a server number. Compared with the row above,
    // reactions, speak and save go, while forward, edit, seen and delete stay.
    QTest::newRow("mine with reactions, not stored yet")
        << true << -1LL << text << false << u"group"_s << false << u"hi"_s << false << 0 << some
        << false << false << u"reply copy forward edit select seen delete"_s;
    // With an empty body there is nothing to copy or read, so both entries go and download comes
    // in for the two files. The next row adds a caption and gets all three.
    QTest::newRow("mine, attachments and no body")
        << true << 5LL << text << false << u"group"_s << false << QString() << false << 2 << none
        << false << false << u"reply download forward save edit select seen delete"_s;
    QTest::newRow("mine, attachments and a body")
        << true << 5LL << text << false << u"group"_s << false << u"cap"_s << false << 1 << none
        << false << false << u"reply copy speak download forward save edit select seen delete"_s;
    QTest::newRow("a sticker is not read aloud")
        << false << 5LL << u"sticker"_s << false << u"group"_s << false << u"🐱"_s << false << 0
        << none << false << false << u"reply copy forward save select seen report"_s;
    // Copy asks only for a body that is not empty, and two spaces pass; speak needs something
    // besides blanks.
    QTest::newRow("a blank body is copied, not read")
        << false << 5LL << text << false << u"group"_s << false << u"  "_s << false << 0 << none
        << false << false << u"reply copy forward save select seen report"_s;
    // The poll also lacks speak although it has a body, like the sticker: in this table only
    // messages of kind "text" offer it.
    QTest::newRow("my poll: no edit")
        << true << 5LL << u"poll"_s << false << u"group"_s << false << u"Lunch?"_s << false << 0
        << none << false << false << u"reply copy forward save select seen delete"_s;
    // Pin is offered here with manager false, while the group rows without a manager lack it: in a
    // direct chat no role is needed.
    QTest::newRow("direct chat, mine")
        << true << 5LL << text << false << u"dm"_s << false << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak forward save pin edit select seen delete"_s;
    // Unlike the same message in a group, the peer's message offers neither seen nor report.
    QTest::newRow("direct chat, the peer's")
        << false << 5LL << text << false << u"dm"_s << false << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak forward save pin select"_s;
    QTest::newRow("channel, a member")
        << false << 5LL << text << false << u"channel"_s << false << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak forward save select report"_s;
    // The manager flag alone makes the difference to the row above: it adds pin, seen and the
    // deletion of another's message.
    QTest::newRow("channel, an admin")
        << false << 5LL << text << false << u"channel"_s << true << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak forward save pin select seen report delete"_s;
    QTest::newRow("community: viewers, no report")
        << false << 5LL << text << false << u"community"_s << false << u"hi"_s << false << 0
        << none << false << false << u"reply copy speak forward save select seen"_s;
    QTest::newRow("Saved Messages: viewers, no save")
        << true << 5LL << text << false << u"saved"_s << false << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak forward edit select seen delete"_s;
    // Forward and save are missing because both would take the text out of the secret chat; copy,
    // speak and edit work on the body opened here.
    QTest::newRow("secret chat, opened here")
        << true << 5LL << text << false << u"secret"_s << false << u"hi"_s << false << 0 << none
        << false << false << u"reply copy speak edit select seen delete"_s;
    // A sealed body takes away copy, speak and edit too, even though the message is the user's
    // own. Delete remains, since it does not need the text.
    QTest::newRow("secret chat, sealed")
        << true << 5LL << text << false << u"secret"_s << false << QString() << true << 0 << none
        << false << false << u"reply select seen delete"_s;
    // One attachment is still counted, yet no download is offered once the message is deleted;
    // save and report go as well.
    QTest::newRow("deleted, another's")
        << false << 5LL << text << true << u"group"_s << false << QString() << false << 1 << none
        << false << false << u"reply forward select seen"_s;
    // The star entry appears only on a message that is already starred, where it removes the star.
    // No other row is starred and none expects the entry.
    QTest::newRow("starred")
        << false << 5LL << text << false << u"group"_s << false << u"hi"_s << false << 0 << none
        << true << false << u"reply copy speak forward save star select seen report"_s;
    // The key stays "pin" for a pinned message; only the label changes to Unpin, which labels()
    // checks.
    QTest::newRow("pinned, managed")
        << false << 5LL << text << false << u"group"_s << true << u"hi"_s << false << 0 << none
        << false << true << u"reply copy speak forward save pin select seen report delete"_s;
    // clang-format on
  }

  void entries()
  {
    QFETCH(bool, mine);
    QFETCH(qint64, seq);
    QFETCH(QString, kind);
    QFETCH(bool, deleted);
    QFETCH(QString, room);
    QFETCH(bool, manager);
    QFETCH(QString, body);
    QFETCH(bool, sealed);
    QFETCH(int, attachments);
    QFETCH(QString, reactions);
    QFETCH(bool, starred);
    QFETCH(bool, pinned);
    QFETCH(QString, expected);
    const chat::ActionFacts facts{.mine = mine,
                                  .seq = seq,
                                  .kind = kind,
                                  .deleted = deleted,
                                  .roomType = room,
                                  .manager = manager,
                                  .body = body,
                                  .sealed = sealed,
                                  .attachments = attachments,
                                  .reactions = reactions,
                                  .starred = starred,
                                  .pinned = pinned};
    const QList<ActionOption> entries = chat::actionEntries(facts, SEn());
    // Compared as one string, so a missing, extra or misplaced entry fails the row and the output
    // shows both lists.
    QCOMPARE(ids(entries).join(u' '), expected);
    // Only Report and Delete are drawn as dangerous; every entry has an icon.
    for (const ActionOption& e : entries) {
      QCOMPARE(e.danger, e.key() == u"report"_s || e.key() == u"delete"_s);
      QVERIFY(!e.icon.isEmpty());
    }
  }

  void labels_data()
  {
    QTest::addColumn<bool>("fa");
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("attachments");
    QTest::addColumn<bool>("pinned");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("pin");
    QTest::newRow("text") << false << u"hi"_s << 0 << false << u"Edit"_s << u"Pin"_s;
    // The edit label depends on two facts. No attachment gives "Edit"; with one, an empty body
    // gives "Add caption" and a body such as "cap" gives "Edit caption".
    QTest::newRow("a file without caption")
        << false << QString() << 1 << true << u"Add caption"_s << u"Unpin"_s;
    QTest::newRow("a file with caption")
        << false << u"cap"_s << 1 << false << u"Edit caption"_s << u"Pin"_s;
    QTest::newRow("fa text") << true << u"hi"_s << 0 << true << u"ویرایش"_s << u"برداشتن سنجاق"_s;
    QTest::newRow("fa a file without caption")
        << true << QString() << 1 << false << u"افزودن توضیح"_s << u"سنجاق کردن"_s;
  }

  void labels()
  {
    QFETCH(bool, fa);
    QFETCH(QString, body);
    QFETCH(int, attachments);
    QFETCH(bool, pinned);
    QFETCH(QString, edit);
    QFETCH(QString, pin);
    // The user's own message in a direct chat is the case where edit, pin and seen are all offered
    // together. With other facts the lookups below could miss an entry, and at() needs a valid
    // index.
    const chat::ActionFacts facts{.mine = true,
                                  .seq = 3,
                                  .roomType = u"dm"_s,
                                  .body = body,
                                  .attachments = attachments,
                                  .pinned = pinned};
    const QList<ActionOption> entries =
        fa ? chat::actionEntries(facts, SFa()) : chat::actionEntries(facts, SEn());
    QCOMPARE(entries.at(indexOfKey(entries, u"edit"_s)).label, edit);
    QCOMPARE(entries.at(indexOfKey(entries, u"pin"_s)).label, pin);
    if (fa)
      QCOMPARE(entries.at(indexOfKey(entries, u"seen"_s)).label,
               u"مشاهده‌کنندگان"_s);
  }

  // The second quick reaction is the red heart with its variation selector, and a choice of the
  // row hands that very emoji over.
  void quickReactions()
  {
    const QStringList quick = chat::quickReactions();
    QCOMPARE(quick, QStringList({u"👍"_s, kHeart, u"😂"_s, u"😮"_s, u"🙏"_s}));
    // Counts UTF-16 units, not visible characters: the heart and its selector make 2.
    QCOMPARE(quick.at(1).size(), 2);
    QCOMPARE(quick.at(1).at(1), QChar(0xFE0F));
    QCOMPARE(chat::reactionOf(u"react:"_s + kHeart), std::optional<QString>(kHeart));
    // Only the form with a colon carries an emoji. The bare "react" gives none and is handed back
    // to the page, as handedBack() checks.
    QCOMPARE(chat::reactionOf(u"react"_s), std::nullopt);
    QCOMPARE(chat::reactionOf(u"copy"_s), std::nullopt);
  }

  void copiedText_data()
  {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("copied");
    const QString body = u"hello **big** world"_s;
    // The whole body is copied as written, with its ** marks, not as the plain text that reading
    // aloud uses.
    QTest::newRow("nothing selected") << QString() << body;
    QTest::newRow("one word of it") << u"big"_s << u"big"_s;
    QTest::newRow("trimmed") << u"  world \n"_s << u"world"_s;
    // The selection runs past this message, so it is no part of its body and the body is copied
    // instead. A selection of blanks falls back in the same way.
    QTest::newRow("across two messages") << u"world\nother"_s << body;
    QTest::newRow("only blanks") << u"  "_s << body;
  }

  void copiedText()
  {
    QFETCH(QString, selected);
    QFETCH(QString, copied);
    QCOMPARE(chat::copiedText(selected, u"hello **big** world"_s), copied);
  }

  void downloads_data()
  {
    QTest::addColumn<QString>("attachment");
    QTest::addColumn<QString>("expected"); // key|url|name, or "" for none
    QTest::newRow("by id")
        << uR"({"id":7,"url":"/media/a.png","name":"a.png","mime":"image/png"})"_s
        << u"7|http://s/media/a.png|a.png"_s;
    // Without an id the address serves as the key too, so it stands twice in the expected text. An
    // absolute address is kept as it is and not joined to the server's.
    QTest::newRow("by url, absolute")
        << uR"({"url":"https://cdn.example/x.pdf","name":"x.pdf"})"_s
        << u"https://cdn.example/x.pdf|https://cdn.example/x.pdf|x.pdf"_s;
    // An id may be a text as well as a number, and a missing name becomes "file".
    QTest::newRow("no name") << uR"({"id":"f9","url":"/media/b"})"_s
                             << u"f9|http://s/media/b|file"_s;
    QTest::newRow("relative without slash")
        << uR"({"id":3,"url":"media/c.txt","name":"c.txt"})"_s << u"3|http://s/media/c.txt|c.txt"_s;
    QTest::newRow("missing url") << uR"({"id":4,"name":"d.txt"})"_s << QString();
    QTest::newRow("empty url") << uR"({"id":5,"url":"","name":"e.txt"})"_s << QString();
  }

  void downloads()
  {
    QFETCH(QString, attachment);
    QFETCH(QString, expected);
    // parseAttachments takes the text of a JSON array, so the row's single object is wrapped in
    // brackets first.
    const QList<DownloadItem> items =
        chat::downloadItems(chat::parseAttachments(u"["_s + attachment + u"]"_s), u"http://s"_s);
    if (expected.isEmpty()) {
      QVERIFY(items.isEmpty());
      return;
    }
    // QCOMPARE leaves the function when it fails, so items[0] below is read only if there is an
    // item.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items[0].key + u'|' + items[0].url + u'|' + items[0].name, expected);
  }

  // Several attachments keep their order; the one without an address is skipped.
  void downloadsInOrder()
  {
    const QList<DownloadItem> items = chat::downloadItems(
        chat::parseAttachments(
            uR"([{"id":2,"url":"/b"},{"id":1,"name":"none"},{"id":3,"url":"/a"}])"_s),
        u"http://s"_s);
    // The addresses are /b and then /a, so a list sorted by address would fail the two checks
    // below.
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].key, u"2"_s);
    QCOMPARE(items[1].key, u"3"_s);
  }

  // ---- the choices against the server ----

  // A quick reaction sends its emoji as chosen, variation selector included.
  void react()
  {
    Rig rig;
    // An empty answer means that the actions took the choice on themselves; an id that comes back
    // is left for the page to carry out.
    QCOMPARE(rig.actions->choose(2, u"react:"_s + kHeart), QString());
    QVERIFY(rig.w.server.waitForRequest("POST", u"/api/v1/rooms/7/messages/2/reactions"_s));
    const QString sent = rig.w.server.requestsTo("POST", u"/api/v1/rooms/7/messages/2/reactions"_s)
                             .first()
                             .jsonObject()
                             .value("emoji")
                             .toString();
    QCOMPARE(sent, kHeart);
    // The server's update reaches the row.
    QVERIFY(rig.w.waitUntil([&] { return rig.message(2)->reactions.contains(kHeart); }));
    QVERIFY(rig.toast().isEmpty());
  }

  // What the page carries out itself comes back, and nothing is sent.
  void handedBack_data()
  {
    QTest::addColumn<QString>("id");
    // "delete" comes back instead of deleting: the deletion itself goes through remove(), which
    // failures() and pinAndDelete() call.
    for (const char* id : {"react", "delete", "reactions", "reply", "select", "edit"})
      QTest::newRow(id) << QString::fromLatin1(id);
  }

  void handedBack()
  {
    QFETCH(QString, id);
    Rig rig;
    const int before = rig.messageRequests();
    QCOMPARE(rig.actions->choose(1, id), id);
    // That something does not happen cannot be waited for, so a late request gets a short time to
    // show up before the count is compared.
    QTest::qWait(50);
    QCOMPARE(rig.messageRequests(), before);
  }

  // Every failed request is told with the same toast.
  void failures_data()
  {
    QTest::addColumn<QString>("id");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QString>("path");
    QTest::newRow("react") << u"react:👍"_s << QByteArray("POST")
                           << u"/api/v1/rooms/7/messages/2/reactions"_s;
    QTest::newRow("pin") << u"pin"_s << QByteArray("PUT") << u"/api/v1/rooms/7/messages/2/pin"_s;
    // "remove" is no menu entry; it only tells the test to call remove() instead of choose().
    QTest::newRow("delete") << u"remove"_s << QByteArray("DELETE")
                            << u"/api/v1/rooms/7/messages/2"_s;
    // Saving takes two requests, one for the Saved Messages room and one for the forward. This row
    // fails the first and the next row the second, and in neither may a forward be recorded.
    QTest::newRow("save: no saved room") << u"save"_s << QByteArray("GET") << u"/api/v1/me/saved"_s;
    QTest::newRow("save: refused")
        << u"save"_s << QByteArray("POST") << u"/api/v1/messages/forward"_s;
    QTest::newRow("viewers") << u"seen"_s << QByteArray("GET")
                             << u"/api/v1/rooms/7/messages/2/seen-by"_s;
  }

  void failures()
  {
    QFETCH(QString, id);
    QFETCH(QByteArray, method);
    QFETCH(QString, path);
    Rig rig(u"group"_s, u"owner"_s);
    // Set before the choice, so that the request meets the error instead of the answer the world
    // would give.
    rig.w.server.reply(method, path, TestResponse::error(500, u"down"_s, u"later"_s));
    QSignalSpy viewers(rig.actions.get(), &MessageActions::viewersReady);
    if (id == u"remove"_s)
      rig.actions->remove(2);
    else
      QCOMPARE(rig.actions->choose(2, id), QString());
    QVERIFY(rig.w.server.waitForRequest(method, path));
    QVERIFY(rig.waitToast(kSomethingWrong));
    QCOMPARE(viewers.count(), 0);
    QVERIFY(rig.w.world.forwards().isEmpty());
  }

  // The row shows the star's change at once; a refusal puts the old value back and says so.
  void starRefused()
  {
    Rig rig;
    // The star entry only takes a star away, so the row must be starred first for the choice to
    // mean anything.
    await(rig.w.repo()->db().patchMessage(kRoom, 2, db::MessagesCompanion{.starred = true}));
    // The answer is held back for 300 ms, which leaves time to read the row while the request is
    // still open.
    rig.w.server.reply("DELETE", u"/api/v1/rooms/7/messages/2/star"_s,
                       TestResponse::error(500, u"down"_s, u"later"_s).withDelay(300));
    rig.actions->choose(2, u"star"_s);
    QVERIFY(rig.w.server.waitForRequest("DELETE", u"/api/v1/rooms/7/messages/2/star"_s));
    QVERIFY(!rig.message(2)->starred); // unstarred before the answer
    QVERIFY(rig.waitToast(kSomethingWrong));
    // Read straight after the toast without waiting: the old value must be back in the database by
    // the time the failure is told.
    QVERIFY(rig.message(2)->starred);
  }

  void starAccepted()
  {
    Rig rig;
    await(rig.w.repo()->db().patchMessage(kRoom, 2, db::MessagesCompanion{.starred = true}));
    rig.actions->choose(2, u"star"_s);
    QVERIFY(rig.w.server.waitForRequest("DELETE", u"/api/v1/rooms/7/messages/2/star"_s));
    // Time for the answer to arrive, so that a star wrongly put back or a late toast would be
    // seen.
    QTest::qWait(100);
    QVERIFY(!rig.message(2)->starred);
    QVERIFY(rig.toast().isEmpty());
  }

  // Saving forwards the message to Saved Messages and says so.
  void save()
  {
    Rig rig;
    rig.actions->choose(2, u"save"_s);
    QVERIFY(rig.waitToast(u"Saved to Saved Messages"_s));
    QCOMPARE(rig.w.world.forwards().size(), 1);
    // The forward names its source room 7, the single message 2 and the single target, room 9 of
    // the rig.
    const QJsonObject body = rig.w.world.forwards().first();
    QCOMPARE(body.value("from_room").toInteger(), kRoom);
    QCOMPARE(body.value("seqs").toArray(), QJsonArray({2}));
    QCOMPARE(body.value("to_rooms").toArray(), QJsonArray({kSaved}));
  }

  // Pinning pins what is not pinned; deleting deletes.
  void pinAndDelete()
  {
    Rig rig(u"group"_s, u"admin"_s);
    rig.actions->choose(2, u"pin"_s);
    // The next choice decides between pinning and unpinning by the row, so the pin must have
    // arrived there first. Without the wait, the second "pin" could send another PUT instead of
    // the DELETE.
    QVERIFY(rig.w.waitUntil([&] { return rig.message(2)->pinnedAt.has_value(); }));
    rig.actions->choose(2, u"pin"_s);
    QVERIFY(rig.w.server.waitForRequest("DELETE", u"/api/v1/rooms/7/messages/2/pin"_s));
    rig.actions->remove(2);
    QVERIFY(rig.w.server.waitForRequest("DELETE", u"/api/v1/rooms/7/messages/2"_s));
    QCOMPARE(rig.w.world.deleted(kRoom), QList<qint64>({2}));
    QVERIFY(rig.toast().isEmpty());
  }

  // Copy: the selected word, or the whole body when the selection spans messages.
  void copy_data()
  {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("copied");
    QTest::newRow("one word") << u"big"_s << u"big"_s;
    QTest::newRow("across messages") << u"world\nother"_s << u"hello **big** world"_s;
  }

  void copy()
  {
    QFETCH(QString, selected);
    QFETCH(QString, copied);
    Rig rig;
    QGuiApplication::clipboard()->setText(u"before"_s);
    rig.actions->choose(1, u"copy"_s, selected);
    // Read without waiting, so the copy and its toast have to be done when choose() returns.
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
    QCOMPARE(rig.toast(), u"Copied to clipboard"_s);
  }

  // A secret chat's sealed body that this device has not opened never reaches the clipboard.
  void sealedNeverCopied()
  {
    Rig rig(u"secret"_s);
    await(rig.w.repo()->db().patchMessage(kRoom, 1, db::MessagesCompanion{.body = u"e2e1:AAAA"_s}));
    // Guards the two checks below, which an empty list of entries would pass as well.
    QVERIFY(!rig.actions->entries(1).isEmpty());
    QStringList offered;
    for (const QVariant& e : rig.actions->entries(1))
      offered << e.toMap().value(u"id"_s).toString();
    QVERIFY(!offered.contains(u"copy"_s));
    QVERIFY(!offered.contains(u"forward"_s));
    QGuiApplication::clipboard()->setText(u"before"_s);
    // Chosen although the menu does not offer them: the actions themselves have to refuse a sealed
    // body, not only the menu. Neither choice may leave a toast.
    rig.actions->choose(1, u"copy"_s);
    rig.actions->choose(1, u"speak"_s);
    QTest::qWait(50);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"before"_s);
    QVERIFY(rig.toast().isEmpty());
  }

  // Attachments without an address: the toast, and nothing starts.
  void downloadWithoutAddresses()
  {
    Rig rig;
    await(rig.w.repo()->db().patchMessage(
        kRoom, 2, db::MessagesCompanion{.attachments = uR"([{"id":1,"name":"a.txt"}])"_s}));
    const int before = rig.messageRequests();
    rig.actions->choose(2, u"download"_s);
    QCOMPARE(rig.toast(), u"Downloading…"_s);
    QTest::qWait(50);
    QCOMPARE(rig.messageRequests(), before);
  }

  // Reading aloud speaks the plain text; without a voice a toast says so.
  void readAloud_data()
  {
    QTest::addColumn<bool>("voices");
    QTest::addColumn<QString>("toast");
    QTest::newRow("a voice") << true << QString();
    QTest::newRow("no voice") << false << u"This device has no voice for this language."_s;
  }

  void readAloud()
  {
    QFETCH(bool, voices);
    QFETCH(QString, toast);
    Rig rig(u"group"_s, u"member"_s, voices);
    rig.actions->choose(1, u"speak"_s);
    if (voices) {
      QVERIFY(rig.w.waitUntil([&] { return !rig.said->isEmpty(); }));
      // The ** marks of "hello **big** world" are gone, so the engine gets words only.
      QCOMPARE(*rig.said, QStringList({u"hello big world"_s}));
      QTest::qWait(50);
      QVERIFY(rig.toast().isEmpty());
    } else {
      QVERIFY(rig.waitToast(toast));
      QVERIFY(rig.said->isEmpty());
    }
  }

  // The viewers in the server's order, without the user and entries that name nobody.
  void viewers()
  {
    Rig rig;
    // Five entries, two of which remain. The user's own, the one without an id and the one whose
    // id is the text "2" are dropped; Sara stays despite her empty username. Kian (3) before Sara
    // (2) shows that the list is not sorted by id.
    rig.w.world.setSeenBy(
        kRoom, 1,
        QJsonArray{QJsonObject{{"user_id", 3}, {"display_name", "Kian"}, {"username", "kian"}},
                   QJsonObject{{"user_id", kMe}, {"display_name", "Me"}, {"username", "me"}},
                   QJsonObject{{"display_name", "Nobody"}},
                   QJsonObject{{"user_id", "2"}, {"display_name", "Text id"}},
                   QJsonObject{{"user_id", 2}, {"display_name", "Sara"}, {"username", ""}}});
    QSignalSpy ready(rig.actions.get(), &MessageActions::viewersReady);
    rig.actions->choose(1, u"seen"_s);
    QVERIFY(ready.wait());
    // The signal carries the message's number first, so a receiver can tell which message the list
    // belongs to.
    QCOMPARE(ready.first().at(0).toLongLong(), 1LL);
    QStringList names;
    for (const QVariant& v : ready.first().at(1).toList())
      names << v.toMap().value(u"display_name"_s).toString();
    QCOMPARE(names, QStringList({u"Kian"_s, u"Sara"_s}));
    QVERIFY(rig.toast().isEmpty());
  }

  // The page went before the viewers came: nothing is announced and nothing breaks.
  void viewersAfterThePageWent()
  {
    Rig rig;
    rig.w.server.reply("GET", u"/api/v1/rooms/7/messages/1/seen-by"_s,
                       TestResponse::json(200, QJsonArray()).withDelay(200));
    QSignalSpy ready(rig.actions.get(), &MessageActions::viewersReady);
    rig.actions->choose(1, u"seen"_s);
    QVERIFY(rig.w.server.waitForRequest("GET", u"/api/v1/rooms/7/messages/1/seen-by"_s));
    // Destroyed between the request and its answer, which is due 200 ms after the request; the 300
    // ms wait below outlasts it. The spy outlives the object it watches and keeps its count.
    rig.actions.reset();
    QTest::qWait(300);
    QCOMPARE(ready.count(), 0);
    QVERIFY(rig.toast().isEmpty());
  }

  // "Report" is the page's (the report sheet), against the message's author; a message that
  // has gone has none.
  void reportIsThePages()
  {
    Rig rig;
    QCOMPARE(rig.actions->choose(2, u"report"_s), u"report"_s);
    QVERIFY(rig.toast().isEmpty());
    // Author ids come as doubles, and 0 means that there is no author, as for message 99, which
    // the room does not have.
    QCOMPARE(rig.actions->authorOf(2), 2.0);
    QCOMPARE(rig.actions->authorOf(1), double(kMe));
    QCOMPARE(rig.actions->authorOf(99), 0.0);
  }

  // A forward goes to the page's forward sheet with the one message; a secret chat's never
  // leaves it.
  void forward_data()
  {
    QTest::addColumn<QString>("room");
    QTest::addColumn<QList<qint64>>("forwarded");
    QTest::newRow("group") << u"group"_s << QList<qint64>({2});
    QTest::newRow("secret chat") << u"secret"_s << QList<qint64>();
  }

  void forward()
  {
    QFETCH(QString, room);
    QFETCH(QList<qint64>, forwarded);
    Rig rig(room);
    QList<qint64> seen;
    // Stands in for the page's forward sheet and notes each number it is handed. It is compared
    // right after choose(), so the handover must not be delayed.
    rig.actions->setForwarder([&](qint64 seq) { seen << seq; });
    rig.actions->choose(2, u"forward"_s);
    QCOMPARE(seen, forwarded);
  }
};

// The clipboard tests need a GUI application object, which this macro creates before it runs the
// tests.
QTEST_MAIN(TestMessageActions)
#include "tst_message_actions.moc"
