// The "Other messengers" page (BridgesPageModel) and linking an outside account step by step
// (ConnectFlowModel) against the loopback server's bridge world: the rows of each network,
// unlinking, refresh; the flows, each kind of step, the form's body, failures and the cancel on
// leaving; and both pages on screen (sections, rows, the unlink sheet, F5, Enter in the form,
// screenshots).

#include "base/preferences.h"
#include "features/bridges/bridges.h"
#include "features/bridges/qml/bridges_page_model.h"
#include "features/bridges/qml/connect_flow_model.h"
#include "features/chatpicker/picker_on_screen.h"
#include "kit/toasts.h"
#include "support/signed_in_window.h"
#include "support/worlds/bridge_world.h"
#include "test_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

// Builds a scripted "user_input" step in the shape the bridge world serves. The step id is fixed
// because the tests tell forms apart by their fields, not by the id; the instructions stay an
// empty string unless a test needs them on screen.
QJsonObject formStep(const QJsonArray& fields, const QString& instructions = {})
{
  return QJsonObject{{"type", "user_input"},
                     {"step_id", "form"},
                     {"instructions", instructions},
                     {"user_input", QJsonObject{{"fields", fields}}}};
}

// The closing step for scripted sign-ins. Put last in a list of steps, it gives a test a definite
// end to wait for: the model's view becomes "complete" once the step before it is answered.
QJsonObject doneStep()
{
  return QJsonObject{{"type", "complete"},
                     {"step_id", "done"},
                     {"instructions", "Successfully logged in"},
                     {"complete", QJsonObject{{"user_login_id", "x-1"}}}};
}

/// The visible item whose `text` is `text` (a sheet's entry, a dialog's button), the newest
/// first, or null.
QQuickItem* withText(QQuickItem* root, const QString& text)
{
  // An invisible item ends the search for its whole subtree, so a sheet that has closed but still
  // exists does not count as shown. The tests rely on this when they wait for a text to disappear.
  if (!root || !root->isVisible())
    return nullptr;
  const QList<QQuickItem*> children = root->childItems();
  // Children go from last to first, since later siblings are painted above earlier ones by
  // default. A dialog's button is therefore found before the same text on the page beneath it.
  for (auto it = children.crbegin(); it != children.crend(); ++it) {
    if (QQuickItem* found = withText(*it, text))
      return found;
  }
  // The item itself is looked at after its children, so when a control and the label inside it
  // carry the same text, the label is returned. A click on it still lands within the control.
  return root->property("text").toString() == text ? root : nullptr;
}

/// A page of the bridges on the window's frame: `BridgesPage` or `ConnectFlowPage` for a
/// network.
struct BridgesOnScreen : HostOnScreen
{
  /// `network` empty: the "Other messengers" page; else the linking page of that network.
  BridgesOnScreen(SignedInWindow& w, QSize size, const QString& network = {})
      : HostOnScreen(w, size,
                     (network.isEmpty()
                          ? QByteArray("BridgesPage {")
                          : "ConnectFlowPage { network: \"" + network.toUtf8() + "\";") +
                         " objectName: \"shownPage\"; anchors.fill: parent }",
                     "import Quorel.Features.Bridges")
  {}

  QQuickItem* page() const { return item(u"shownPage"_s); }
  QStringList texts(const QString& name, const char* property = "title") const
  {
    QList<QQuickItem*> shown;
    // Items are also found when they are hidden, so these are filtered out before anything is
    // compared; otherwise unused rows would appear among the expected texts.
    for (QQuickItem* i : itemsNamed(window.contentItem(), name))
      if (i->isVisible())
        shown << i;
    // In the order a person reads them, top down.
    std::sort(shown.begin(), shown.end(), [](QQuickItem* a, QQuickItem* b) {
      return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
    });
    QStringList out;
    for (QQuickItem* i : shown)
      out << i->property(property).toString();
    return out;
  }
  void type(const QString& text)
  {
    // QChar::toLatin1 gives 0 for a character outside Latin-1, so this can type plain Latin text
    // but not, for instance, Persian. The keys go to the window and reach whichever item has the
    // focus, so a field must be clicked first.
    for (const QChar c : text)
      QTest::keyClick(&window, c.toLatin1());
  }
  bool clickText(const QString& text)
  {
    QQuickItem* target = withText(window.contentItem(), text);
    // A missing text is reported as false instead of clicking nothing, so a caller can wrap the
    // call in QVERIFY and fail at the right place.
    if (!target)
      return false;
    click(target);
    return true;
  }
};

} // namespace

// QtTest calls init() and cleanup() around each test function and each of its data rows, so a
// failure queued or a login made in one row cannot leak into the next. The tests drive the models
// directly first, then the same behaviour through the pages in a real window.
class TestBridgesPages : public QObject
{
  Q_OBJECT

  std::unique_ptr<SignedInWindow> w_;
  // Built on the server that w_ owns and declared after it, so that the default destruction order
  // also takes the world down before its server.
  std::unique_ptr<BridgeWorld> bridges_;

  /// A model for `network`, attached (its flows start loading).
  std::unique_ptr<ConnectFlowModel> open(const QString& network)
  {
    // The network is set before attaching, because attaching starts the load of that network's
    // flows. The model is already busy when this returns, which stateTable() checks; anything the
    // server should answer differently must be arranged before the call.
    auto model = std::make_unique<ConnectFlowModel>();
    model->setNetwork(network);
    model->attach(w_->scope);
    return model;
  }

  bool settled(ConnectFlowModel& m)
  {
    // Not busy does not mean that a sign-in is finished: a step that waits for a scan also counts
    // as settled, since the model shows no progress during the wait. Tests that need a particular
    // step wait for view() instead.
    return w_->waitUntil([&] { return !m.busy(); });
  }

  /// One flow "f" of `network` whose steps are `steps`.
  void script(const QString& network, const QList<QJsonObject>& steps)
  {
    // The single flow asks for no client capability, so the model finds exactly one usable flow
    // and starts it by itself. A test that calls this before open() lands directly on the first of
    // `steps` without calling start().
    bridges_->setFlows(network, QJsonArray{QJsonObject{{"id", "f"}, {"name", "F"}}});
    bridges_->setSteps(network, u"f"_s, steps);
  }

  int flowRequests() const
  {
    // Counts by the end of the path, so the flow requests of all networks add up. That is exact in
    // a test that opens a single model.
    int n = 0;
    for (const TestRequest& r : w_->server.requests())
      n += r.path.endsWith(u"/login/flows"_s) ? 1 : 0;
    return n;
  }

private slots:
  void initTestCase() { startViewTest(); }

  void init()
  {
    w_ = std::make_unique<SignedInWindow>();
    bridges_ = std::make_unique<BridgeWorld>(w_->server);
  }

  void cleanup()
  {
    // The world goes first because it was built on the window's server; the other order would
    // leave it standing on a destroyed one.
    bridges_.reset();
    w_.reset();
  }

  // --- The page ---

  static QJsonObject network(const QString& id, qint64 bot, bool provisioning)
  {
    // A bot id of 0 means that the network has no bot. What the page makes of it depends on
    // `provisioning` too: with 0 and false a network still gets a bot row, with 0 and true it gets
    // none, and with 5 and true it gets both a connect row and a bot row. Although it stands among
    // the slots, QtTest does not run this as a test, since it takes arguments and returns a value.
    return QJsonObject{{"network", id}, {"bot_id", bot}, {"provisioning", provisioning}};
  }

  static QJsonObject account(const QString& id, const QString& state, const QString& message = {})
  {
    // The id doubles as the name, so the title of an account's row in the expected lists is simply
    // its id. An empty `message` makes the page fall back on its own words for the state.
    return QJsonObject{{"id", id},
                       {"name", id},
                       {"state", QJsonObject{{"state_event", state}, {"message", message}}}};
  }

  std::unique_ptr<BridgesPageModel> page()
  {
    // Attaching starts the loading, so the rows are not there yet on return. Callers wait for the
    // rows they expect, because the list of networks and the accounts of a network come from
    // separate requests.
    auto model = std::make_unique<BridgesPageModel>();
    model->attach(w_->scope);
    return model;
  }

  static QStringList shown(const BridgesPageModel& m)
  {
    QStringList out;
    // Flattens a row to "section|kind|title|subtitle|state|mark", so one comparison covers the
    // order and all six values. An empty value leaves two bars side by side, as in
    // "Matrix|connect|Add another account|||badge", which has neither subtitle nor state.
    for (const BridgeRow& r : m.rows()->rows())
      out << QStringList{r.sectionTitle, r.kind, r.title, r.subtitle, r.state, r.mark}.join(u"|"_s);
    return out;
  }

  /// The reads of telegram's accounts.
  int whoamiCount() const
  {
    // Tests take this count before an action and wait for it to grow, which shows that the
    // accounts were requested again even when the answer is the same as before.
    int n = 0;
    for (const TestRequest& r : w_->server.requests())
      n += r.path.endsWith(u"/telegram/provision/v3/whoami"_s) ? 1 : 0;
    return n;
  }

  void pageRows()
  {
    BridgeWorld::Network bale{network(u"bale"_s, 0, false), {}, {}, {}};
    BridgeWorld::Network whatsapp{network(u"whatsapp"_s, 5, true), {}, {}, {}};
    // The four accounts cover how a state is read. BACKFILLING counts as connected. Lower-case
    // "connected" is not recognised, so it is a problem, and its message "odd" becomes the
    // subtitle. WEIRD has no message and reads "Problem". UNCONFIGURED has its own wording,
    // "Reconnecting", but is still marked as a problem.
    BridgeWorld::Network matrix{
        network(u"matrix"_s, 0, true),
        QJsonArray{account(u"a"_s, u"BACKFILLING"_s), account(u"b"_s, u"connected"_s, u"odd"_s),
                   account(u"c"_s, u"WEIRD"_s), account(u"d"_s, u"UNCONFIGURED"_s)},
        {},
        {}};
    bridges_->setNetworks({bale, whatsapp, matrix});
    auto m = page();
    // Bale gives 1 row, WhatsApp 2 and Matrix 4 accounts plus "Add another account", so 8 in all.
    // Waiting for loaded() alone could stop before the accounts of the networks have arrived.
    QVERIFY(w_->waitUntil([&] { return m->loaded() && m->rows()->rows().size() == 8; }));
    QVERIFY(!m->empty());
    // U+2066 and U+2069 are Unicode's left-to-right isolate and its end. They keep the handle with
    // its "@" in one piece when the sentence around it runs right to left, and being part of the
    // text they have to be in the expected string as well.
    const QString baleNote =
        u"Through a bot you make in that messenger (\u2066@BotFather\u2069): the "
        u"people who write to the bot, answered from here."_s;
    QCOMPARE(shown(*m),
             (QStringList{
                 u"Bale|bot|Chat with the bridge bot|"_s + baleNote + u"||badge"_s,
                 u"WhatsApp|connect|Connect WhatsApp|Your WhatsApp, linked like WhatsApp Web (QR "
                 u"code).||badge"_s,
                 u"WhatsApp|bot|Chat with the bridge bot|||robot"_s,
                 u"Matrix|account|a|Connected|connected|badge"_s,
                 u"Matrix|account|b|odd|problem|badge"_s,
                 u"Matrix|account|c|Problem|problem|badge"_s,
                 u"Matrix|account|d|Reconnecting|problem|badge"_s,
                 u"Matrix|connect|Add another account|||badge"_s,
             }));
    // The bot row of a network without a bot does nothing.
    const int before = int(w_->server.requests().size());
    m->openBridgeBot(0);
    QCOMPARE(int(w_->server.requests().size()), before);
  }

  void pageFailureRow()
  {
    // Queued before the page is attached, so that the first reading of the accounts is the one
    // that fails. The server's own word "down" does not reach the row, which shows a fixed
    // sentence instead.
    bridges_->failNext(u"whoami"_s, BridgeWorld::messageFailure(502, u"down"_s));
    bridges_->setNetworks({BridgeWorld::Network{network(u"telegram"_s, 0, true), {}, {}, {}}});
    auto m = page();
    QVERIFY(w_->waitUntil([&] { return m->rows()->rows().size() == 2; }));
    QCOMPARE(
        shown(*m).first(),
        u"Telegram|failure|The connection service is not answering. Try again later.|||failure"_s);
    // A failed reading does not take away the way to link an account: the connect row stays below
    // the failure row.
    QVERIFY(shown(*m).last().startsWith(u"Telegram|connect|Connect Telegram|Your own Telegram"_s));
    // The queued failure was used up by the first reading, so this one succeeds. The failure row
    // goes and the connect row alone remains, hence a size of 1.
    m->reloadNetwork(u"telegram"_s);
    QVERIFY(w_->waitUntil([&] { return m->rows()->rows().size() == 1; }));
  }

  void pageUnlink_data()
  {
    // `kind` picks the answer to the logout: 0 lets it succeed, 1 fails with a bridge's error and
    // 2 with an empty message. `toast` is the text expected afterwards, empty for success, since a
    // successful unlink says nothing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("toast");
    QTest::newRow("done") << 0 << QString();
    QTest::newRow("the bridge's error") << 1 << u"Not logged in"_s;
    QTest::newRow("no message") << 2 << u"Something went wrong"_s;
  }

  void pageUnlink()
  {
    QFETCH(int, kind);
    QFETCH(QString, toast);
    if (kind == 1)
      bridges_->failNext(u"logout"_s, BridgeWorld::bridgeFailure(400, u"Not logged in"_s, u"X"_s));
    if (kind == 2)
      bridges_->failNext(u"logout"_s, BridgeWorld::messageFailure(500, QString()));
    w_->scope.read(toastsProvider).addHost(); // as the window's root view does
    auto m = page();
    QVERIFY(w_->waitUntil([&] { return whoamiCount() > 0 && m->rows()->rows().size() > 0; }));
    // Taken once the first reading has reached the server and before unlink(), so a higher count
    // can be put down to the unlink.
    const int reads = whoamiCount();
    QCOMPARE(m->unlinkQuestion(u"telegram"_s),
             u"Disconnect Telegram? Conversations already here stay."_s);
    m->unlink(u"telegram"_s, u"tg-0"_s);
    // The network's accounts are read again either way.
    QVERIFY(w_->waitUntil([&] { return whoamiCount() > reads; }));
    // Read without further waiting once the new accounts request has reached the server, so the
    // toast has to be set by then. For a success the text must still be empty.
    QCOMPARE(w_->scope.read(toastsProvider).message(), toast);
    if (kind == 0)
      QCOMPARE(bridges_->loggedOut(), QStringList{u"tg-0"_s});
  }

  void pageRefresh()
  {
    auto m = page();
    QVERIFY(w_->waitUntil([&] { return m->loaded() && m->rows()->rows().size() > 0; }));
    QVERIFY(w_->waitUntil([&] { return whoamiCount() > 0; }));
    const int reads = whoamiCount();
    // The world is emptied after the first load and before refresh(), so the page goes from filled
    // to empty within a single refresh.
    bridges_->setNetworks({});
    m->refresh();
    // Checked before the event loop runs again: refreshing() has to turn true within the call
    // itself, or the wait that follows could pass before anything was sent.
    QVERIFY(m->refreshing());
    QVERIFY(w_->waitUntil([&] { return !m->refreshing(); }));
    QVERIFY(m->empty());
    QCOMPARE(m->rows()->rows().size(), 0);
    // Telegram is no longer in the new list, yet its accounts must have been requested again: the
    // refresh also covers the networks that were known when it began.
    QVERIFY(whoamiCount() > reads);
  }

  // --- Linking ---

  // The state table, row by row: loading → flow list → starting → form → submitting → next
  // form → complete; the page closes on complete without a cancel.
  void stateTable()
  {
    auto m = open(u"telegram"_s);
    QVERIFY(m->busy());
    QVERIFY(settled(*m));
    // Two usable flows (the one needing a capability is left out): the list, no step.
    QCOMPARE(m->view(), QString());
    QCOMPARE(m->flows().size(), 2);
    QCOMPARE(m->flows().at(0).toMap().value(u"id"_s), u"phone"_s);
    QCOMPARE(m->flows().at(1).toMap().value(u"id"_s), u"qr"_s);
    // The generation counts the steps shown, not the requests. Here it is 0 at the flow list, 1 at
    // the phone form, 2 at the code form and 3 at the end, so it tells two steps apart even when
    // both have the view "user_input".
    QCOMPARE(m->generation(), 0);

    m->start(u"phone"_s);
    QVERIFY(m->busy());
    QVERIFY(settled(*m));
    QCOMPARE(m->view(), u"user_input"_s);
    QCOMPARE(m->generation(), 1);
    QCOMPARE(m->fields().size(), 1);
    const QVariantMap phone = m->fields().first().toMap();
    QCOMPARE(phone.value(u"inputKind"_s), u"phone"_s);
    QCOMPARE(phone.value(u"hint"_s), u"+98…"_s);
    QVERIFY(!m->instructions().isEmpty());

    // The spaces around the number are there to be trimmed, as the submitted body below shows. The
    // form has this one field, so it is also the last one and enter() sends the form just as
    // send() would.
    m->setText(u"phone_number"_s, u"  +989121234567 "_s);
    m->enter(u"phone_number"_s);
    QVERIFY(m->busy());
    QVERIFY(settled(*m));
    QCOMPARE(bridges_->submitted().last(), (QJsonObject{{"phone_number", "+989121234567"}}));
    QCOMPARE(m->fields().first().toMap().value(u"inputKind"_s), u"number"_s);
    m->setText(u"code"_s, u"12345"_s);
    m->send();
    QVERIFY(settled(*m));
    QCOMPARE(m->view(), u"complete"_s);
    QCOMPARE(m->instructions(), QString());
    QCOMPARE(m->generation(), 3);

    // The network's accounts were loaded again: the new one is listed.
    BridgeLoginsNotifier& logins = w_->scope.read(bridgeLoginsProvider);
    // One account was there before and the sign-in added the second. Nothing in the test asks for
    // this reload; it has to follow from the completed step.
    QVERIFY(w_->waitUntil([&] { return logins.entry(u"telegram"_s).logins.size() == 2; }));
    m.reset();
    QVERIFY(bridges_->cancelled().isEmpty());
  }

  void oneUsableFlowStartsUnseen()
  {
    // Set before open(), because the only usable flow starts by itself and its wait may be sent as
    // soon as the step is shown. Without the hold the wait would be answered and the QR step could
    // pass unseen.
    bridges_->holdWaits = true;
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return m->view() == u"display_and_wait"_s; }));
    QCOMPARE(m->displayType(), u"qr"_s);
    QCOMPARE(m->displayData(), u"2@demo-whatsapp-pairing"_s);
    // The wait shows no progress; the scan releases it and the next step shows.
    QVERIFY(!m->busy());
    bridges_->release();
    QVERIFY(w_->waitUntil([&] { return m->view() == u"complete"_s; }));
    m.reset();
    QVERIFY(bridges_->cancelled().isEmpty());
  }

  void noUsableFlowShowsNothing_data()
  {
    // Both rows must look the same to a person: a flow that needs a client capability is left out,
    // so a list with nothing else in it is as good as empty.
    QTest::addColumn<QJsonArray>("flows");
    QTest::newRow("none") << QJsonArray{};
    QTest::newRow("every one needs a capability") << QJsonArray{
        QJsonObject{{"id", "bot"}, {"required_client_capabilities", QJsonArray{"x"}}}};
  }

  void noUsableFlowShowsNothing()
  {
    QFETCH(QJsonArray, flows);
    bridges_->setFlows(u"whatsapp"_s, flows);
    auto m = open(u"whatsapp"_s);
    QVERIFY(settled(*m));
    // flowsLoaded() tells "asked, and there is nothing" from "not asked yet", since flows() is
    // empty in both cases. The absence of flows is not an error either, so error() stays empty.
    QVERIFY(m->flowsLoaded());
    QVERIFY(m->flows().isEmpty());
    QCOMPARE(m->view(), QString());
    QCOMPARE(m->error(), QString());
  }

  void displays_data()
  {
    // `type` and `data` are what the model should report. The type is empty where the step cannot
    // be drawn: a QR without data, data that is a number, or an unknown type. In the unknown case
    // the data "x" is still passed on, so the two values are judged separately.
    QTest::addColumn<QJsonObject>("display");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("data");
    QTest::newRow("qr") << QJsonObject{{"type", "qr"}, {"data", "q"}} << u"qr"_s << u"q"_s;
    QTest::newRow("code") << QJsonObject{{"type", "code"}, {"data", "12-34"}} << u"code"_s
                          << u"12-34"_s;
    QTest::newRow("emoji") << QJsonObject{{"type", "emoji"}, {"data", "🐱"}} << u"emoji"_s << u"🐱"_s;
    QTest::newRow("qr without data")
        << QJsonObject{{"type", "qr"}, {"data", ""}} << QString() << QString();
    QTest::newRow("another type") << QJsonObject{{"type", "sms"}, {"data", "x"}} << QString()
                                  << u"x"_s;
    QTest::newRow("data not text")
        << QJsonObject{{"type", "qr"}, {"data", 5}} << QString() << QString();
  }

  void displays()
  {
    QFETCH(QJsonObject, display);
    QFETCH(QString, type);
    QFETCH(QString, data);
    // Holds the step on screen while it is compared; otherwise the answered wait would move the
    // model on to doneStep().
    bridges_->holdWaits = true;
    script(
        u"whatsapp"_s,
        {QJsonObject{{"type", "display_and_wait"}, {"step_id", "w"}, {"display_and_wait", display}},
         doneStep()});
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return m->view() == u"display_and_wait"_s; }));
    QCOMPARE(m->displayType(), type);
    QCOMPARE(m->displayData(), data);
    QCOMPARE(m->instructions(), QString());
  }

  void unsupportedStep()
  {
    script(u"whatsapp"_s, {QJsonObject{{"type", "telepathy"}, {"step_id", "t"}}});
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->step().has_value(); }));
    QCOMPARE(m->view(), u"unsupported"_s);
    // Leaving an unfinished sign-in cancels it once.
    const QString login = m->step()->loginId;
    m.reset();
    QVERIFY(w_->waitUntil([&] { return bridges_->cancelled().size() == 1; }));
    QCOMPARE(bridges_->cancelled(), QStringList{login});
  }

  void formBody_data()
  {
    // `typed` holds the input for the fields that are not selects, in order; a null entry leaves a
    // field untouched. `body` is the exact JSON expected, order included.
    QTest::addColumn<QJsonArray>("fields");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("body");
    const QJsonObject choice{
        {"id", "region"},
        {"type", "select"},
        {"options", QJsonArray{QJsonObject{{"value", "eu"}, {"label", "EU"}}, "us"}}};
    // `region` is the first field but the last key of the body, since choices follow the texts.
    // The email loses its outer spaces, the password " secret " keeps them, the untouched `site`
    // sends its default "a.b", and the unchosen region sends its first option, "eu".
    QTest::newRow("texts trimmed in order, a password kept, then choices")
        << QJsonArray{choice, QJsonObject{{"id", "user"}, {"type", "email"}},
                      QJsonObject{{"id", "pass"}, {"type", "password"}},
                      QJsonObject{{"id", "site"}, {"type", "domain"}, {"default_value", "a.b"}}}
        << QStringList{u" sara@x.ir "_s, u" secret "_s, {}}
        << R"({"user":"sara@x.ir","pass":" secret ","site":"a.b","region":"eu"})"_ba;
    QTest::newRow("a select without options or default")
        << QJsonArray{QJsonObject{{"id", "s"}, {"type", "select"}}} << QStringList{}
        << R"({"s":""})"_ba;
    // The number 3 is sent as the text "3". For `b` the default "y" wins over the first option,
    // even though "y" is not among the options.
    QTest::newRow("a select's default and a plain first option")
        << QJsonArray{QJsonObject{{"id", "a"}, {"type", "select"}, {"options", QJsonArray{3, "x"}}},
                      QJsonObject{{"id", "b"},
                                  {"type", "select"},
                                  {"options", QJsonArray{"x"}},
                                  {"default_value", "y"}}}
        << QStringList{} << R"({"a":"3","b":"y"})"_ba;
    // Dropped are a field whose id is a number, one without an id and an entry that is not an
    // object. The last field has no type and is treated as plain text.
    QTest::newRow("fields without a text id are skipped")
        << QJsonArray{QJsonObject{{"id", 4}}, QJsonObject{{"type", "text"}}, "odd",
                      QJsonObject{{"id", "n"}}}
        << QStringList{u"v"_s} << R"({"n":"v"})"_ba;
  }

  void formBody()
  {
    QFETCH(QJsonArray, fields);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, body);
    script(u"whatsapp"_s, {formStep(fields), doneStep()});
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->view() == u"user_input"_s; }));
    // `at` moves on for text fields and skips selects. In the first row `region` leaves it at 0,
    // `user` takes entry 0, `pass` entry 1, and `site` meets the null entry 2 and keeps its
    // default.
    int at = 0;
    for (const QVariant& field : m->fields()) {
      const QVariantMap f = field.toMap();
      if (!f.value(u"select"_s).toBool() && at < typed.size() && !typed.at(at).isNull())
        m->setText(f.value(u"id"_s).toString(), typed.at(at));
      if (!f.value(u"select"_s).toBool())
        ++at;
    }
    // Compared as raw bytes, so the order of the keys counts here.
    QCOMPARE(m->formBody().toJson(), body);
    m->send();
    QVERIFY(w_->waitUntil([&] { return m->view() == u"complete"_s; }));
    // QJsonObject sorts its keys, so both sides are brought to the same order and this comparison
    // covers the content alone. The order was already checked on formBody().
    QCOMPARE(QJsonDocument(bridges_->submitted().last()).toJson(QJsonDocument::Compact),
             QJsonDocument::fromJson(body).toJson(QJsonDocument::Compact));
  }

  void selectOptions()
  {
    // The options come in four shapes: a label per language, a value without a label, a plain text
    // and a plain boolean. Each has to end as a pair of texts, with the value standing in for a
    // missing label, as in "2=2" and "true=true".
    script(u"whatsapp"_s,
           {formStep({QJsonObject{
                {"id", "r"},
                {"type", "select"},
                {"options",
                 QJsonArray{QJsonObject{{"value", "eu"}, {"label", QJsonObject{{"en", "Europe"}}}},
                            QJsonObject{{"value", 2}}, "us", true}}}}),
            doneStep()});
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->view() == u"user_input"_s; }));
    const QVariantList options = m->fields().first().toMap().value(u"options"_s).toList();
    QStringList shown;
    for (const QVariant& o : options)
      shown << o.toMap().value(u"value"_s).toString() + u"="_s +
                   o.toMap().value(u"label"_s).toString();
    QCOMPARE(shown, (QStringList{u"eu=Europe"_s, u"2=2"_s, u"us=us"_s, u"true=true"_s}));
    // Picks an option other than the first, since the first, "eu", is what the form would send
    // without any choice.
    m->setChoice(u"r"_s, u"us"_s);
    QCOMPARE(m->formBody().toJson(), R"({"r":"us"})"_ba);
  }

  void enterOnlyFromTheLastField()
  {
    script(u"whatsapp"_s,
           {formStep({QJsonObject{{"id", "a"}}, QJsonObject{{"id", "b"}}}), doneStep()});
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->view() == u"user_input"_s; }));
    m->enter(u"a"_s);
    // If the form were sent, busy() would already be true here, as the same check after field `b`
    // shows. That is why no waiting is needed to prove that nothing happened.
    QVERIFY(!m->busy());
    QVERIFY(bridges_->submitted().isEmpty());
    m->enter(u"b"_s);
    QVERIFY(m->busy());
    QVERIFY(w_->waitUntil([&] { return m->view() == u"complete"_s; }));
    QCOMPARE(bridges_->submitted().size(), 1);
  }

  void failureKeepsTheForm_data()
  {
    // The first two kinds carry a text that the page shows as it is. In the third the "error" is
    // the number 5 and not a text, so the page falls back on its general sentence.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    QTest::newRow("the bridge's error") << 0 << u"Invalid phone number"_s;
    QTest::newRow("a message") << 1 << u"Bridge down"_s;
    QTest::newRow("an odd body") << 2
                                 << u"The connection service is not answering. Try again later."_s;
  }

  void failureKeepsTheForm()
  {
    QFETCH(int, kind);
    QFETCH(QString, shown);
    TestResponse failure;
    if (kind == 0) {
      failure = BridgeWorld::bridgeFailure(400, u"Invalid phone number"_s, u"FI.MAU.BAD_PHONE"_s);
    } else if (kind == 1) {
      failure = BridgeWorld::messageFailure(502, u"Bridge down"_s);
    } else {
      failure.status = 500;
      failure.body = R"({"error": 5})";
    }
    script(u"whatsapp"_s, {formStep({QJsonObject{{"id", "phone"}}}), doneStep()});
    auto m = open(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->view() == u"user_input"_s; }));
    m->setText(u"phone"_s, u"0912"_s);
    // Queued after the form is on screen and aimed at the submission, so loading the flows and
    // starting the sign-in still succeed.
    bridges_->failNext(u"login/step"_s, failure);
    m->send();
    QVERIFY(settled(*m));
    QCOMPARE(m->error(), shown);
    QCOMPARE(m->view(), u"user_input"_s);
    // The typed text is handed back as the field's value, so a form drawn again after the failure
    // does not lose what the person entered.
    QCOMPARE(m->fields().first().toMap().value(u"value"_s), u"0912"_s);
    // Sent again, it goes on, the error gone.
    m->send();
    QVERIFY(w_->waitUntil([&] { return m->view() == u"complete"_s; }));
    QCOMPARE(m->error(), QString());
  }

  void flowsFailAndTryAgain()
  {
    // Has to be queued before open(), which sends the request at once. The empty message leaves
    // nothing of the server's to show, hence the general sentence.
    bridges_->failNext(u"login/flows"_s, BridgeWorld::messageFailure(503, QString()));
    auto m = open(u"telegram"_s);
    QVERIFY(settled(*m));
    QCOMPARE(m->error(), u"The connection service is not answering. Try again later."_s);
    m->retry();
    QVERIFY(settled(*m));
    QCOMPARE(m->error(), QString());
    QCOMPARE(m->flows().size(), 2);
    // One request from opening and one from retry(); a higher count would mean that the model
    // repeats a failed load by itself.
    QCOMPARE(flowRequests(), 2);
  }

  // A waiting answer that arrives after another step is shown is dropped; "Try again" does not
  // cancel the unfinished sign-in, leaving cancels only the one on screen.
  void lateWaitAnswerDropped()
  {
    bridges_->holdWaits = true;
    auto m = open(u"telegram"_s);
    QVERIFY(settled(*m));
    m->start(u"qr"_s);
    QVERIFY(w_->waitUntil([&] { return m->view() == u"display_and_wait"_s; }));
    // Goes back to the flow list while the QR wait is still held at the server. This is how an old
    // wait can be left open when another flow is started.
    m->retry();
    QVERIFY(settled(*m));
    m->start(u"phone"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->view() == u"user_input"_s; }));
    const int shown = m->generation();
    // The old QR wait is answered only now, with the phone form on screen. If the model accepted
    // that answer, the form would be replaced or the generation would rise by more than the single
    // step that send() brings.
    bridges_->release();
    m->setText(u"phone_number"_s, u"+98912"_s);
    m->send();
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->generation() == shown + 1; }));
    QCOMPARE(m->view(), u"user_input"_s);
    QCOMPARE(m->fields().first().toMap().value(u"id"_s), u"code"_s);
    QVERIFY(bridges_->cancelled().isEmpty());
    // This is the login of the phone sign-in. The list compared below must hold it alone, without
    // that of the abandoned QR sign-in.
    const QString login = m->step()->loginId;
    m.reset();
    QVERIFY(w_->waitUntil([&] { return !bridges_->cancelled().isEmpty(); }));
    QCOMPARE(bridges_->cancelled(), QStringList{login});
  }

  void closingSendsNoCancel_data()
  {
    QTest::addColumn<QString>("where");
    QTest::newRow("flow list") << u"flows"_s;
    QTest::newRow("empty login id") << u"empty"_s;
  }

  void closingSendsNoCancel()
  {
    QFETCH(QString, where);
    if (where == u"empty"_s) {
      // The step carries an explicit empty login id. A cancel has to name a login, so with this
      // step on screen there is nothing that could be cancelled.
      QJsonObject step = formStep({QJsonObject{{"id", "a"}}});
      step.insert("login_id", "");
      script(u"whatsapp"_s, {step});
    } else {
      // Two usable flows keep the model at the list; with a single one it would start a sign-in by
      // itself and there would be something to cancel.
      bridges_->setFlows(u"whatsapp"_s,
                         QJsonArray{QJsonObject{{"id", "a"}}, QJsonObject{{"id", "b"}}});
    }
    auto m = open(u"whatsapp"_s);
    QVERIFY(settled(*m));
    QVERIFY(w_->waitUntil([&] { return !m->busy(); }));
    if (where == u"empty"_s)
      QCOMPARE(m->step()->loginId, QString());
    m.reset();
    // A cancel would be sent at once; a later request proves the server heard everything before.
    BridgeLoginsNotifier& logins = w_->scope.read(bridgeLoginsProvider);
    (void)logins.entry(u"whatsapp"_s);
    QVERIFY(w_->waitUntil([&] { return !logins.entry(u"whatsapp"_s).loading; }));
    QVERIFY(bridges_->cancelled().isEmpty());
  }

  // --- The pages on screen ---

  // Each network's name heads its rows; an account's row ends with its state's sign, the
  // failure row and a linking network's bot row begin with their own signs, every other row
  // with the network's badge.
  void pageOnScreen()
  {
    BridgeWorld::Network bale{network(u"bale"_s, 0, false), {}, {}, {}};
    BridgeWorld::Network whatsapp{network(u"whatsapp"_s, 5, true), {}, {}, {}};
    BridgeWorld::Network matrix{
        network(u"matrix"_s, 0, true),
        QJsonArray{account(u"a"_s, u"BACKFILLING"_s), account(u"c"_s, u"WEIRD"_s)},
        {},
        {}};
    bridges_->setNetworks({bale, whatsapp, matrix});
    BridgesOnScreen s(*w_, {700, 900});
    QVERIFY(s.page());
    // Bale gives 1 row, WhatsApp 2 and Matrix 2 accounts plus the row for another one, 6 in all.
    QVERIFY(w_->waitUntil([&] { return s.texts(u"bridgesRow"_s).size() == 6; }));
    QCOMPARE(s.texts(u"bridgesSection"_s), (QStringList{u"Bale"_s, u"WhatsApp"_s, u"Matrix"_s}));
    for (QQuickItem* header : itemsNamed(s.window.contentItem(), u"bridgesSection"_s)) {
      if (header->isVisible())
        QVERIFY(header->width() > 600 && header->height() > 20);
    }
    QCOMPARE(
        s.texts(u"bridgesRow"_s),
        (QStringList{u"Chat with the bridge bot"_s, u"Connect WhatsApp"_s,
                     u"Chat with the bridge bot"_s, u"a"_s, u"c"_s, u"Add another account"_s}));
    // Only WhatsApp's bot row has the robot icon. Bale's row has the same title but shows the
    // network's badge, because it is the row by which that network is used at all.
    QCOMPARE(s.texts(u"bridgesRow"_s, "icon"),
             (QStringList{u""_s, u""_s, u"smart_toy"_s, u""_s, u""_s, u""_s}));
    QCOMPARE(s.texts(u"bridgesState"_s, "name"),
             (QStringList{u"check_circle"_s, u"error_outline"_s}));
    // `leading` is the badge item at the start of a row and null where an icon stands there
    // instead, so this list is the counterpart of the icons above: false for the third row alone.
    QList<bool> badges;
    for (QQuickItem* row : itemsNamed(s.window.contentItem(), u"bridgesRow"_s))
      badges << (row->property("leading").value<QObject*>() != nullptr);
    QCOMPARE(badges, (QList<bool>{true, true, false, true, true, true}));
  }

  // Unlinking from the page: the sheet's "Disconnect", then the question; closing the sheet or
  // answering "Cancel" sends nothing, "Yes" signs the account out and its network is read again.
  void pageUnlinkOnScreen_data()
  {
    QTest::addColumn<int>("answer");
    QTest::newRow("sheet closed") << 0;
    QTest::newRow("cancel") << 1;
    QTest::newRow("yes") << 2;
  }
  void pageUnlinkOnScreen()
  {
    QFETCH(int, answer);
    BridgesOnScreen s(*w_, {700, 900});
    QVERIFY(w_->waitUntil([&] { return s.texts(u"bridgesRow"_s).contains(u"سارا (کار)"_s); }));
    QVERIFY(s.clickText(u"سارا (کار)"_s));
    QVERIFY(w_->waitUntil([&] { return withText(s.window.contentItem(), u"Disconnect"_s); }));
    if (answer == 0) {
      QTest::keyClick(&s.window, Qt::Key_Escape);
      QVERIFY(w_->waitUntil([&] { return !withText(s.window.contentItem(), u"Disconnect"_s); }));
    } else {
      QVERIFY(s.clickText(u"Disconnect"_s));
      const QString question = u"Disconnect Telegram? Conversations already here stay."_s;
      QVERIFY(w_->waitUntil([&] { return withText(s.window.contentItem(), question); }));
      // Counted while the question is still open, so that a later increase belongs to the answer.
      const int reads = whoamiCount();
      QVERIFY(s.clickText(answer == 1 ? u"Cancel"_s : u"Yes"_s));
      QVERIFY(w_->waitUntil([&] { return !withText(s.window.contentItem(), question); }));
      if (answer == 2) {
        QVERIFY(w_->waitUntil([&] { return whoamiCount() > reads; }));
        QCOMPARE(bridges_->loggedOut().size(), 1);
      }
    }
    // Gives an unwanted logout time to reach the server; without the pause the check for 0 could
    // pass simply because it came too early.
    QTest::qWait(100);
    QCOMPARE(bridges_->loggedOut().size(), answer == 2 ? 1 : 0);
  }

  // F5 on the page reads the list of networks and every network's accounts again.
  void pageF5()
  {
    BridgesOnScreen s(*w_, {700, 900});
    QVERIFY(
        w_->waitUntil([&] { return whoamiCount() > 0 && s.texts(u"bridgesRow"_s).size() > 0; }));
    // Both counts are taken before the key press, because F5 must repeat two separate things: the
    // list of networks and the accounts. Either one alone would not satisfy the wait below.
    const int reads = whoamiCount();
    const int lists = int(w_->server.requestsTo("GET", u"/api/v1/bridges"_s).size());
    // Key events go to the item with the active focus, so the page needs it for F5 to arrive
    // there.
    s.page()->forceActiveFocus();
    QTest::keyClick(&s.window, Qt::Key_F5);
    QVERIFY(w_->waitUntil([&] {
      return int(w_->server.requestsTo("GET", u"/api/v1/bridges"_s).size()) > lists &&
             whoamiCount() > reads;
    }));
  }

  // Enter in the form's first field sends nothing; in its last one it sends the form.
  void formEnterOnScreen()
  {
    script(u"whatsapp"_s, {formStep({QJsonObject{{"id", "a"}, {"name", "A"}},
                                     QJsonObject{{"id", "b"}, {"name", "B"}}}),
                           doneStep()});
    BridgesOnScreen s(*w_, {700, 900}, u"whatsapp"_s);
    // Waiting for the field at index 1 means that the whole form is drawn, so the first field can
    // be fetched without a wait of its own.
    QVERIFY(w_->waitUntil([&] { return s.item(u"connectField"_s, 1) != nullptr; }));
    QQuickItem* first = s.item(u"connectField"_s, 0);
    QQuickItem* last = s.item(u"connectField"_s, 1);
    s.click(first);
    s.type(u"one"_s);
    QTest::keyClick(&s.window, Qt::Key_Return);
    // A form sent by mistake would need a moment to reach the server, so the check for nothing
    // submitted comes after a pause.
    QTest::qWait(100);
    QVERIFY(bridges_->submitted().isEmpty());
    s.click(last);
    QVERIFY(last->hasActiveFocus());
    // Typed with spaces around it to show that the trimming also holds for text entered on screen:
    // the body has "two".
    s.type(u" two "_s);
    QTest::keyClick(&s.window, Qt::Key_Return);
    QVERIFY(w_->waitUntil([&] { return bridges_->submitted().size() == 1; }));
    QCOMPARE(bridges_->submitted().first(), (QJsonObject{{"a", "one"}, {"b", "two"}}));
  }

  // The pages as a person sees them: the page with three states, the flow list, the form, a QR
  // code waiting, a code, the end and an error; 700 and 1200 pixels wide, both languages,
  // light, dark and black.
  void screenshots_data()
  {
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("theme");
    QTest::newRow("700 en light") << 700 << u"en"_s << int(ThemeChoice::light);
    QTest::newRow("1200 en light") << 1200 << u"en"_s << int(ThemeChoice::light);
    QTest::newRow("700 fa light") << 700 << u"fa"_s << int(ThemeChoice::light);
    QTest::newRow("1200 fa dark") << 1200 << u"fa"_s << int(ThemeChoice::dark);
    QTest::newRow("700 en dark") << 700 << u"en"_s << int(ThemeChoice::dark);
    QTest::newRow("700 fa black") << 700 << u"fa"_s << int(ThemeChoice::black);
    QTest::newRow("1200 en black") << 1200 << u"en"_s << int(ThemeChoice::black);
  }
  void screenshots()
  {
    QFETCH(int, width);
    QFETCH(QString, language);
    QFETCH(int, theme);
    // The list is indexed by the number of the theme, so its order has to follow that of
    // ThemeChoice. An index outside the list would give an empty name and not a crash.
    const QString name = u"%1_%2_%3"_s.arg(width).arg(language).arg(
        QStringList{u"system"_s, u"light"_s, u"dark"_s, u"black"_s}.value(theme));
    const QSize size(width, 760);
    QList<QImage> shots;
    // One window (and its navigator) per shot: `prepare` sets the bridge world up, `ready` says
    // when the page shows what the shot is of.
    const auto shoot = [&](const QString& shown, const std::function<void()>& prepare,
                           const std::function<bool(QQuickItem*)>& ready) {
      // The old world goes before its window is replaced, the same order as in cleanup().
      bridges_.reset();
      w_ = std::make_unique<SignedInWindow>(SignedInWindow::Options{.language = language});
      // The theme is stored before the page is built further down, so the page is drawn in it from
      // the start.
      w_->scope.read(preferencesProvider).patch([&](Preferences p) {
        p.theme = ThemeChoice(theme);
        return p;
      });
      bridges_ = std::make_unique<BridgeWorld>(w_->server);
      // LinkedIn is added to the demo networks without flows or accounts of its own, which leaves
      // it free for the shots that script their steps. It has to be there before prepare() runs.
      bridges_->setNetworks(
          BridgeWorld::demoNetworks() +
          QList<BridgeWorld::Network>{{network(u"linkedin"_s, 0, true), {}, {}, {}}});
      // An empty function counts as false, so a shot that is content with the demo world passes
      // {}.
      if (prepare)
        prepare();
      BridgesOnScreen s(*w_, size, shown);
      // A failed QVERIFY returns from this lambda and not from the test, so the remaining shots
      // are still attempted and the count at the end comes out below 7.
      QVERIFY(w_->waitUntil([&] { return s.page() && ready(s.page()); }));
      shots << s.shot();
      // Lets go of any wait held for this shot before the window and its model are destroyed at
      // the end of the lambda.
      bridges_->release();
    };
    // Turns a condition on the model into one on the page. The model is looked up among the page's
    // children on each poll, and a page that has none yet simply counts as not ready.
    const auto flow = [](const std::function<bool(ConnectFlowModel&)>& ready) {
      return [ready](QQuickItem* page) {
        auto* m = page->findChild<ConnectFlowModel*>();
        return m && ready(*m);
      };
    };
    shoot(
        QString(),
        [&] {
          bridges_->setLogins(
              u"whatsapp"_s, QJsonArray{account(u"wa-2"_s, u"CONNECTING"_s),
                                        account(u"wa-3"_s, u"BAD_CREDENTIALS"_s, u"Logged out"_s)});
        },
        [](QQuickItem* page) {
          int states = 0;
          for (QQuickItem* i : itemsNamed(page, u"bridgesState"_s))
            states += i->isVisible() ? 1 : 0;
          // Two signs come from the WhatsApp accounts set above and one from the demo world, so
          // the shot waits until the accounts of more than one network are drawn.
          return states == 3;
        });
    shoot(u"telegram"_s, {},
          flow([](ConnectFlowModel& m) { return !m.busy() && m.flows().size() == 2; }));
    shoot(
        u"linkedin"_s,
        [&] {
          script(
              u"linkedin"_s,
              {formStep({QJsonObject{{"id", "phone"}, {"name", "Phone"}, {"type", "phone_number"}},
                         QJsonObject{{"id", "pass"}, {"name", "Password"}, {"type", "password"}}},
                        u"Sign in with your phone"_s),
               doneStep()});
        },
        flow([](ConnectFlowModel& m) { return !m.busy() && m.view() == u"user_input"_s; }));
    shoot(
        u"whatsapp"_s, [&] { bridges_->holdWaits = true; },
        flow([](ConnectFlowModel& m) { return m.view() == u"display_and_wait"_s; }));
    shoot(
        u"linkedin"_s,
        [&] {
          script(u"linkedin"_s, {QJsonObject{{"type", "display_and_wait"},
                                             {"step_id", "code"},
                                             {"instructions", "Enter this code on your phone"},
                                             {"display_and_wait",
                                              QJsonObject{{"type", "code"}, {"data", "K7Q-2WX"}}}},
                                 doneStep()});
          bridges_->holdWaits = true;
        },
        flow([](ConnectFlowModel& m) { return m.view() == u"display_and_wait"_s; }));
    shoot(
        u"linkedin"_s, [&] { script(u"linkedin"_s, {doneStep()}); },
        flow([](ConnectFlowModel& m) { return m.view() == u"complete"_s; }));
    // Unlike a plain failure without a message, this one carries the bridge's own text, so the
    // shot shows that sentence in place of the general one.
    shoot(
        u"telegram"_s,
        [&] {
          bridges_->failNext(
              u"login/flows"_s,
              BridgeWorld::bridgeFailure(503, u"The bridge is restarting"_s, u"M_UNKNOWN"_s));
        },
        flow([](ConnectFlowModel& m) { return !m.busy() && !m.error().isEmpty(); }));
    QCOMPARE(shots.size(), 7);
    keepSheet(shots, 4, u"bridges_pages_"_s + name);
  }

  void cookieStep()
  {
    // Instagram's flow is started without a call to start(), and its step asks for cookies from a
    // web page, which is why the model also has to pass on a "url".
    auto m = open(u"instagram"_s);
    QVERIFY(w_->waitUntil([&] { return !m->busy() && m->view() == u"cookies"_s; }));
    QCOMPARE(m->cookieFields().size(), 4);
    QVERIFY(m->cookiesPart().toMap().contains(u"url"_s));
    // An empty result keeps the step.
    m->submitCookies({});
    QVERIFY(!m->busy());
    QCOMPARE(m->view(), u"cookies"_s);
    QVERIFY(bridges_->submitted().isEmpty());
    // Two of the four cookie fields are enough for the model to send the step; what it refuses
    // above is a result with nothing in it.
    m->submitCookies({{u"sessionid"_s, u"s1"_s}, {u"csrftoken"_s, u"c1"_s}});
    QVERIFY(w_->waitUntil([&] { return m->view() == u"complete"_s; }));
    QCOMPARE(bridges_->submitted().last().value("sessionid").toString(), u"s1"_s);
  }
};

// Supplies main() and runs the private slots. The .moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header, so its generated code has to
// be compiled here.
QTEST_MAIN(TestBridgesPages)
#include "tst_bridges_pages.moc"
