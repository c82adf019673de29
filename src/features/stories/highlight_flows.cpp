/*
 * Runs the highlight dialogs as coroutines: open a route, await its answer, call the highlights
 * service, then invalidate the owner's highlights and show a toast. The menu flows build entries
 * with callbacks, and showHighlightActions() runs the chosen one, which may start a further flow.
 * Because a window can close during any wait, the flows carry a HighlightAsker with a guarded
 * scope pointer and test it again after each wait before touching the window. Cancelled requests
 * end quietly.
 */
#include "features/stories/highlight_flows.h"

#include "account/session_notifier.h"
#include "chat/repository_provider.h"
#include "features/stories/highlights.h"
#include "features/stories/story_open.h"
#include "kit/action_option.h"
#include "kit/asker.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "net/api_error.h"

#include <QUrl>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A highlight flow's hold on its window and the item that started it.
struct HighlightAsker : Asker
{
  using Asker::Asker;

  // Silent once the flow is no longer live, so a catch block can call it without a test of its
  // own.
  void somethingWrong() const
  {
    if (live())
      toast(s().t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
  }
};

// isLive() comes first, so nothing is read from a scope that has stopped being live. A null
// repository counts as absent.
bool highlightRepoThere(Scope& scope)
{
  return scope.isLive() && scope.read(repositoryProvider).get() != nullptr;
}

// Returns the id by value, so a caller can keep it across a wait even if the session changes
// meanwhile.
std::optional<qint64> highlightSignedInId(Scope& scope)
{
  const std::optional<Session>& session = scope.read(sessionProvider).session();
  if (!session)
    return std::nullopt;
  return session->profile.id;
}

/// A route on the window's navigator and what it closes with (invalid when it could not open or
/// was dismissed).
QCoro::Task<QVariant> highlightRouteAnswer(QPointer<Scope> scope, NavRoute::Kind kind, QString view,
                                           QVariantMap properties, QVariantMap options = {})
{
  // The guarded pointer is empty when the window went before this flow started; the caller then
  // sees the same invalid answer as for a dismissal.
  if (!scope)
    co_return QVariant();
  NavRoute* route =
      scope->read(rootNavigatorProvider)
          .push(NavRoute::make(kind, QUrl(view), std::move(properties), std::move(options)));
  if (!route)
    co_return QVariant();
  auto closing = routeAnswer(route);
  co_return co_await closing;
}

/// The entries as a bottom sheet (or a menu at `at`); the chosen entry's key, or "".
QCoro::Task<QString> highlightActions(QPointer<Scope> scope, QList<ActionOption> entries,
                                      std::optional<QPointF> at = std::nullopt,
                                      QString heading = {})
{
  if (!scope)
    co_return QString();
  // Only what is drawn crosses to QML. The onTap callbacks stay in C++, and the key that comes
  // back is what finds the entry again.
  QVariantList shown;
  for (const ActionOption& e : entries)
    shown << QVariantMap{{u"key"_s, e.key()},
                         {u"label"_s, e.label},
                         {u"icon"_s, e.icon},
                         {u"danger"_s, e.danger},
                         {u"submenu"_s, e.submenu}};
  QVariantMap properties{{u"options"_s, shown}};
  if (!heading.isEmpty())
    properties.insert(u"heading"_s, heading);
  QVariantMap options;
  // The anchor point and the reading direction go into the route's options, not into the view's
  // properties.
  if (at) {
    options.insert(u"at"_s, *at);
    options.insert(u"rtl"_s, scope->read(languageProvider).rightToLeft());
  }
  // A heading needs the stories' own sheet (the kit's takes a header only as a component).
  const QString sheet = heading.isEmpty()
                            ? u"qrc:/Quorel/Kit/ActionSheet.qml"_s
                            : u"qrc:/Quorel/Features/Stories/HighlightActionSheet.qml"_s;
  // A point decides both the kind and the view, so `sheet` counts only when there is none.
  const NavRoute::Kind kind = at ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet;
  const QString view = at ? u"qrc:/Quorel/Kit/MenuCard.qml"_s : sheet;
  auto answering =
      highlightRouteAnswer(scope, kind, view, std::move(properties), std::move(options));
  const QVariant chosen = co_await answering;
  // A dismissed route and a null answer both become "", which showHighlightActions() takes as no
  // choice.
  co_return chosen.isValid() && !chosen.isNull() ? chosen.toString() : QString();
}

// Asks for a name, then creates the highlight with `ids`. The parameters are values, not
// references, because the coroutine outlives the caller's statement while the dialog is open.
QCoro::Task<> createHighlightNamed(QPointer<Scope> scope, HighlightAsker ask, QList<qint64> ids)
{
  // An empty pick ends here, before the prompt, so no highlight is made without stories.
  if (ids.isEmpty() || !ask.live())
    co_return;
  const S& s = ask.s();
  QVariantMap prompt;
  prompt.insert(u"title"_s, s.t(u"Highlight name"_s, u"نام هایلایت"_s));
  prompt.insert(u"hint"_s, s.t(u"Highlight"_s, u"هایلایت"_s));
  prompt.insert(u"initial"_s, QString());
  prompt.insert(u"maxLines"_s, 1);
  prompt.insert(u"confirmText"_s, s.t(u"Create"_s, u"ساختن"_s));
  prompt.insert(u"leftToRight"_s, false);
  prompt.insert(u"submitOnEnter"_s, true);
  auto asking = highlightRouteAnswer(scope, NavRoute::Kind::Dialog,
                                     u"qrc:/Quorel/Kit/PromptDialog.qml"_s, std::move(prompt));
  const QVariant name = co_await asking;
  // A dismissed prompt gives an answer that is not a string. An empty string does pass, and
  // highlightLabel() supplies a caption for a highlight without a title. The window and the
  // repository are tested again since the dialog may have stood open for long.
  if (name.typeId() != QMetaType::QString || !ask.live() || !highlightRepoThere(*scope))
    co_return;
  try {
    auto creating =
        scope->read(highlightsApiProvider).createHighlight(name.toString().trimmed(), ids);
    const StoryHighlight made = co_await creating;
    // Tests the scope alone, not live(): the highlight exists by now, so the invalidation is due
    // as long as the scope is there.
    if (!ask.scope)
      co_return;
    // The owner is read from the returned highlight, as this flow is never given the signed-in id.
    invalidateHighlights(*ask.scope, made.userId);
    ask.toast(ask.s().t(u"Saved to the highlight."_s, u"به هایلایت افزوده شد."_s));
  } catch (const ApiError& e) {
    // ApiError is itself a std::exception, so its handler must stand before the general one;
    // otherwise a cancelled request would raise a toast.
    if (!e.isCancelled() && ask.live())
      ask.toast(highlightErrorText(ask.s(), e));
  } catch (const std::exception& e) {
    if (ask.live())
      ask.toast(highlightErrorText(ask.s(), e));
  }
}

// Adds one story to an existing highlight. `me` is passed in because the result of the add is not
// used, and the invalidation needs an owner.
QCoro::Task<> addToChosenHighlight(QPointer<Scope> scope, HighlightAsker ask, qint64 highlightId,
                                   qint64 storyId, qint64 me)
{
  // Started from a menu callback, after the menu's own wait, so the window and the repository are
  // checked afresh.
  if (!scope || !highlightRepoThere(*scope))
    co_return;
  try {
    auto adding = scope->read(highlightsApiProvider).addHighlightStories(highlightId, {storyId});
    co_await adding;
    if (!ask.scope)
      co_return;
    invalidateHighlights(*ask.scope, me);
    ask.toast(ask.s().t(u"Saved to the highlight."_s, u"به هایلایت افزوده شد."_s));
  } catch (const ApiError& e) {
    // Uses highlightErrorText() and not somethingWrong(), since a full highlight deserves its own
    // message here.
    if (!e.isCancelled() && ask.live())
      ask.toast(highlightErrorText(ask.s(), e));
  } catch (const std::exception& e) {
    if (ask.live())
      ask.toast(highlightErrorText(ask.s(), e));
  }
}

QCoro::Task<> moveHighlightFirst(QPointer<Scope> scope, HighlightAsker ask,
                                 StoryHighlight highlight, QList<StoryHighlight> row)
{
  if (!scope || !highlightRepoThere(*scope))
    co_return;
  try {
    // Sends the complete order, not a single move, built from the row as it was when the menu was
    // opened.
    auto ordering = scope->read(highlightsApiProvider)
                        .orderHighlights(highlightOrderWithFirst(row, highlight.id));
    co_await ordering;
    if (ask.scope)
      invalidateHighlights(*ask.scope, highlight.userId);
  } catch (const ApiError& e) {
    if (!e.isCancelled())
      ask.somethingWrong();
  }
}

} // namespace

QString highlightErrorText(const S& s, const std::exception& error)
{
  // Only the code "limit_reached" has a text of its own; other failures, including exceptions of
  // other types, get the general line.
  if (apiErrorCode(error) == u"limit_reached")
    return s.t(u"A highlight holds at most 100 stories."_s,
               u"هر هایلایت حداکثر ۱۰۰ استوری دارد."_s);
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

// Puts `id` in front and keeps the rest in order: 9 over the row 5, 9, 8 gives 9, 5, 8. An id that
// the row lacks still leads, and an empty row gives just that id.
QList<qint64> highlightOrderWithFirst(const QList<StoryHighlight>& row, qint64 id)
{
  QList<qint64> ids{id};
  for (const StoryHighlight& h : row)
    if (h.id != id)
      ids << h.id;
  return ids;
}

QString highlightLabel(const S& s, const QString& title)
{
  return title.isEmpty() ? s.t(u"Highlight"_s, u"هایلایت"_s) : title;
}

QCoro::Task<std::optional<QList<StoryItem>>> pickArchiveStories(Scope& scope, QString title,
                                                                QSet<qint64> exclude, int max)
{
  QVariantList excluded;
  // Ids travel to QML as doubles, the number type of JavaScript, which holds whole numbers exactly
  // up to 2^53.
  for (const qint64 id : std::as_const(exclude))
    excluded << QVariant(double(id));
  QVariantMap properties;
  properties.insert(u"title"_s, title);
  properties.insert(u"exclude"_s, excluded);
  properties.insert(u"max"_s, max);
  auto picking = highlightRouteAnswer(&scope, NavRoute::Kind::Page,
                                      u"qrc:/Quorel/Features/Stories/StoryArchivePicker.qml"_s,
                                      std::move(properties));
  const QVariant answer = co_await picking;
  // A dismissed page gives an answer that does not convert, hence nullopt. That differs from an
  // empty list, which is a pick with no stories in it.
  if (!answer.canConvert<ArchivePick>())
    co_return std::nullopt;
  co_return answer.value<ArchivePick>().stories;
}

QCoro::Task<> openHighlight(Scope& scope, QPointer<QObject> context, StoryHighlight highlight)
{
  const HighlightAsker ask(scope, context);
  if (!highlightRepoThere(scope))
    co_return;
  std::optional<StoryHighlight> loaded;
  try {
    // Only the id of the `highlight` parameter is used; the title, owner and stories shown come
    // from this fresh load.
    auto loading = scope.read(highlightsApiProvider).highlight(highlight.id);
    loaded = co_await loading;
  } catch (const ApiError& e) {
    if (!e.isCancelled())
      ask.somethingWrong();
    co_return;
  }
  if (!ask.live())
    co_return;
  // Tested before the viewer opens, so openStories() is not handed a group without stories.
  if (loaded->stories.isEmpty()) {
    ask.toast(
        ask.s().t(u"This highlight has no stories you can see."_s,
                  u"در این هایلایت استوری‌ای برای دیدن نیست."_s));
    co_return;
  }
  const qint64 owner = loaded->userId;
  // The viewer gets a single group, so it starts at index 0; the loaded highlight goes along with
  // it.
  NavRoute* viewer =
      openStories(*ask.scope, {StoryGroup::of(owner, loaded->title, loaded->stories)}, 0, *loaded);
  if (!viewer)
    co_return;
  // The flow stays suspended while the viewer is open. The invalidation comes after it closes, so
  // changes made during the viewing are covered too.
  auto closing = routeAnswer(viewer);
  co_await closing;
  // The window may have been closed under the viewer, so both the pointer and its live state are
  // tested.
  if (ask.scope && ask.scope->isLive())
    invalidateHighlights(*ask.scope, owner);
}

QCoro::Task<> createHighlightFlow(Scope& scope, QPointer<QObject> context,
                                  std::optional<QList<qint64>> stories)
{
  const HighlightAsker ask(scope, context);
  QList<qint64> ids;
  // Given ids skip the picker, as when addToHighlight() passes its one story. Without them the
  // archive picker supplies the ids, and dismissing it ends the flow.
  if (stories) {
    ids = *stories;
  } else {
    auto picking = pickArchiveStories(scope, ask.s().t(u"New"_s, u"جدید"_s));
    const std::optional<QList<StoryItem>> chosen = co_await picking;
    if (!chosen)
      co_return;
    for (const StoryItem& story : *chosen)
      ids << story.id;
  }
  // Hands over ask.scope, the guarded pointer, and not the `scope` reference, which may dangle
  // after the picker. The checks for an empty list and a closed window are made in the called
  // flow.
  auto naming = createHighlightNamed(ask.scope, ask, ids);
  co_await naming;
}

QCoro::Task<> addToHighlight(Scope& scope, QPointer<QObject> context, qint64 storyId)
{
  const HighlightAsker ask(scope, context);
  // The signed-in id is needed twice: to load the account's own highlights now, and to invalidate
  // them after a story is added.
  const std::optional<qint64> me = highlightSignedInId(scope);
  if (!highlightRepoThere(scope) || !me)
    co_return;
  QList<StoryHighlight> mine;
  try {
    auto loading = scope.read(highlightsApiProvider).userHighlights(*me);
    mine = co_await loading;
  } catch (const ApiError& e) {
    if (!e.isCancelled())
      ask.somethingWrong();
    co_return;
  }
  if (!ask.live())
    co_return;
  const S& s = ask.s();
  // The callbacks run after the sheet's wait, so they capture this guarded pointer and not the
  // `scope` reference.
  QPointer<Scope> window(ask.scope);
  QList<ActionOption> entries;
  // The callback drops the task it gets back; a QCoro task starts at once and runs on without its
  // handle.
  entries << ActionOption{.label = s.t(u"New"_s, u"جدید"_s),
                          .icon = u"add_circle"_s,
                          .onTap =
                              [window, context, storyId] {
                                if (window)
                                  createHighlightFlow(*window, context, QList<qint64>{storyId});
                              },
                          .id = u"new"_s};
  // The "h" prefix keeps these keys apart from "new": highlight 42 gets the key "h42".
  for (const StoryHighlight& h : std::as_const(mine)) {
    entries << ActionOption{
        .label = highlightLabel(s, h.title),
        .icon = u"auto_awesome"_s,
        .onTap = [window, ask, id = h.id, storyId,
                  me = *me] { addToChosenHighlight(window, ask, id, storyId, me); },
        .id = u"h"_s + QString::number(h.id)};
  }
  const QString heading = s.t(u"Add to highlight"_s, u"افزودن به هایلایت"_s);
  // Captures a copy of `ask`, so the test made after the sheet closes does not depend on a
  // borrowed reference.
  std::function<bool()> live = [ask] { return ask.live(); };
  auto choosing = showHighlightActions(window, entries, live, std::nullopt, heading);
  co_await choosing;
}

QCoro::Task<> deleteHighlightFlow(Scope& scope, QPointer<QObject> context, StoryHighlight highlight)
{
  const HighlightAsker ask(scope, context);
  const S& s = ask.s();
  QVariantMap question;
  question.insert(u"title"_s, s.t(u"Delete highlight"_s, u"حذف هایلایت"_s));
  question.insert(
      u"message"_s,
      s.t(u"Delete this highlight? Its stories stay in your archive."_s,
          u"این هایلایت حذف شود؟ استوری‌هایش در آرشیو شما می‌مانند."_s));
  question.insert(u"confirmText"_s, s.t(u"Delete"_s, u"حذف"_s));
  question.insert(u"danger"_s, true);
  auto asking = highlightRouteAnswer(&scope, NavRoute::Kind::Dialog,
                                     u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s, std::move(question));
  const QVariant answer = co_await asking;
  // Only an explicit true deletes. A dismissed dialog gives no Bool and ends here, as does a
  // window or repository that went away during the question.
  if (answer.typeId() != QMetaType::Bool || !answer.toBool() || !ask.live() ||
      !highlightRepoThere(*ask.scope))
    co_return;
  try {
    auto deleting = ask.scope->read(highlightsApiProvider).deleteHighlight(highlight.id);
    co_await deleting;
    // The deletion has already succeeded; a vanished window merely skips the invalidation.
    if (ask.scope && ask.scope->isLive())
      invalidateHighlights(*ask.scope, highlight.userId);
  } catch (const ApiError& e) {
    if (!e.isCancelled())
      ask.somethingWrong();
  }
}

QCoro::Task<> manageHighlight(Scope& scope, QPointer<QObject> context, StoryHighlight highlight,
                              QList<StoryHighlight> row, std::optional<QPointF> at)
{
  const HighlightAsker ask(scope, context);
  const S& s = ask.s();
  QPointer<Scope> window(&scope);
  QList<ActionOption> entries;
  entries << ActionOption{.label = s.t(u"Edit highlight"_s, u"ویرایش هایلایت"_s),
                          .icon = u"edit"_s,
                          .onTap =
                              [window, id = highlight.id] {
                                if (window)
                                  openHighlightEditPage(*window, id);
                              },
                          .id = u"edit"_s};
  // Offered only when it would change something: in the row 5, 9 highlight 9 gets the entry and 5
  // does not. An empty row, with no order to work from, leaves it out as well.
  if (!row.isEmpty() && row.first().id != highlight.id)
    entries << ActionOption{
        .label = s.t(u"Move to the start"_s, u"انتقال به ابتدا"_s),
        .icon = u"first_page"_s,
        .onTap = [window, ask, highlight, row] { moveHighlightFirst(window, ask, highlight, row); },
        .id = u"first"_s};
  // Choosing this does not delete at once; deleteHighlightFlow() asks for confirmation first.
  entries << ActionOption{.label = s.t(u"Delete highlight"_s, u"حذف هایلایت"_s),
                          .icon = u"delete"_s,
                          .danger = true,
                          .onTap =
                              [window, context, highlight] {
                                if (window)
                                  deleteHighlightFlow(*window, context, highlight);
                              },
                          .id = u"delete"_s};
  std::function<bool()> live = [ask] { return ask.live(); };
  auto choosing = showHighlightActions(window, entries, live, at);
  co_await choosing;
}

// Waits for the choice and runs its callback. `entries` is held by value, so the callbacks survive
// while the sheet or menu is open.
QCoro::Task<QString> showHighlightActions(QPointer<Scope> scope, QList<ActionOption> entries,
                                          std::function<bool()> live, std::optional<QPointF> at,
                                          QString heading)
{
  auto choosing = highlightActions(scope, entries, at, std::move(heading));
  const QString chosen = co_await choosing;
  // When the starter is gone the callback is skipped, yet the chosen key is still returned: a key
  // therefore does not prove that its action ran.
  if (chosen.isEmpty() || !live())
    co_return chosen;
  const int index = indexOfKey(entries, chosen);
  // A key that matches no entry, or an entry without a callback, is passed over quietly.
  if (index >= 0 && entries[index].onTap)
    entries[index].onTap();
  co_return chosen;
}

// Returns without waiting for the page to close; the id goes over as a double, as in
// pickArchiveStories().
void openHighlightEditPage(Scope& scope, qint64 id)
{
  scope.read(rootNavigatorProvider)
      .push(NavRoute::make(NavRoute::Kind::Page,
                           QUrl(u"qrc:/Quorel/Features/Stories/HighlightEditPage.qml"_s),
                           {{u"highlightId"_s, double(id)}}));
}

} // namespace quorel
