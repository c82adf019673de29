/*
 * Turns the server's list of places to post into picker rows, built anew whenever one of their
 * inputs changes. attach() must run first, from componentComplete() or a C++ owner: until then
 * there is no scope, and load() and rebuild() return at once. load() fetches into targets_;
 * rebuild() combines targets_, search_, current_ and the language into rows_, so a new selection
 * or language costs no request. Typed text goes two ways: straight to rebuild() and, through the
 * timer, to load().
 */
#include "features/feed/qml/post_targets_model.h"

#include "base/clock.h"
#include "base/qml_scope.h"
#include "chat/api/explore_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/feed/post_targets.h"
#include "l10n/language.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace quorel {

PostTargetsModel::PostTargetsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &Row::key,
            {{Qt::DisplayRole, {}, [](const Row& r) { return r.target.name; }},
             {KeyRole, "key", &Row::key},
             {KindRole, "kind", [](const Row& r) { return r.target.kind; }},
             {RoomIdRole, "roomId", [](const Row& r) { return r.target.roomId; }},
             {NameRole, "name", [](const Row& r) { return r.target.name; }},
             {AvatarUrlRole, "avatarUrl", &Row::avatarUrl},
             {SubtitleRole, "subtitle", &Row::subtitle},
             {HeadingRole, "heading", &Row::heading},
             {SelectedRole, "selected", &Row::selected},
             {JoinRole, "join", &Row::join}})
{}

PostTargetsModel::~PostTargetsModel() = default;

void PostTargetsModel::componentComplete()
{
  // An owner that called attach() itself has its scope already; a second attach() would connect
  // the language twice and load again.
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void PostTargetsModel::attach(Scope& scope)
{
  scope_.attach(scope);
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  // The text is read when the timer fires, not when it starts, so " ab " goes out as "ab" in its
  // latest form.
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { load(search_.trimmed()); });
  // The timer runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { timer_.reset(); });
  // Headings and subtitles are translated text, so they are made again from the targets already
  // held.
  connect(&scope.read(languageProvider), &Language::changed, this, &PostTargetsModel::rebuild);
  load(QString());
}

void PostTargetsModel::setCurrent(std::optional<PostTarget> current)
{
  current_ = std::move(current);
  rebuild();
}

void PostTargetsModel::setCurrentMap(const QVariantMap& current)
{
  if (currentMap_ == current)
    return;
  currentMap_ = current;
  std::optional<PostTarget> target;
  if (!current.isEmpty()) {
    try {
      target = PostTarget::fromJson(QJsonObject::fromVariantMap(current));
    } catch (const std::exception&) {
      // A map that is no target chooses none.
    }
  }
  // An empty map and one that fromJson() rejects both arrive here as nullopt and clear the
  // selection. currentMap_ still holds the map as given, so setting the same one again stops at
  // the comparison above.
  setCurrent(target);
  emit currentChanged();
}

PostTarget PostTargetsModel::target(int index) const
{
  return index >= 0 && index < rows_.rows().size() ? rows_.rows().at(index).target : PostTarget();
}

void PostTargetsModel::search(const QString& text)
{
  // The communities' heading follows the box at once; the list follows the pause.
  search_ = text;
  rebuild();
  if (timer_) {
    // Each change restarts the full pause: edits at 0, 100 and 250 ms give one load, at 550 ms.
    timer_->stop();
    timer_->start(kSearchDelayMs);
  }
}

void PostTargetsModel::pick(int index)
{
  if (index >= 0 && index < rows_.rows().size())
    emit picked(index);
}

void PostTargetsModel::load(const QString& query)
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const int request = ++requests_;
  // The lambda must stay free of captures: its closure dies at the end of this statement, while
  // parameters live in the coroutine's frame across the co_await. scope is a plain pointer, so it
  // is used only before that suspension.
  [](QPointer<PostTargetsModel> self, Scope* scope, int request, QString query) -> QCoro::Task<> {
    QList<PostTarget> targets;
    // Signed out there is nobody to post as: the list is empty.
    if (scope->read(repositoryProvider).get()) {
      try {
        targets = co_await scope->read(exploreApiProvider).postTargets(query, self);
      } catch (...) {
        // A failed list reads as an empty one, so the page does not spin.
        targets.clear();
      }
    }
    // self is null if the model died during the wait. With requests 1 and 2 under way requests_ is
    // 2, so a late reply to 1 stops here.
    if (!self || self->requests_ != request)
      co_return;
    self->targets_ = targets;
    self->rebuild();
  }(this, scope, request, query);
}

void PostTargetsModel::rebuild()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  const bool wasLoading = loading();
  const bool wasEmpty = empty();
  QList<Row> rows;
  if (targets_) {
    const S& s = scope->read(languageProvider).s();
    ChatRepository* repo = scope->read(repositoryProvider).get();
    const TargetSections sections = targetSections(*targets_, search_, s);
    // Keeps row keys apart when a place is listed twice. The count goes by the plain key: three
    // entries for community 42 become "community-42", "community-42~1" and "community-42~2".
    QHash<QString, int> repeats;
    const auto add = [&](const PostTarget& t, const QString& heading) {
      QString key = t.kind + u'-' + QString::number(t.roomId);
      if (const int n = repeats[key]++; n > 0)
        key += u'~' + QString::number(n);
      const bool selected = targetSelected(current_, t);
      rows.append(
          {.key = key,
           .target = t,
           .avatarUrl = t.avatarUrl.isEmpty() || !repo ? QString() : repo->absolute(t.avatarUrl),
           .subtitle = targetSubtitle(t, s),
           .heading = heading,
           .selected = selected,
           .join = targetOffersJoin(t, selected)});
    };
    // The sections are added one after the other, so rows with the same heading stay adjacent; a
    // ListView would otherwise repeat the section header.
    for (const PostTarget& t : sections.profiles)
      add(t, sections.profilesHeading);
    for (const PostTarget& t : sections.communities)
      add(t, sections.communitiesHeading);
  }
  rows_.setRows(rows);
  if (wasLoading != loading() || wasEmpty != empty())
    emit stateChanged();
}

} // namespace quorel
