/*
 * Walks a user through setting, changing, removing and entering a chat's 4-digit code. PinPadModel
 * gathers digits and, once four are typed, hands them to a PinChecker: PinFlowModel collects one
 * code per step and runs a last action, while ChatLockGateModel tries to unlock the room. Both end
 * in the repository's lock calls, whose error codes lockError() turns into text, with an empty
 * optional meaning success all along the chain. The functions at the end push the menu and the
 * code page and show a toast once the page closes with true. Requests and pages can outlast the
 * view that started them, so the coroutines hold QPointers or a ScopeLink and check them again
 * after waiting.
 */
#include "features/chat/chat_lock.h"

#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/lock_state.h"
#include "chat/repository_provider.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "store/records.h"

#include <QUrl>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

const QString kFlowPage = u"qrc:/Quorel/Features/Chat/PinFlowPage.qml"_s;
const QString kConfirmDialog = u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s;

// The fallback wherever no better text exists: an unknown error code, a last step that threw, or a
// removal request that failed.
QString somethingWrong(const S& s)
{
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

QString chatLockTitle(const S& s)
{
  return s.t(u"Chat lock"_s, u"قفل گفتگو"_s);
}

// Heads the first step of "set" and the second step of "change", so the two flows word it alike.
QString newCodeTitle(const S& s)
{
  return s.t(u"Choose a 4-digit code for this chat"_s,
             u"یک رمز ۴ رقمی برای این گفتگو انتخاب کنید"_s);
}

QString repeatTitle(const S& s)
{
  return s.t(u"Enter the code again"_s, u"رمز را دوباره وارد کنید"_s);
}

QString currentTitle(const S& s)
{
  return s.t(u"Enter the current code"_s, u"رمز فعلی را وارد کنید"_s);
}

QString mismatchText(const S& s)
{
  return s.t(u"The passcodes do not match"_s, u"رمزها یکسان نیستند"_s);
}

// Shown after a change of code as well as after a first lock, since the chat is locked in both
// cases.
QString lockedToast(const S& s)
{
  return s.t(
      u"Chat locked. It asks for the code on all your devices."_s,
      u"گفتگو قفل شد. روی همه‌ی دستگاه‌هایتان رمز می‌خواهد."_s);
}

QString removedToast(const S& s)
{
  return s.t(u"Lock removed"_s, u"قفل برداشته شد"_s);
}

QString removalConfirmation(const S& s)
{
  return s.t(u"The lock will be removed by itself in 24 hours, and Quorel will tell you. If "
             u"you remember the code meanwhile, entering it once cancels the request."_s,
             u"قفل این گفتگو ۲۴ ساعت دیگر "
             u"خودکار برداشته می‌شود و "
             u"کورل به شما خبر می‌دهد. "
             u"اگر در این مدت رمز یادتان آمد، "
             u"یک بار وارد کردن رمز درست "
             u"درخواست را لغو می‌کند."_s);
}

QString removeIn24Hours(const S& s)
{
  return s.t(u"Remove in 24 hours"_s, u"برداشتن پس از ۲۴ ساعت"_s);
}

// Null when the scope is gone or when its holder has no repository at the moment, so callers test
// the result before each use.
ChatRepository* repositoryOf(const ScopeLink& link)
{
  AccountRepository* holder = link.read(repositoryProvider);
  return holder ? holder->get() : nullptr;
}

/// The window's language while its scope lives.
const S* languageOf(const ScopeLink& link)
{
  // The pointer reaches into the live Language object. Callers fetch it after a wait instead of
  // keeping it across one, because the scope can end in between.
  Language* language = link.read(languageProvider);
  return language ? &language->s() : nullptr;
}

/// A lock request's error code; a request that could not run at all (the repository went
/// away) is "error".
QCoro::Task<std::optional<QString>> guarded(QCoro::Task<std::optional<QString>> call)
{
  // `call` is moved into this coroutine's frame, so the request stays alive until it answers. An
  // exception becomes an ordinary code, which lets the callers treat a thrown failure like a
  // refused one; lockError() gives "error" its general text.
  try {
    co_return co_await std::move(call);
  } catch (...) {
    co_return u"error"_s;
  }
}

/// The last step's outcome of a lock request: its error code's text at `step`, or none.
std::optional<PinFlowError> flowError(const ScopeLink& link, const std::optional<QString>& code,
                                      int step)
{
  // No code means the request succeeded, and the empty result is what makes PinFlowModel::check()
  // emit finished().
  if (!code)
    return std::nullopt;
  const S* s = languageOf(link);
  // With the language gone the text is empty, but an error is still returned: an empty optional
  // here would count as success and close the page with true.
  return PinFlowError{s ? lockError(*s, *code) : QString(), step};
}

// The two typed codes differ, which is found before any request is sent. `step` is the number of
// codes that remain accepted, so 0 starts the page over and 1 keeps the first code.
std::optional<PinFlowError> mismatch(const ScopeLink& link, int step)
{
  const S* s = languageOf(link);
  return PinFlowError{s ? mismatchText(*s) : QString(), step};
}

// The last steps of the three pages. Plain coroutines (not capturing lambdas): what they use is
// copied into their frames, which outlive the page when a request is still under way.

QCoro::Task<std::optional<PinFlowError>> finishSet(ScopeLink link, qint64 room, QStringList codes)
{
  // The size test comes first, so the indexing after it stays in range. Codes "1234" and "1243"
  // give a mismatch at step 0, and the user chooses a new code from the start.
  if (codes.size() != 2 || codes[0] != codes[1])
    co_return mismatch(link, 0);
  ChatRepository* repo = repositoryOf(link);
  if (!repo)
    co_return flowError(link, u"error"_s, 0);
  // Only two arguments here: a room without a lock has no current code to prove, unlike in
  // finishChange().
  const std::optional<QString> code = co_await guarded(repo->setRoomLock(room, codes[0]));
  co_return flowError(link, code, 0);
}

// `codes` holds the current code, the new one and its repetition, in that order. A mismatch of the
// last two returns to step 1, while an error from the request returns to step 0, because the
// current code may be the wrong one and has to be asked again.
QCoro::Task<std::optional<PinFlowError>> finishChange(ScopeLink link, qint64 room,
                                                      QStringList codes)
{
  // The current code stays when only the new ones differ.
  if (codes.size() != 3 || codes[1] != codes[2])
    co_return mismatch(link, 1);
  ChatRepository* repo = repositoryOf(link);
  if (!repo)
    co_return flowError(link, u"error"_s, 0);
  // The new code goes before the current one, the reverse of the order in which they were typed.
  // Both are strings, so the compiler would not notice a swap.
  const std::optional<QString> code = co_await guarded(repo->setRoomLock(room, codes[1], codes[0]));
  co_return flowError(link, code, 0);
}

QCoro::Task<std::optional<PinFlowError>> finishRemove(ScopeLink link, qint64 room,
                                                      QStringList codes)
{
  ChatRepository* repo = repositoryOf(link);
  // One test covers a wrong number of codes and a missing repository, and both show the general
  // error.
  if (codes.size() != 1 || !repo)
    co_return flowError(link, u"error"_s, 0);
  const std::optional<QString> code = co_await guarded(repo->removeRoomLock(room, codes[0]));
  co_return flowError(link, code, 0);
}

// Accepts a real bool only. QVariant::toBool() alone would also turn a non-zero number or a text
// such as "yes" into true, and a route closed without an answer must count as a refusal.
bool isTrue(const QVariant& answer)
{
  return answer.typeId() == QMetaType::Bool && answer.toBool();
}

/// Pushes the code page of `kind` for `room` and waits for it: true once it succeeded.
QCoro::Task<bool> runFlow(QPointer<Scope> scope, qint64 room, QString kind)
{
  if (!scope || !scope->isLive())
    co_return false;
  // The id travels as a double to match PinFlowModel's `room` property, which converts it back to
  // qint64. Whole numbers up to 2^53 survive the trip exactly.
  auto route = NavRoute::make(NavRoute::Kind::Page, QUrl(kFlowPage),
                              {{u"kind"_s, kind}, {u"room"_s, double(room)}});
  route->setName(u"chatLock"_s);
  NavRoute* pushed = scope->read(rootNavigatorProvider).push(std::move(route));
  if (!pushed)
    co_return false;
  auto closing = routeAnswer(pushed);
  const QVariant answer = co_await closing;
  co_return isTrue(answer);
}

/// A toast in the window of `scope` once `done`, while the caller is still there (a caller
/// that gave no context counts as there).
void toastIfThere(const QPointer<Scope>& scope, bool hadContext, const QPointer<QObject>& context,
                  QString (*text)(const S&))
{
  // A QPointer that is null now may have been null from the start or may have lost its object.
  // `hadContext`, taken before the wait, tells the two apart: without it a call that passed no
  // context would never show its toast.
  if (!scope || !scope->isLive() || (hadContext && !context))
    return;
  scope->read(toastsProvider).show(text(scope->read(languageProvider).s()));
}

// Takes the function that makes the toast, not a finished text, so the words are in the language
// in use when the page closes. Everything is passed by value because showChatLockOptions() starts
// this without waiting for it.
QCoro::Task<> flowWithToast(QPointer<Scope> scope, qint64 room, QString kind, bool hadContext,
                            QPointer<QObject> context, QString (*text)(const S&))
{
  auto flow = runFlow(scope, room, kind);
  if (co_await flow)
    toastIfThere(scope, hadContext, context, text);
}

} // namespace

// ---- texts ----

QString lockError(const S& s, const QString& code)
{
  // The prefix "wait:" is 5 characters long, so "wait:30" leaves "30" and the text says 30s, while
  // "wait:" or "wait:soon" fails to parse and says 60s.
  if (code.startsWith(u"wait:")) {
    bool ok = false;
    const qint64 seconds = code.mid(5).toLongLong(&ok);
    const QString n = QString::number(ok ? seconds : 60);
    return s.t(u"Too many wrong codes. Try again in "_s + n + u"s."_s,
               u"رمز اشتباه زیاد وارد شد. "_s + n +
                   u" ثانیه‌ی دیگر دوباره امتحان کنید."_s);
  }
  if (code == u"wrong_pin")
    return s.t(u"Wrong passcode"_s, u"رمز اشتباه است"_s);
  if (code == u"not_locked")
    return s.t(u"This chat is not locked any more"_s, u"این گفتگو دیگر قفل نیست"_s);
  return somethingWrong(s);
}

QString lockRemovalText(const S& s, const AppCalendar& calendar, const QDateTime& removesAt)
{
  // Date and time are joined by one space, both written by the calendar passed in, so the caller
  // decides which calendar the user reads.
  const QString at = calendar.date(removesAt) + u' ' + calendar.time(removesAt);
  return s.t(u"Removal requested: the lock goes by itself on "_s + at + u"."_s,
             u"درخواست برداشتن ثبت شده: قفل "_s + at +
                 u" خودکار برداشته می‌شود."_s);
}

QString lockGateTitle(const S& s, const std::optional<db::Room>& room)
{
  if (!room)
    return chatLockTitle(s);
  // A direct chat without a peer name gives an empty title and does not fall back to the room's
  // name.
  if (room->type == u"dm")
    return room->peerName.value_or(QString());
  return room->name;
}

// ---- the pad ----

PinPadModel::PinPadModel(QObject* parent)
    : QObject(parent)
{}

PinPadModel::~PinPadModel() = default;

// When a step is accepted, PinFlowModel's change of title can arrive while send() is still
// running. Emptying the digits here is harmless then, since send() works on its own copy of the
// code and empties the pad again at the end.
void PinPadModel::setTitle(const QString& title)
{
  if (title_ == title)
    return;
  title_ = title;
  emit titleChanged();
  // A page of several steps reuses one pad: the next step starts empty, the error of the step
  // that failed stays under it.
  if (!code_.isEmpty()) {
    code_.clear();
    emit changed();
  }
}

void PinPadModel::setChecker(QObject* checker)
{
  if (checker_ == checker)
    return;
  checker_ = checker;
  emit checkerChanged();
}

// Takes one character from '0' to '9'; longer strings and other scripts' digits, such as "۴", are
// ignored. Each accepted digit also wipes the last error, so the message stays until the user
// starts typing again.
void PinPadModel::digit(const QString& digit)
{
  if (busy_ || code_.size() >= kLength)
    return;
  if (digit.size() != 1 || digit[0] < u'0' || digit[0] > u'9')
    return;
  code_ += digit;
  error_.clear();
  const bool full = code_.size() == kLength;
  // Set before changed() goes out, so whoever reacts to the signal sees a full pad as busy, and a
  // further key press is refused until send() resets the flag.
  busy_ = full;
  emit changed();
  if (full)
    send(code_);
}

// During a check this only changes the dots: the code under way is a copy, and digit() still
// refuses input while busy, even though fewer than 4 digits are left.
void PinPadModel::backspace()
{
  if (code_.isEmpty())
    return;
  code_.chop(1);
  emit changed();
}

void PinPadModel::forget()
{
  if (code_.isEmpty())
    return;
  code_.clear();
  emit changed();
}

// Runs without anyone waiting for it, started by the fourth digit. `code` is taken by value, so
// backspace(), forget() or a new title cannot alter what is being checked.
QCoro::Task<> PinPadModel::send(QString code)
{
  QPointer<PinPadModel> self(this);
  std::optional<QString> error;
  // PinChecker is not a QObject, so the cast goes across from the stored object to its other base.
  // If the checker is unset, already destroyed or of another type, the cast gives null and the pad
  // empties without an error.
  if (auto* checker = dynamic_cast<PinChecker*>(checker_.data())) {
    try {
      auto checking = checker->check(std::move(code));
      error = co_await checking;
    } catch (...) {
      error.reset(); // checkers answer with texts; nothing to show for one that failed
    }
  }
  if (!self)
    co_return; // the pad left the screen meanwhile
  // Right or wrong, the pad empties after every attempt.
  busy_ = false;
  // The digits are cleared and the flag reset before the one signal, so a view never sees an idle
  // pad that is still full.
  code_.clear();
  error_ = error.value_or(QString());
  emit changed();
}

// ---- the page of code steps ----

PinFlowModel::PinFlowModel(QObject* parent)
    : ScreenModel(parent)
{}

PinFlowModel::~PinFlowModel() = default;

// titles() is empty as long as there is no language, so flowChanged() is emitted once here to make
// the page read them again; later changes of language do the same through the connection.
void PinFlowModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  connect(&scope.read(languageProvider), &Language::changed, this, &PinFlowModel::flowChanged);
  emit flowChanged();
}

void PinFlowModel::setKind(const QString& kind)
{
  if (kind_ == kind)
    return;
  kind_ = kind;
  // Codes given so far belong to the old kind's steps: a current code typed for "change" would
  // otherwise count as the new code of "set".
  codes_.clear();
  emit flowChanged();
}

void PinFlowModel::setRoom(qint64 room)
{
  if (room_ == room)
    return;
  room_ = room;
  codes_.clear();
  emit flowChanged();
}

// Titles and last action belong together: the number of titles decides which code is the last, and
// `finish` receives exactly that many codes. An empty `finish` falls back to the action of `kind`.
void PinFlowModel::setFlow(QStringList titles, PinFlowFinish finish)
{
  ownTitles_ = std::move(titles);
  ownFinish_ = std::move(finish);
  codes_.clear();
  emit flowChanged();
}

QStringList PinFlowModel::titles() const
{
  if (ownTitles_)
    return *ownTitles_;
  const S* s = language();
  if (!s)
    return {};
  if (kind_ == u"set")
    return {newCodeTitle(*s), repeatTitle(*s)};
  if (kind_ == u"change")
    return {currentTitle(*s), newCodeTitle(*s), repeatTitle(*s)};
  if (kind_ == u"remove")
    return {currentTitle(*s)};
  return {};
}

QString PinFlowModel::stepTitle() const
{
  // QStringList::value() gives an empty string when the step has no title, as with an unknown kind
  // or before the language is there.
  return titles().value(step());
}

PinFlowFinish PinFlowModel::finishFor() const
{
  if (ownFinish_)
    return ownFinish_;
  // The lambdas below capture copies of the link and the room, not `this`, so a request under way
  // does not depend on the page still existing.
  const ScopeLink link = scope_;
  const qint64 room = room_;
  if (kind_ == u"set")
    return [link, room](QStringList codes) { return finishSet(link, room, std::move(codes)); };
  if (kind_ == u"change")
    return [link, room](QStringList codes) { return finishChange(link, room, std::move(codes)); };
  if (kind_ == u"remove")
    return [link, room](QStringList codes) { return finishRemove(link, room, std::move(codes)); };
  return {};
}

// Takes one code per call. With the two titles of "set", the first call finds 0 + 1 < 2, stores
// the code and moves to step 1; the second finds 1 + 1 = 2 and runs the last action with both
// codes.
QCoro::Task<std::optional<QString>> PinFlowModel::check(QString code)
{
  const qsizetype steps = titles().size();
  if (steps == 0)
    co_return std::nullopt;
  if (codes_.size() + 1 < steps) {
    codes_.append(code);
    emit flowChanged();
    co_return std::nullopt;
  }
  // The last code is joined to a copy and not stored in codes_, so the step and its title stay put
  // while the request runs.
  const QStringList codes = codes_ + QStringList{code};
  // This copy of the function lives in the coroutine's frame, which keeps its captures alive
  // through the wait even if setFlow() replaces the member or the page goes away.
  const PinFlowFinish finish = finishFor();
  if (!finish)
    co_return std::nullopt;
  QPointer<PinFlowModel> self(this);
  std::optional<PinFlowError> error;
  try {
    auto finishing = finish(codes);
    error = co_await finishing;
  } catch (...) {
    const S* s = self ? self->language() : nullptr;
    error = PinFlowError{s ? somethingWrong(*s) : QString(), 0};
  }
  if (!self)
    co_return std::nullopt; // the page was left meanwhile: nothing more to do
  if (error) {
    // Keeps the codes before the step to return to. In a "change" with two codes stored, step 1
    // keeps the current code and step 0 keeps none; the bound holds an out-of-range step, such as
    // 5, to the 2 codes there are.
    codes_ = codes_.mid(0, qBound(0, error->step, int(codes_.size())));
    emit flowChanged();
    co_return error->text;
  }
  emit finished();
  co_return std::nullopt;
}

// ---- the gate ----

ChatLockGateModel::ChatLockGateModel(QObject* parent)
    : ScreenModel(parent)
{}

ChatLockGateModel::~ChatLockGateModel() = default;

void ChatLockGateModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  begin(scope);
}

// The room and the scope may arrive in either order: both this and attach() call begin(), which
// does nothing until it has the two.
void ChatLockGateModel::setRoom(qint64 room)
{
  if (room_ == room)
    return;
  room_ = room;
  emit gateChanged();
  if (Scope* scope = scope_.get())
    begin(*scope);
}

void ChatLockGateModel::begin(Scope& scope)
{
  // One gate shows one room: it starts once, when both are known.
  if (started_ || room_ == 0)
    return;
  started_ = true;
  // The title and the removal text depend on the room row, the locks, the calendar and the
  // language, so a change in any of these four runs the same rebuild().
  connect(&scope.read(lockStateProvider), &LockState::changed, this, &ChatLockGateModel::rebuild);
  connect(&scope.read(calendarProvider), &CalendarState::changed, this,
          &ChatLockGateModel::rebuild);
  connect(&scope.read(languageProvider), &Language::changed, this, &ChatLockGateModel::rebuild);
  row_ = scope.read(roomProvider, room_);
  if (db::Watch<std::optional<db::Room>>* w = row_->watch())
    w->subscribe(this, [this](const std::optional<db::Room>&) { rebuild(); });
  // Fills the texts at once from what is already known, without waiting for the first change.
  rebuild();
}

void ChatLockGateModel::rebuild()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const S& s = scope->read(languageProvider).s();
  db::Watch<std::optional<db::Room>>* w = row_ ? row_->watch() : nullptr;
  // A row that is still loading or has failed counts as no row, which gives the gate its general
  // "Chat lock" title.
  const std::optional<db::Room> row =
      w && w->ready() && !w->error() ? w->value() : std::optional<db::Room>();
  QString title = lockGateTitle(s, row);
  QString removal;
  if (ChatRepository* repo = repositoryOf(scope_)) {
    // The map has two levels: an entry means the room is locked, and a time inside that entry
    // means a removal is pending. Only the second case gives a text, which in turn hides the
    // "Forgot the code?" button through canForget().
    const auto lock = repo->roomLocks().constFind(room_);
    if (lock != repo->roomLocks().cend() && lock->has_value())
      removal = lockRemovalText(s, scope->read(calendarProvider).value(), **lock);
  }
  // Any lock or row change in the app may lead here, so gateChanged() is held back unless one of
  // the two texts really differs.
  if (title == title_ && removal == removal_)
    return;
  title_ = std::move(title);
  removal_ = std::move(removal);
  emit gateChanged();
}

// Success only returns an empty answer and changes nothing in the gate itself.
QCoro::Task<std::optional<QString>> ChatLockGateModel::check(QString code)
{
  QPointer<ChatLockGateModel> self(this);
  QPointer<ChatRepository> repo = repositoryOf(scope_);
  const ScopeLink link = scope_;
  // Starts as a failure, so a missing repository shows the general error and is not mistaken for a
  // correct code.
  std::optional<QString> error = u"error"_s;
  if (repo)
    error = co_await guarded(repo->unlockRoom(room_, std::move(code)));
  // A result that lands after the gate closed is dropped.
  if (!self || !error)
    co_return std::nullopt;
  const S* s = languageOf(link);
  co_return s ? std::optional<QString>(lockError(*s, *error)) : std::nullopt;
}

void ChatLockGateModel::forgot()
{
  requestRemoval();
}

// Waits twice, for the dialog and for the request, and the gate can close during either. Link and
// room are therefore copied up front, and `self` is checked after each wait before going on.
QCoro::Task<> ChatLockGateModel::requestRemoval()
{
  QPointer<ChatLockGateModel> self(this);
  const ScopeLink link = scope_;
  const qint64 room = room_;
  Scope* scope = link.get();
  if (!scope)
    co_return;
  const S& s = scope->read(languageProvider).s();
  NavRoute* route = scope->read(rootNavigatorProvider)
                        .push(NavRoute::make(NavRoute::Kind::Dialog, QUrl(kConfirmDialog),
                                             {{u"message"_s, removalConfirmation(s)},
                                              {u"title"_s, QString()},
                                              {u"confirmText"_s, removeIn24Hours(s)},
                                              {u"danger"_s, false}}));
  if (!route)
    co_return;
  auto closing = routeAnswer(route);
  // Dismissing the dialog ends here without a request or a toast.
  if (!isTrue(co_await closing))
    co_return;
  QPointer<ChatRepository> repo = repositoryOf(link);
  if (!self || !repo)
    co_return;
  std::optional<QDateTime> removesAt;
  try {
    auto forgetting = repo->forgotRoomLock(room);
    removesAt = co_await forgetting;
  } catch (...) {
    removesAt.reset();
  }
  // Scope and language are looked up afresh, because the references taken before the dialog may no
  // longer be valid after the waits.
  Scope* now = link.get();
  if (!self || !now)
    co_return;
  const S& t = now->read(languageProvider).s();
  now->read(toastsProvider)
      .show(
          removesAt
              ? t.t(u"Request saved. The lock will be removed in 24 hours."_s,
                    u"درخواست ثبت شد. قفل ۲۴ ساعت دیگر برداشته می‌شود."_s)
              : somethingWrong(t));
}

// ---- the ways in ----

QCoro::Task<> setChatLock(Scope& scope, qint64 room, QPointer<QObject> context)
{
  if (!scope.isLive() || !scope.read(repositoryProvider).get())
    co_return;
  // Noted before the first wait, while a null context can still only mean that none is alive at
  // the call.
  const bool hadContext = !context.isNull();
  co_await flowWithToast(QPointer<Scope>(&scope), room, u"set"_s, hadContext, context,
                         &lockedToast);
}

QCoro::Task<> showChatLockOptions(Scope& scope, qint64 room, std::optional<QPointF> at,
                                  QPointer<QObject> context)
{
  if (!scope.isLive() || !scope.read(repositoryProvider).get())
    co_return;
  const bool hadContext = !context.isNull();
  // After the wait below, `scope` may refer to a destroyed object, so only this guard is used from
  // there on.
  QPointer<Scope> guard(&scope);
  Language& language = scope.read(languageProvider);
  const S& s = language.s();
  // The "key" values come back as the route's answer and are compared below; they are also the
  // kinds PinFlowModel knows, so the three places have to agree.
  const QVariantList options{QVariantMap{{u"label"_s, s.t(u"Change the code"_s, u"تغییر رمز"_s)},
                                         {u"icon"_s, u"password"_s},
                                         {u"danger"_s, false},
                                         {u"submenu"_s, false},
                                         {u"key"_s, u"change"_s}},
                             QVariantMap{{u"label"_s, s.t(u"Remove the lock"_s, u"برداشتن قفل"_s)},
                                         {u"icon"_s, u"lock_open"_s},
                                         {u"danger"_s, true},
                                         {u"submenu"_s, false},
                                         {u"key"_s, u"remove"_s}}};
  QVariantMap routeOptions;
  // Position and reading direction go along only for the menu; the sheet opens without either.
  if (at) {
    routeOptions.insert(u"at"_s, *at);
    routeOptions.insert(u"rtl"_s, language.rightToLeft());
  }
  NavRoute* route = scope.read(rootNavigatorProvider)
                        .push(NavRoute::make(at ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet,
                                             QUrl(at ? u"qrc:/Quorel/Kit/MenuCard.qml"_s
                                                     : u"qrc:/Quorel/Kit/ActionSheet.qml"_s),
                                             {{u"options"_s, options}}, routeOptions));
  if (!route)
    co_return;
  auto closing = routeAnswer(route);
  // A menu closed without a choice gives an empty string, which matches neither key, so nothing
  // follows.
  const QString chosen = (co_await closing).toString();
  if (!guard || !guard->isLive() || (hadContext && !context))
    co_return;
  // The page runs on its own: the menu is done here.
  if (chosen == u"change"_s)
    flowWithToast(guard, room, u"change"_s, hadContext, context, &lockedToast);
  else if (chosen == u"remove"_s)
    flowWithToast(guard, room, u"remove"_s, hadContext, context, &removedToast);
}

QCoro::Task<> offerChatLock(Scope& scope, qint64 room, std::optional<QPointF> at,
                            QPointer<QObject> context)
{
  ChatRepository* repo = scope.isLive() ? scope.read(repositoryProvider).get() : nullptr;
  if (!repo)
    co_return;
  // Tests for the entry and not for a time in it: a locked room with no removal pending has an
  // entry with an empty value, and it must still get the options.
  if (repo->roomLocks().contains(room))
    co_await showChatLockOptions(scope, room, at, std::move(context));
  else
    co_await setChatLock(scope, room, std::move(context));
}

} // namespace quorel
