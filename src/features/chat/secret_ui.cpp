/*
 * Serves the secret-chat parts of the chat page: notice texts, the choice of a room's timer,
 * starting a chat and accepting one offered to this device. The timer sheet and the start of a
 * chat are coroutines that look up the repository first and test their guarded pointers again
 * before using them after a wait, since the page can close meanwhile. Timer choices travel as
 * seconds written as text and are parsed back when the sheet answers. SecretAcceptance is fed room
 * rows through update() and allows one accept call at a time.
 */
#include "features/chat/secret_ui.h"

#include "base/scope.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "chat/secret/secret.h"
#include "features/chat/message_window_model.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QUrl>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The secret-chat store of the scope's account, with its repository; none of either when
/// there is none.
ChatRepository* secretRepository(Scope& scope)
{
  ChatRepository* repo = scope.read(repositoryProvider).get();
  return repo && repo->secrets() ? repo : nullptr;
}

/// "Something went wrong" while the scope and the view that asked are there.
void toastFailure(const QPointer<Scope>& scope, const QPointer<QObject>& context)
{
  if (!scope || !context)
    return;
  const S& s = scope->read(languageProvider).s();
  scope->read(toastsProvider).show(s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

} // namespace

QString secretTextOf(SecretText text, const S& s)
{
  switch (text) {
  case SecretText::None:
    return {};
  case SecretText::Ended:
    return s.t(u"This secret chat was ended"_s, u"این گفتگوی امن پایان یافته است"_s);
  case SecretText::Waiting:
    return s.t(u"Waiting for the other person to come online…"_s,
               u"در انتظار آنلاین شدن طرف مقابل…"_s);
  case SecretText::OtherDevice:
    // Leaves the switch for the return below, which also covers a value outside the enum, so each
    // path returns a text.
    break;
  }
  return s.t(u"This secret chat is on another of your devices. Secret chats live on the device "
             u"where they started."_s,
             u"این گفتگوی امن روی دستگاه دیگر شماست. گفتگوهای امن فقط روی دستگاهی که در آن "
             u"ساخته شده‌اند هستند."_s);
}

bool showsSecretIntro(const QString& type, bool loaded, const MessageWindowModel& rows)
{
  if (type != u"secret"_s || !loaded)
    return false;
  for (int i = 0; i < rows.rowCount(); ++i) {
    const chat::MessageRow& row = rows.row(i);
    // Loader rows, rows on their way out and system messages do not count: a window holding just a
    // loader and a system row still shows the intro, one ordinary message hides it.
    if (!row.loader && !row.vanishing && row.message.kind != u"system"_s)
      return false;
  }
  return true;
}

const QList<SecretTimerChoice>& secretTimerChoices()
{
  // The Persian labels keep Latin digits.
  static const QList<SecretTimerChoice> choices{
      {0, u"Off"_s, u"خاموش"_s},
      {5, u"5 seconds"_s, u"5 ثانیه"_s},
      {30, u"30 seconds"_s, u"30 ثانیه"_s},
      {60, u"1 minute(s)"_s, u"1 دقیقه"_s},
      {3600, u"1 hour(s)"_s, u"1 ساعت"_s},
      {86400, u"1 day(s)"_s, u"1 روز"_s},
      {604800, u"7 day(s)"_s, u"7 روز"_s},
  };
  return choices;
}

int secretTimerOf(const db::Room& room)
{
  const QJsonValue ttl = secret::SecretStore::keysOf(room).value("ttl_seconds"_L1);
  // A missing or non-numeric value reads as 0, the same as the Off choice.
  return ttl.isDouble() ? ttl.toInt() : 0;
}

QList<ActionOption> secretTimerOptions(int current, const S& s)
{
  QList<ActionOption> options;
  for (const SecretTimerChoice& choice : secretTimerChoices()) {
    ActionOption option;
    option.label = s.t(choice.en, choice.fa);
    option.icon = choice.seconds == current ? u"check"_s : u"timer"_s;
    option.id = QString::number(choice.seconds);
    options.append(std::move(option));
  }
  return options;
}

std::optional<int> secretTimerSeconds(const QString& key)
{
  bool ok = false;
  const int seconds = key.toInt(&ok);
  // Zero is a real answer (Off), so text that is no number gives none instead of 0.
  return ok ? std::optional<int>(seconds) : std::nullopt;
}

QCoro::Task<> showSecretTimer(QPointer<Scope> scope, QPointer<QObject> context, db::Room room)
{
  if (!scope)
    co_return;
  // Guarded, because the account's repository can go away while the sheet is open; it is tested
  // again before the timer is set.
  const QPointer<ChatRepository> repo = secretRepository(*scope);
  if (!repo)
    co_return;
  QVariantList shown;
  for (const ActionOption& option :
       secretTimerOptions(secretTimerOf(room), scope->read(languageProvider).s()))
    shown.append(QVariantMap{{u"label"_s, option.label},
                             {u"icon"_s, option.icon},
                             {u"danger"_s, option.danger},
                             {u"submenu"_s, option.submenu},
                             {u"key"_s, option.key()}});
  // A bottom sheet (no position), as the kit's action sheets are.
  QPointer<NavRoute> route =
      scope->read(rootNavigatorProvider)
          .push(NavRoute::make(NavRoute::Kind::Sheet, QUrl(u"qrc:/Quorel/Kit/ActionSheet.qml"_s),
                               {{u"options"_s, shown}}));
  auto answering = routeAnswer(route);
  const QVariant answer = co_await answering;
  if (!answer.isValid() || answer.isNull())
    co_return;
  const std::optional<int> seconds = secretTimerSeconds(answer.toString());
  if (!seconds || !repo)
    co_return;
  try {
    auto setting = repo->setSecretTimer(room.id, *seconds);
    co_await setting;
  } catch (const std::exception&) {
    toastFailure(scope, context);
  }
}

QCoro::Task<> startSecretChat(QPointer<Scope> scope, QPointer<QObject> context, qint64 userId)
{
  if (!scope)
    co_return;
  const QPointer<ChatRepository> repo = secretRepository(*scope);
  if (!repo)
    co_return;
  qint64 roomId = 0;
  try {
    auto starting = repo->startSecretChat(userId);
    roomId = co_await starting;
  } catch (const std::exception&) {
    toastFailure(scope, context);
    co_return;
  }
  // The chat has been started either way; only the move to its page is dropped when the asking
  // view is gone, so a closed view does not pull the user elsewhere.
  if (scope && context)
    appGo(*scope, u"/rooms/"_s + QString::number(roomId));
}

namespace {

/// Whether two rows of a room say the same of it as the server sent it: the columns only this
/// device writes (the draft, the unread mark, how far its messages are read in) change as the
/// page loads and are no new word from the server.
bool sameOffer(db::Room a, const db::Room& b)
{
  // The parameter is a copy, so its device-only columns can be overwritten with those of b; the
  // full comparison then sees just the rest. A new draft alone gives true, a changed secret false.
  a.draft = b.draft;
  a.markedUnread = b.markedUnread;
  a.syncedSeq = b.syncedSeq;
  return a == b;
}

} // namespace

SecretAcceptance::SecretAcceptance(QObject* parent)
    : QObject(parent)
{}

SecretAcceptance::~SecretAcceptance() = default;

void SecretAcceptance::setRepository(ChatRepository* repository)
{
  repo_ = repository;
}

void SecretAcceptance::update(const std::optional<db::Room>& row)
{
  if (!row || row->type != u"secret"_s || inFlight_ || accepted_ || !repo_ || !repo_->secrets())
    return;
  // A failed accept is not repeated for the same offer, or each local write to the row would send
  // another call.
  if (tried_ && sameOffer(*tried_, *row))
    return;
  if (!repo_->secrets()->canAccept(*row))
    return;
  // Set before the coroutine starts, because it runs at once up to its first wait and may even
  // finish there; setting the flag afterwards would leave it stuck at true.
  inFlight_ = true;
  tried_ = row;
  ++attempts_;
  const auto accept = [](QPointer<SecretAcceptance> self, QPointer<ChatRepository> repo,
                         qint64 roomId) -> QCoro::Task<> {
    bool accepted = false;
    try {
      if (repo) {
        auto accepting = repo->acceptSecretChat(roomId);
        co_await accepting;
        accepted = true;
      }
    } catch (const std::exception&) {
      // Nothing is shown; the next change of the row tries again.
    }
    if (!self)
      co_return;
    // Both flags are settled before the signal, so a slot that calls update() meets the final
    // state; after it self is not touched, as a slot may delete it.
    self->inFlight_ = false;
    self->accepted_ = accepted;
    emit self->finished(accepted);
  };
  accept(QPointer(this), repo_, row->id);
}

} // namespace quorel
