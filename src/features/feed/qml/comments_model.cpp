#include "features/feed/qml/comments_model.h"

#include "account/session.h"
#include "base/clock.h"
#include "base/log.h"
#include "base/preferences.h"
#include "base/qml_scope.h"
#include "chat/api/comments_api.h"
#include "chat/api/explore_api.h"
#include "chat/api/links_api.h"
#include "chat/api/post_records.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/feed/comment_age.h"
#include "features/feed/comment_field.h"
#include "features/feed/post_ops.h"
#include "features/roominfo/info_actions.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/app_calendar.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "l10n/text_direction.h"
#include "net/api_error.h"
#include "net/json_read.h"
#include "shell/route_facts.h"

#include <QQmlEngine>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// Held rows' kinds count from here, so a held reply never shares a key with a row above.
constexpr int kCommentsHeldKinds = 8;

QString commentWhatName(CommentWhat what)
{
  switch (what) {
  case CommentWhat::Open:
    return u"open"_s;
  case CommentWhat::Close:
    return u"close"_s;
  case CommentWhat::More:
    return u"more"_s;
  case CommentWhat::Further:
    return u"further"_s;
  case CommentWhat::Comment:
    break;
  }
  return u"comment"_s;
}

QString commentRowKey(const CommentDisplayRow& row)
{
  return (row.held ? u"h"_s : QString()) + QString::number(row.key.first) + u'/' +
         commentWhatName(row.what);
}

/// The signed-in window's scope of a model still there; null otherwise (every request then
/// counts as failed).
Scope* commentsScope(const QPointer<CommentsModel>& self, const ScopeLink& link)
{
  if (!self)
    return nullptr;
  Scope* scope = link.get();
  if (!scope || !scope->read(repositoryProvider).get())
    return nullptr;
  return scope;
}

} // namespace

CommentsModel::CommentsModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &CommentDisplayRow::key,
            {{KeyRole, "key", [](const CommentDisplayRow& r) { return commentRowKey(r); }},
             {CommentIdRole, "commentId", [](const CommentDisplayRow& r) { return r.key.first; }},
             {WhatRole, "what", [](const CommentDisplayRow& r) { return commentWhatName(r.what); }},
             {DepthRole, "depth", [](const CommentDisplayRow& r) { return r.depth; }},
             {AboveRole, "above", [](const CommentDisplayRow& r) { return r.above; }},
             {OpensRole, "opens", [](const CommentDisplayRow& r) { return r.opens; }},
             {CountRole, "count", [](const CommentDisplayRow& r) { return r.count; }},
             {LoadingRole, "loading", [](const CommentDisplayRow& r) { return r.loading; }},
             {HeldRole, "held", [](const CommentDisplayRow& r) { return r.held; }},
             {CommentRole, "comment", [](const CommentDisplayRow& r) { return r.comment; }}})
{}

CommentsModel::~CommentsModel() = default;

void CommentsModel::componentComplete()
{
  if (scope_)
    return;
  if (Scope* scope = maybeScopeOf(qmlEngine(this)))
    attach(*scope);
}

void CommentsModel::attach(Scope& scope)
{
  scope_.attach(scope);
  if (started_)
    return;
  started_ = true;
  page();
}

void CommentsModel::setRoomId(qint64 roomId)
{
  if (roomId == roomId_)
    return;
  roomId_ = roomId;
  emit inputsChanged();
}

void CommentsModel::setSeq(qint64 seq)
{
  if (seq == seq_)
    return;
  seq_ = seq;
  emit inputsChanged();
}

void CommentsModel::setCount(qint64 count)
{
  count = std::max<qint64>(0, count);
  if (count == count_)
    return;
  count_ = count;
  emit stateChanged();
}

void CommentsModel::setPanel(bool panel)
{
  if (panel == folds_.panel)
    return;
  folds_.panel = panel;
  emit inputsChanged();
  rebuild();
}

void CommentsModel::setWindowWidth(double width)
{
  if (width == windowWidth_)
    return;
  windowWidth_ = width;
  emit inputsChanged();
  const int depth = commentMaxDepth(width);
  if (depth != folds_.maxDepth) {
    folds_.maxDepth = depth;
    rebuild();
  }
}

QVariantMap CommentsModel::replyTo() const
{
  return replyTo_ ? replyTo_->map : QVariantMap();
}

void CommentsModel::setText(const QString& edited)
{
  // The field keeps itself within the limit; what reaches the model from elsewhere is cut too.
  const QString text = clipComment(edited);
  if (text == text_)
    return;
  text_ = text;
  emit textChanged();
}

QString CommentsModel::age(const QVariantMap& comment) const
{
  const QVariant at = comment.value(u"created_at"_s);
  const Clock* clock = scope_.read(clockProvider);
  const CalendarState* calendar = scope_.read(calendarProvider);
  if (at.typeId() != QMetaType::QString || !clock || !calendar)
    return {};
  return commentAge(parseIsoInstant(at.toString()), clock->now(), calendar->value());
}

QString CommentsModel::avatarUrl(const QVariantMap& comment) const
{
  const QVariant url = comment.value(u"avatar_url"_s);
  const AccountRepository* accounts = scope_.read(repositoryProvider);
  const ChatRepository* repo = accounts ? accounts->get() : nullptr;
  if (url.typeId() != QMetaType::QString || url.toString().isEmpty() || !repo)
    return {};
  return repo->absolute(url.toString());
}

bool CommentsModel::keySends(int key, int modifiers, bool autoRepeat) const
{
  const PreferencesNotifier* prefs = scope_.read(preferencesProvider);
  return sendsMessage(key, Qt::KeyboardModifiers(modifiers), autoRepeat,
                      prefs ? prefs->state().sendKey : SendKey::enter);
}

CommentPtr CommentsModel::find(qint64 id) const
{
  return findComment({&items_, heldItems_ ? &*heldItems_ : nullptr}, id);
}

void CommentsModel::rebuild()
{
  QList<CommentDisplayRow> out;
  const auto add = [&](const QList<CommentPtr>& top, bool held) {
    const QList<CommentRow> rows = commentRows(top, folds_);
    out.reserve(out.size() + rows.size());
    for (const CommentRow& row : rows) {
      CommentDisplayRow d;
      d.key = {row.c->id, int(row.what) + (held ? kCommentsHeldKinds : 0)};
      d.what = row.what;
      d.held = held;
      d.depth = int(row.above.size());
      d.above.reserve(row.above.size());
      for (const CommentNode* a : row.above)
        d.above.append(a->id);
      d.opens = row.opens;
      if (row.what == CommentWhat::Open)
        d.count = row.c->answers();
      else if (row.what == CommentWhat::More)
        d.count = row.c->answers() - row.c->replies.size();
      d.loading = row.what == CommentWhat::More && loadingReplies_.contains(row.c->id);
      d.comment = row.c->map;
      out.append(std::move(d));
    }
  };
  add(items_, false);
  if (heldItems_)
    add(*heldItems_, true);
  rows_.setRows(std::move(out));
}

void CommentsModel::toast(const QString& text) const
{
  if (Scope* scope = scope_.get())
    scope->read(toastsProvider).show(text);
}

void CommentsModel::somethingWrong() const
{
  if (Scope* scope = scope_.get())
    toast(scope->read(languageProvider).s().t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s));
}

void CommentsModel::keepCountUp()
{
  count_ = std::max<qint64>(count_, items_.size());
}

// ---- paging ----

void CommentsModel::page()
{
  if (loading_ || !more_ || !scope_)
    return;
  loading_ = true;
  emit stateChanged();
  pageFlow(QPointer(this));
}

void CommentsModel::scrolled(double offset, double maxOffset)
{
  if (offset > maxOffset - kPageAheadPx)
    page();
}

QCoro::Task<> CommentsModel::pageFlow(QPointer<CommentsModel> self)
{
  std::optional<QJsonObject> reply;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    std::optional<qint64> before;
    if (!self->items_.isEmpty())
      before = self->before_ ? self->before_ : commentsPageLowest(self->items_);
    try {
      reply = co_await scope->read(commentsApiProvider)
                  .page(self->roomId_, self->seq_, before, self.data());
    } catch (const ApiError& e) {
      if (!e.isCancelled())
        logFailure(u"comments: a page failed: ", e.message());
    }
  }
  if (!self)
    co_return;
  const bool firstPage = self->first_;
  if (!reply) {
    self->more_ = false;
    self->first_ = false;
  } else {
    if (firstPage) {
      const std::optional<qint64> held = json::exactInteger(reply->value("held"_L1));
      self->held_ = int(std::max<qint64>(0, held.value_or(0)));
    }
    const QList<CommentPtr> page = readComments(reply->value("items"_L1), u"a page");
    if (const std::optional<qint64> lowest = commentsPageLowest(page))
      self->before_ = self->before_ ? std::min(*self->before_, *lowest) : *lowest;
    for (const CommentPtr& c : page)
      if (!std::any_of(self->items_.cbegin(), self->items_.cend(),
                       [&](const CommentPtr& held) { return held->id == c->id; }))
        self->items_.append(c);
    self->more_ = reply->value("more"_L1) == QJsonValue(true);
    self->enabled_ = reply->value("enabled"_L1) == QJsonValue(true);
    self->canPin_ = reply->value("can_pin"_L1) == QJsonValue(true);
    self->first_ = false;
    self->keepCountUp();
    if (firstPage && self->write_ && self->enabled_) {
      // After the rows are drawn, while the model is still there.
      QTimer::singleShot(0, self.data(), [self] {
        if (self)
          emit self->focusRequested();
      });
    }
  }
  self->loading_ = false;
  self->rebuild();
  emit self->stateChanged();
}

// ---- writing ----

void CommentsModel::send()
{
  const QString body = text_.trimmed();
  if (body.isEmpty() || sending_ || !scope_)
    return;
  sending_ = true;
  emit stateChanged();
  sendFlow(QPointer(this), body);
}

QCoro::Task<> CommentsModel::sendFlow(QPointer<CommentsModel> self, QString body)
{
  std::optional<qint64> parentId;
  if (self->replyTo_)
    parentId = self->replyTo_->id;
  std::optional<QJsonObject> made;
  std::optional<ApiError> failure;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      auto request = scope->read(commentsApiProvider)
                         .send(self->roomId_, self->seq_, body, parentId, self.data());
      made = co_await std::move(request);
    } catch (const ApiError& e) {
      failure = e;
    }
  }
  if (!self)
    co_return;
  self->sending_ = false;
  CommentPtr c = made ? readComment(*made) : CommentPtr();
  if (c) {
    c->setFlag(u"_new"_s, true);
    const qint64 p = c->parentId();
    const CommentPtr parent = p ? self->find(p) : CommentPtr();
    const bool atHead = !parent;
    if (atHead) {
      self->items_.prepend(c);
    } else {
      parent->setAnswers(parent->answers() + 1);
      parent->replies.append(c);
      self->folds_.open.insert(p, true);
    }
    self->count_ += 1;
    self->replyTo_.reset();
    self->setText({});
    self->rebuild();
    emit self->stateChanged();
    emit self->countReported(self->count_);
    if (atHead && !self->hasHeader_)
      emit self->jumpToTop();
    co_return;
  }
  emit self->stateChanged();
  if (made) {
    logFailure(u"comments: the comment sent came back without an id", {});
    co_return;
  }
  if (!failure || failure->isCancelled() || !failure->isHttpError() || !self->scope_)
    co_return;
  const S& s = self->scope_.get()->read(languageProvider).s();
  if (failure->status() == 403)
    self->toast(
        s.t(u"Comments are closed for this channel."_s, u"نظر دادن در این کانال بسته است."_s));
  else
    self->somethingWrong();
}

void CommentsModel::answer(qint64 id)
{
  const CommentPtr c = find(id);
  if (!c)
    return;
  replyTo_ = c;
  emit stateChanged();
  emit focusRequested();
}

void CommentsModel::cancelAnswer()
{
  replyTo_.reset();
  setText({});
  emit stateChanged();
}

// ---- replies ----

void CommentsModel::setOpen(qint64 id, bool open)
{
  const CommentPtr c = find(id);
  if (!c)
    return;
  folds_.open.insert(id, open);
  rebuild();
  if (open && c->replies.isEmpty())
    moreUnder(id);
}

void CommentsModel::moreUnder(qint64 id)
{
  const CommentPtr c = find(id);
  if (!c || loadingReplies_.contains(id) || !scope_)
    return;
  loadingReplies_.insert(id);
  rebuild();
  moreFlow(QPointer(this), c);
}

QCoro::Task<> CommentsModel::moreFlow(QPointer<CommentsModel> self, CommentPtr c)
{
  QList<CommentPtr> kept;
  for (const CommentPtr& r : std::as_const(c->replies))
    if (!r->flag(u"_new"_s))
      kept.append(r);
  const qint64 after = kept.isEmpty() ? 0 : kept.last()->id;
  std::optional<QJsonObject> reply;
  bool quiet = false;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      reply = co_await scope->read(commentsApiProvider)
                  .replies(self->roomId_, c->id, after, self.data());
    } catch (const ApiError& e) {
      quiet = e.isCancelled();
    }
  }
  if (!self)
    co_return;
  if (reply) {
    const QList<CommentPtr> page = readComments(reply->value("items"_L1), u"replies");
    QSet<qint64> ids;
    for (const CommentPtr& r : page)
      ids.insert(r->id);
    QList<CommentPtr> next = kept;
    next.append(page);
    for (const CommentPtr& r : std::as_const(c->replies))
      if (r->flag(u"_new"_s) && !ids.contains(r->id))
        next.append(r);
    c->replies = next;
    if (reply->value("more"_L1) != QJsonValue(true))
      c->setAnswers(c->replies.size());
  } else if (!quiet) {
    self->somethingWrong();
  }
  self->loadingReplies_.remove(c->id);
  self->rebuild();
}

// ---- likes and pins ----

void CommentsModel::like(qint64 id)
{
  const CommentPtr c = find(id);
  if (!c)
    return;
  likeFlow(QPointer(this), c);
}

QCoro::Task<> CommentsModel::likeFlow(QPointer<CommentsModel> self, CommentPtr c)
{
  const bool liked0 = c->flag(u"liked"_s);
  const qint64 likes0 = c->map.value(u"likes"_s).toLongLong();
  c->setFlag(u"liked"_s, !liked0);
  c->map.insert(u"likes"_s, std::max<qint64>(0, liked0 ? likes0 - 1 : likes0 + 1));
  self->rebuild();
  std::optional<QJsonObject> reply;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      reply = co_await scope->read(commentsApiProvider).like(self->roomId_, c->id, self.data());
    } catch (const ApiError&) {
    }
  }
  if (!self)
    co_return;
  if (reply) {
    c->setFlag(u"liked"_s, reply->value("liked"_L1) == QJsonValue(true));
    c->map.insert(u"likes"_s, json::exactInteger(reply->value("likes"_L1)).value_or(0));
  } else {
    c->setFlag(u"liked"_s, liked0);
    c->map.insert(u"likes"_s, likes0);
  }
  self->rebuild();
}

void CommentsModel::pin(qint64 id, bool pinned)
{
  const CommentPtr c = find(id);
  if (!c)
    return;
  pinFlow(QPointer(this), c, pinned);
}

QCoro::Task<> CommentsModel::pinFlow(QPointer<CommentsModel> self, CommentPtr c, bool pinned)
{
  std::optional<ApiError> failure;
  bool done = false;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      co_await scope->read(commentsApiProvider).pin(self->roomId_, c->id, pinned, self.data());
      done = true;
    } catch (const ApiError& e) {
      failure = e;
    }
  }
  if (!self)
    co_return;
  if (done) {
    c->setFlag(u"pinned"_s, pinned);
    if (self->items_.contains(c))
      placePinnedComment(self->items_, c, pinned);
    self->rebuild();
    co_return;
  }
  if (!failure || failure->isCancelled() || !failure->isHttpError() || !self->scope_)
    co_return;
  const S& s = self->scope_.get()->read(languageProvider).s();
  if (failure->status() == 403 && pinned)
    self->toast(s.t(
        u"You can pin only two comments. Unpin another one first."_s,
        u"فقط دو نظر را می‌توانید سنجاق کنید. اول سنجاق یکی دیگر را بردارید."_s));
  else
    self->somethingWrong();
}

// ---- the menu and removal ----

void CommentsModel::menu(qint64 id)
{
  const CommentPtr c = find(id);
  if (!c)
    return;
  menuFlow(QPointer(this), c);
}

QCoro::Task<> CommentsModel::menuFlow(QPointer<CommentsModel> self, CommentPtr c)
{
  QSharedPointer<Post> post;
  bool quiet = false;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      post = co_await scope->read(exploreApiProvider)
                 .one(c->map.value(u"room_id"_s).toLongLong(), c->map.value(u"seq"_s).toLongLong(),
                      self.data());
    } catch (const ApiError& e) {
      quiet = e.isCancelled();
      if (!quiet)
        logFailure(u"comments: a comment's post did not load: ", e.message());
    }
  }
  if (!self)
    co_return;
  Scope* scope = self->scope_.get();
  if (!post || !scope) {
    if (!quiet)
      self->somethingWrong();
    co_return;
  }
  const S& s = scope->read(languageProvider).s();
  QList<ActionOption> extra;
  if (self->canPin_ && c->parentId() == 0) {
    const bool pinned = c->flag(u"pinned"_s);
    ActionOption entry;
    entry.label = pinned ? s.t(u"Unpin comment"_s, u"برداشتن سنجاق نظر"_s)
                         : s.t(u"Pin to the top of the comments"_s, u"سنجاق کردن به بالای نظرها"_s);
    entry.icon = u"push_pin"_s;
    entry.id = u"comment-pin"_s;
    entry.onTap = [self, c, pinned] {
      if (self)
        self->pin(c->id, !pinned);
    };
    extra.append(entry);
  }
  const PostChanged changed = [self, c, post] {
    if (!self)
      return;
    c->setFlag(u"_reported"_s, post->reported());
    self->rebuild();
  };
  const PostGoneCallback goneTo = [self, c](PostGone reason) {
    if (self)
      self->removeComment(c, reason == PostGone::Hidden);
  };
  co_await showPostMenu(*scope, QPointer<QObject>(self.data()), post, changed, goneTo, extra, true);
}

void CommentsModel::gone(qint64 id, const QString& reason)
{
  if (const CommentPtr c = find(id))
    removeComment(c, reason == u"hidden"_s);
}

void CommentsModel::removeComment(const CommentPtr& c, bool hidden)
{
  if (!hidden && c->answers() > 0) {
    c->setFlag(u"deleted"_s, true);
    count_ -= 1;
  } else {
    count_ -= hidden ? c->size() : 1;
    if (items_.removeAll(c) == 0 && (!heldItems_ || heldItems_->removeAll(c) == 0)) {
      const qint64 p = c->parentId();
      if (const CommentPtr parent = find(p)) {
        parent->replies.removeAll(c);
        parent->setAnswers((parent->hasAnswersField() ? parent->answersField() : 1) - 1);
      }
    }
  }
  count_ = std::max<qint64>({count_, 0, qint64(items_.size())});
  if (replyTo_ == c)
    replyTo_.reset();
  rebuild();
  emit stateChanged();
  emit countReported(count_);
}

// ---- held replies ----

void CommentsModel::showHeld()
{
  if (!scope_)
    return;
  heldFlow(QPointer(this));
}

QCoro::Task<> CommentsModel::heldFlow(QPointer<CommentsModel> self)
{
  std::optional<QJsonObject> reply;
  bool quiet = false;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      reply =
          co_await scope->read(commentsApiProvider).held(self->roomId_, self->seq_, self.data());
    } catch (const ApiError& e) {
      quiet = e.isCancelled();
    }
  }
  if (!self)
    co_return;
  if (!reply) {
    if (!quiet)
      self->somethingWrong();
    co_return;
  }
  self->heldItems_ = readComments(reply->value("items"_L1), u"held replies");
  self->rebuild();
  emit self->stateChanged();
}

void CommentsModel::foldHeld()
{
  if (!heldItems_)
    return;
  heldItems_.reset();
  rebuild();
  emit stateChanged();
}

// ---- places ----

void CommentsModel::openPage(qint64 id)
{
  const CommentPtr c = find(id);
  Scope* scope = scope_.get();
  if (!c || !scope)
    return;
  scope->read(routerProvider)
      .go(scope->read(routeFactsProvider)
              .postPath(c->map.value(u"room_id"_s).toLongLong(),
                        c->map.value(u"seq"_s).toLongLong()));
}

void CommentsModel::profile(qint64 id)
{
  const CommentPtr c = find(id);
  Scope* scope = scope_.get();
  const qint64 user = c ? c->map.value(u"user_id"_s).toLongLong() : 0;
  if (scope && user > 0)
    openPersonProfile(*scope, user);
}

void CommentsModel::mention(const QString& name)
{
  mentionFlow(QPointer(this), name);
}

QCoro::Task<> CommentsModel::mentionFlow(QPointer<CommentsModel> self, QString name)
{
  std::optional<QJsonObject> found;
  if (Scope* scope = commentsScope(self, self->scope_)) {
    try {
      found = co_await scope->read(linksApiProvider).resolveName(name, self.data());
    } catch (const ApiError&) {
    }
  }
  if (!self || !found || !self->scope_)
    co_return;
  if (found->value("type"_L1) != QJsonValue(u"user"_s) || !found->value("user"_L1).isObject())
    co_return;
  const std::optional<qint64> id =
      json::exactInteger(found->value("user"_L1).toObject().value("id"_L1));
  if (id && *id > 0)
    openPersonProfile(*self->scope_.get(), *id);
}

void CommentsModel::show(qint64 id)
{
  if (const CommentPtr c = find(id)) {
    c->setFlag(u"_shown"_s, true);
    rebuild();
  }
}

} // namespace quorel
