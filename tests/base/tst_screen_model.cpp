// The view models' base: one current call (stale answers dropped), busy and error, cancelled
// calls swallowed, answers after the model or its window went; and the shared error texts.

#include "base/preferences.h"
#include "base/prefs_store.h"
#include "base/screen_model.h"
#include "l10n/language.h"
#include "net/api_error_text.h"

#include <QCoro/QCoroSignal>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <stdexcept>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

/// What a hand-driven call answers when its gate opens.
struct Answer
{
  // Counts only while failure is null; with a failure set, answerOf() throws and the value is not
  // returned.
  int value = 0;
  std::exception_ptr failure = {};
};

// Stands in for a slow server: a call waits on its gate until the test opens it, so a test decides
// in which order answers arrive.
class Gate : public QObject
{
  Q_OBJECT
public:
  /// Answers, and lets the answer travel to the model.
  void open(Answer answer)
  {
    // Stored before the signal, since the waiting call reads answer_ once it is resumed.
    answer_ = std::move(answer);
    emit opened();
    // Several rounds, because an event handled in one round can post another that has to be
    // handled as well.
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents();
  }
  Answer answer_;

signals:
  void opened();
};

// Waits for the signal, so the call must be started before its gate is opened: a signal sent
// earlier is not kept. The gate is used again after the wait and has to outlive it.
QCoro::Task<int> answerOf(Gate* gate)
{
  co_await qCoro(gate, &Gate::opened);
  // Throwing here makes the failure come out of the awaited task, as one from a real request
  // would.
  if (gate->answer_.failure)
    std::rethrow_exception(gate->answer_.failure);
  co_return gate->answer_.value;
}

// Makes the protected parts of the base reachable from the tests and logs each delivered value in
// done, so a dropped answer shows as a missing entry.
class Probe : public ScreenModel
{
public:
  using ScreenModel::Call;
  using ScreenModel::currentCall;
  using ScreenModel::supersede;

  /// Starts a call answered by `gate`; what reaches the model is logged.
  void call(Gate& gate, RunOptions options = {})
  {
    // Captures the gate's address by value, so the lambda does not depend on this function's
    // parameter.
    run([g = &gate] { return answerOf(g); }, [this](int v) { done << v; }, std::move(options));
  }

  QList<int> done;
};

// Takes auto to keep the concrete type: make_exception_ptr copies what it is given by its static
// type, so a base class as parameter would cut an ApiError down.
std::exception_ptr failureOf(auto error)
{
  return std::make_exception_ptr(error);
}

} // namespace

class TestScreenModel : public QObject
{
  Q_OBJECT

private:
  QTemporaryDir dir_;
  std::unique_ptr<Scope> scope_;
  // Numbers the preference files (p1.json, p2.json and so on) in the one folder shared by the run,
  // so no test starts with settings written by another.
  int files_ = 0;

  // Works through the scope's preferences, so it needs a live scope_ and can be called in the
  // middle of a test to switch languages.
  void setLanguage(const QString& code)
  {
    scope_->read(preferencesProvider).patch([code](Preferences p) {
      p.language = code;
      return p;
    });
  }

private slots:
  void init()
  {
    // The test's own store goes in first, before anything reads the preferences. The language is
    // then set outright, because most tests compare English texts.
    scope_ = std::make_unique<Scope>();
    scope_->override(sharedPrefsProvider, std::make_unique<SharedPrefs>(PrefsStore::open(
                                              dir_.filePath(u"p%1.json"_s.arg(++files_)))));
    setLanguage(u"en"_s);
  }

  // Runs when the locals of the test are gone, so a model is destroyed before the scope it was
  // attached to.
  void cleanup() { scope_.reset(); }

  void outcome_data()
  {
    QTest::addColumn<int>("kind"); // 0 answer, 1 failure, 2 cancelled, 3 not a server's failure
    // Used only by the rows of kind 1; the others carry 0.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    QTest::newRow("answer") << 0 << 0 << QString();
    QTest::newRow("404") << 1 << 404 << u"Not found"_s;
    QTest::newRow("500") << 1 << 500
                         << u"The server ran into a problem. Try again a little later."_s;
    QTest::newRow("cancelled") << 2 << 0 << QString();
    QTest::newRow("cache failure") << 3 << 0 << u"Something went wrong"_s;
  }

  void outcome()
  {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QString, error);

    Probe model;
    model.attach(*scope_);
    Gate gate;
    model.call(gate);
    QVERIFY(model.busy());
    QVERIFY(model.error().isEmpty());
    // Created after the call has started, so it hears only the changes made when the call ends.
    QSignalSpy changed(&model, &ScreenModel::changed);
    // The value is set for the failing rows too, so a value delivered by mistake would show up in
    // done.
    Answer answer{.value = 7};
    if (kind == 1)
      answer.failure = failureOf(ApiError::badResponse(status, QJsonValue()));
    if (kind == 2)
      answer.failure = failureOf(ApiError::cancelled());
    if (kind == 3)
      answer.failure = failureOf(std::runtime_error("the cache went away"));
    gate.open(answer);
    QVERIFY(!model.busy());
    QVERIFY(!changed.isEmpty());
    // A cancelled call leaves the same empty error as a good answer; only done tells the two
    // apart.
    QCOMPARE(model.error(), error);
    QCOMPARE(model.done, kind == 0 ? QList<int>{7} : QList<int>{});
  }

  void ownHandlers()
  {
    Probe model;
    model.attach(*scope_);
    Gate failing;
    Gate cancelled;
    QStringList heard;
    // A handler given with the call takes the place of the error text the model would otherwise
    // show.
    model.call(failing, {.failed = [&](const std::exception&) { heard << u"failed"_s; }});
    failing.open({.failure = failureOf(ApiError::connection(u"refused"_s))});
    model.call(cancelled, {.cancelled = [&] { heard << u"cancelled"_s; }});
    cancelled.open({.failure = failureOf(ApiError::cancelled())});
    QCOMPARE(heard, (QStringList{u"failed"_s, u"cancelled"_s}));
    QVERIFY(model.error().isEmpty()); // the handler took the failure
    QVERIFY(!model.busy());
  }

  void staleAnswersDropped()
  {
    Probe model;
    model.attach(*scope_);
    Gate first;
    Gate second;
    model.call(first);
    model.call(second);
    // The first call's answer comes first: dropped, and the second still runs.
    first.open({.value = 1});
    QVERIFY(model.done.isEmpty());
    QVERIFY(model.busy());
    second.open({.value = 2});
    QCOMPARE(model.done, QList<int>{2});
    QVERIFY(!model.busy());

    // A failure of a call no longer current shows nothing either.
    Gate third;
    Gate fourth;
    model.call(third);
    model.call(fourth);
    // Ends the current call first, so the failure below reaches a model that is already idle and
    // must change neither its error nor its busy state.
    fourth.open({.value = 4});
    third.open({.failure = failureOf(ApiError::timeout(u"slow"_s))});
    QCOMPARE(model.done, (QList<int>{2, 4}));
    QVERIFY(model.error().isEmpty());
    QVERIFY(!model.busy());
  }

  void supersededCallsClearBusyAndError()
  {
    Probe model;
    model.attach(*scope_);
    Gate failing;
    model.call(failing);
    failing.open({.failure = failureOf(ApiError::timeout(u"slow"_s))});
    // The detail "slow" stays out of the text: the user sees the shared wording for time-outs.
    QCOMPARE(model.error(), u"The server did not answer in time. Try again."_s);
    Gate running;
    model.call(running);
    QVERIFY(model.error().isEmpty()); // a new call starts clean
    // Drops the running call without starting another, so busy has to clear here and not wait for
    // the answer.
    model.supersede();
    QVERIFY(!model.busy());
    // The late answer still arrives, and 5 must not reach done.
    running.open({.value = 5});
    QVERIFY(model.done.isEmpty());
  }

  void lanes()
  {
    Probe model;
    model.attach(*scope_);
    Gate check;
    Gate join;
    // Has its own lane and does not count as busy, so the busy state checked below comes from join
    // alone.
    model.call(check, {.busy = false, .lane = 1});
    model.call(join);
    QVERIFY(model.busy());
    check.open({.value = 1}); // the other lane's call does not replace it
    QCOMPARE(model.done, QList<int>{1});
    // The end of a quiet call must not clear the busy state that belongs to the other lane.
    QVERIFY(model.busy());
    join.open({.value = 2});
    QCOMPARE(model.done, (QList<int>{1, 2}));
    QVERIFY(!model.busy());
  }

  void keepBusy_data()
  {
    QTest::addColumn<int>("kind"); // 0 answer, 1 failure, 2 cancelled
    QTest::addColumn<bool>("busy");
    QTest::newRow("answer: busy until the screen is replaced") << 0 << true;
    QTest::newRow("failure") << 1 << false;
    QTest::newRow("cancelled") << 2 << false;
  }

  void keepBusy()
  {
    QFETCH(int, kind);
    Probe model;
    model.attach(*scope_);
    Gate gate;
    // After a good answer the model stays busy, so the old screen cannot be used while it is being
    // replaced. After a failure or a cancel the screen remains, so busy must clear.
    model.call(gate, {.keepBusy = true});
    Answer answer{.value = 1};
    if (kind == 1)
      answer.failure = failureOf(ApiError::badResponse(500, QJsonValue()));
    if (kind == 2)
      answer.failure = failureOf(ApiError::cancelled());
    gate.open(answer);
    QTEST(model.busy(), "busy");
    QCOMPARE(model.done, kind == 0 ? QList<int>{1} : QList<int>{});
    // The next call takes over, and ends as usual.
    Gate next;
    // Started without keepBusy: it must also end the busy state that the answered call left
    // behind.
    model.call(next);
    next.open({.value = 2});
    QVERIFY(!model.busy());
  }

  void supersedeOneLane()
  {
    Probe model;
    model.attach(*scope_);
    Gate check;
    Gate join;
    model.call(check, {.busy = false, .lane = 1});
    model.call(join);
    // With a lane given, only that lane's call is dropped; the calls without an argument elsewhere
    // drop the current one of the default lane.
    model.supersede(1);
    QVERIFY(model.busy()); // the other lane's call runs on
    check.open({.value = 1});
    QVERIFY(model.done.isEmpty());
    join.open({.value = 2});
    QCOMPARE(model.done, QList<int>{2});

    // The busy call superseded: busy clears, its answer is dropped.
    Gate busy;
    // Shares lane 1 with the earlier check but counts as busy, so superseding that lane must now
    // clear busy.
    model.call(busy, {.lane = 1});
    QVERIFY(model.busy());
    model.supersede(1);
    QVERIFY(!model.busy());
    busy.open({.value = 3});
    QCOMPARE(model.done, QList<int>{2});
  }

  void currentCall()
  {
    // Held by pointer so that the test can destroy the model while a call is still running.
    auto model = std::make_unique<Probe>();
    model->attach(*scope_);
    Gate first;
    model->call(first);
    // A token for the call running now; it can be kept and asked later whether that call still
    // matters.
    const Probe::Call call = model->currentCall();
    QVERIFY(call.current());
    Gate other;
    model->call(other, {.busy = false, .lane = 1});
    QVERIFY(call.current()); // another lane's call
    Gate second;
    model->call(second);
    QVERIFY(!call.current()); // replaced
    const Probe::Call latest = model->currentCall();
    QVERIFY(latest.current());
    model->supersede();
    QVERIFY(!latest.current());

    Gate third;
    model->call(third);
    const Probe::Call gone = model->currentCall();
    model.reset();
    // The token outlives its model and must answer false without touching it.
    QVERIFY(!gone.current());

    Probe live;
    live.attach(*scope_);
    Gate fourth;
    live.call(fourth);
    const Probe::Call windowGone = live.currentCall();
    // The model is still alive here: losing the window alone is enough to make the call no longer
    // current.
    scope_->dispose();
    QVERIFY(!windowGone.current());
  }

  void notBusy()
  {
    Probe model;
    model.attach(*scope_);
    Gate quiet;
    model.call(quiet, {.busy = false});
    QVERIFY(!model.busy());
    // Not being busy changes only what is shown; the answer is delivered as usual.
    quiet.open({.value = 3});
    QCOMPARE(model.done, QList<int>{3});
  }

  // Compares nothing: the test passes by reaching its end without a crash. It runs once with a
  // value and once with a failure, since the two are delivered along different paths.
  void answerAfterTheModelWent()
  {
    Gate gate;
    auto model = std::make_unique<Probe>();
    model->attach(*scope_);
    model->call(gate);
    model.reset();
    gate.open({.value = 1}); // nothing to deliver to, nothing touched
    Gate failing;
    model = std::make_unique<Probe>();
    model->attach(*scope_);
    model->call(failing);
    model.reset();
    failing.open({.failure = failureOf(ApiError::badResponse(500, QJsonValue()))});
  }

  void answerAfterTheWindowWent()
  {
    Probe model;
    model.attach(*scope_);
    Gate gate;
    model.call(gate);
    // The model outlives its window, so the answer finds somewhere to go but must still be
    // dropped.
    scope_->dispose();
    gate.open({.value = 1});
    QVERIFY(model.done.isEmpty());
    QVERIFY(model.error().isEmpty()); // no language without the window
  }

  void errorFollowsTheLanguage()
  {
    Probe model;
    model.attach(*scope_);
    Gate gate;
    model.call(gate);
    gate.open({.failure = failureOf(ApiError::badResponse(403, QJsonValue()))});
    QCOMPARE(model.error(), u"You are not allowed to do this"_s);
    // Created after the failure was shown, so what it hears comes from the change of language.
    QSignalSpy changed(&model, &ScreenModel::changed);
    setLanguage(u"fa"_s);
    QVERIFY(!changed.isEmpty());
    // The same failure now reads in the other language with no new call, so the text has to follow
    // the language, not stay as first worded.
    QCOMPARE(model.error(), u"اجازه\u200Cی این کار را ندارید"_s);
  }

  void errorTexts_data()
  {
    QTest::addColumn<int>("kind"); // ApiError::Kind
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("retryAfter");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");

    // Kinds travel through the table as int and are cast back in errorTexts().
    const auto bad = int(ApiError::Kind::BadResponse);
    QTest::newRow("connection") << int(ApiError::Kind::Connection) << 0 << QByteArray()
                                << u"Could not reach the server"_s
                                << u"ارتباط با سرور برقرار نشد"_s;
    QTest::newRow("time-out") << int(ApiError::Kind::Timeout) << 0 << QByteArray()
                              << u"The server did not answer in time. Try again."_s
                              << u"سرور به موقع پاسخ نداد. دوباره امتحان کنید."_s;
    QTest::newRow("bad reply") << int(ApiError::Kind::Format) << 0 << QByteArray()
                               << u"The server's answer could not be read"_s
                               << u"پاسخ سرور خوانده نشد"_s;
    QTest::newRow("403") << bad << 403 << QByteArray() << u"You are not allowed to do this"_s
                         << u"اجازه\u200Cی این کار را ندارید"_s;
    QTest::newRow("404") << bad << 404 << QByteArray() << u"Not found"_s << u"پیدا نشد"_s;
    // The wait of 12 appears as "12s" in English and in Persian digits in the other text; the next
    // row has no wait and gets the vaguer wording.
    QTest::newRow("429 with a wait")
        << bad << 429 << QByteArray("12") << u"Too many tries. Try again in 12s."_s
        << u"تلاش\u200Cها زیاد شد. ۱۲ ثانیه\u200Cی دیگر دوباره امتحان کنید."_s;
    QTest::newRow("429 without") << bad << 429 << QByteArray()
                                 << u"Too many tries. Try again a little later."_s
                                 << u"تلاش\u200Cها زیاد شد. کمی بعد دوباره امتحان کنید."_s;
    QTest::newRow("503") << bad << 503 << QByteArray()
                         << u"The server ran into a problem. Try again a little later."_s
                         << u"سرور به مشکل خورد. کمی بعد دوباره امتحان کنید."_s;
    // A status with no wording of its own falls back to the general text.
    QTest::newRow("409") << bad << 409 << QByteArray() << u"Something went wrong"_s
                         << u"مشکلی پیش آمد"_s;
    // The text function has an answer for a cancelled call too, although a model shows no error
    // for one, as outcome() checks.
    QTest::newRow("cancelled") << int(ApiError::Kind::Cancelled) << 0 << QByteArray()
                               << u"Something went wrong"_s << u"مشکلی پیش آمد"_s;
  }

  void errorTexts()
  {
    QFETCH(int, kind);
    QFETCH(int, status);
    QFETCH(QByteArray, retryAfter);
    QFETCH(QString, en);
    QFETCH(QString, fa);

    // Gives the variable a value before the switch; the cancelled case simply keeps it.
    ApiError error = ApiError::cancelled();
    switch (ApiError::Kind(kind)) {
    case ApiError::Kind::Connection:
      // The details given here and below ("refused", "slow", "no id") appear in none of the
      // expected texts, so a detail that leaked into the wording would fail the row.
      error = ApiError::connection(u"refused"_s);
      break;
    case ApiError::Kind::Timeout:
      error = ApiError::timeout(u"slow"_s);
      break;
    case ApiError::Kind::Format:
      error = ApiError::format(u"no id"_s);
      break;
    case ApiError::Kind::BadResponse:
      error = ApiError::badResponse(status, QJsonValue(), retryAfter);
      break;
    case ApiError::Kind::Cancelled:
      break;
    }
    // Passes the language objects directly, so both wordings are checked without a model or the
    // preferences.
    QCOMPARE(errorText(error, SEn()), en);
    QCOMPARE(errorText(error, SFa()), fa);
  }
};

QTEST_MAIN(TestScreenModel)
#include "tst_screen_model.moc"
