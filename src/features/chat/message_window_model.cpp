#include "features/chat/message_window_model.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

using chat::MessageRow;
using R = MessageWindowModel;

QVariant optionalTime(const std::optional<QDateTime>& t)
{
  return t ? QVariant(*t) : QVariant();
}

} // namespace

MessageWindowModel::MessageWindowModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, &MessageRow::arrivalId,
          {{R::ArrivalIdRole, "arrivalId", [](const MessageRow& r) { return r.arrivalId; }},
           {R::LoaderRole, "loader", [](const MessageRow& r) { return r.loader; }},
           {R::SeqRole, "seq", [](const MessageRow& r) { return r.message.seq; }},
           {R::KindRole, "kind", [](const MessageRow& r) { return r.message.kind; }},
           {R::BodyRole, "body", [](const MessageRow& r) { return r.message.body; }},
           {R::MetaRole, "meta", [](const MessageRow& r) { return r.message.meta; }},
           {R::AttachmentsRole, "attachments",
            [](const MessageRow& r) { return r.message.attachments; }},
           {R::ReactionsRole, "reactions", [](const MessageRow& r) { return r.message.reactions; }},
           {R::LocalFilesRole, "localFiles",
            [](const MessageRow& r) { return r.message.localFiles; }},
           {R::AuthorIdRole, "authorId", [](const MessageRow& r) { return r.message.authorId; }},
           {R::AuthorNameRole, "authorName",
            [](const MessageRow& r) { return r.message.authorName; }},
           {R::CreatedAtRole, "createdAt", [](const MessageRow& r) { return r.message.createdAt; }},
           {R::EditedAtRole, "editedAt",
            [](const MessageRow& r) { return optionalTime(r.message.editedAt); }},
           {R::StateRole, "state", [](const MessageRow& r) { return r.message.state; }},
           {R::ClientMsgIdRole, "clientMsgId",
            [](const MessageRow& r) { return r.message.clientMsgId; }},
           {R::ParentSeqRole, "parentSeq",
            [](const MessageRow& r) { return r.message.parentSeq.value_or(0); }},
           {R::ParentShownRole, "parentShown", [](const MessageRow& r) { return r.parentShown; }},
           {R::MineRole, "mine", [](const MessageRow& r) { return r.mine; }},
           {R::ReadRole, "read", [](const MessageRow& r) { return r.read; }},
           {R::FirstInGroupRole, "firstInGroup",
            [](const MessageRow& r) { return r.firstInGroup; }},
           {R::NewDayRole, "newDay", [](const MessageRow& r) { return r.newDay; }},
           {R::DayLabelRole, "dayLabel", [this](const MessageRow& r) { return dayLabel(r); }},
           {R::UnreadMarkRole, "unreadMark", [](const MessageRow& r) { return r.unreadMark; }},
           {R::ArrivingRole, "arriving", [](const MessageRow& r) { return r.arriving; }},
           {R::VanishingRole, "vanishing", [](const MessageRow& r) { return r.vanishing; }},
           {R::HighlightedRole, "highlighted", [](const MessageRow& r) { return r.highlighted; }},
           {R::SelectedRole, "selected", [](const MessageRow& r) { return r.selected; }},
           {R::SelectingRole, "selecting", [](const MessageRow& r) { return r.selecting; }},
           {R::BubbleRole, "bubble",
            [this](const MessageRow& r) { return QVariant::fromValue(bubbleOf(r)); }},
           {R::DeletedRole, "deleted", [](const MessageRow& r) { return r.message.deleted; }},
           {R::StarredRole, "starred", [](const MessageRow& r) { return r.message.starred; }},
           {R::PinnedAtRole, "pinnedAt",
            [](const MessageRow& r) { return optionalTime(r.message.pinnedAt); }},
           {R::CommentsRole, "comments", [](const MessageRow& r) { return r.message.comments; }}})
{}

void MessageWindowModel::setMessages(QList<db::Message> messages)
{
  shown_ = std::move(messages);
  rebuild();
}

void MessageWindowModel::deliver(QList<db::Message> messages)
{
  // A new message usually only adds rows at the newest end (and lets the oldest go): those rows
  // are derived alone. Any other change derives every row and lets the keyed rows diff them.
  if (view_.loaded) {
    std::optional<chat::HeadChange> change =
        state_.headChange(messages, rows_.rows(), context_, view_);
    if (change) {
      shown_ = std::move(messages);
      if (!apply(std::move(*change)))
        rebuild();
      return;
    }
  }
  view_.loaded = true;
  shown_ = std::move(messages);
  rebuild();
}

bool MessageWindowModel::apply(chat::HeadChange change)
{
  // The oldest rows go, the rows held change in place (their places are before the ones that
  // went), and the new ones come in first.
  const int before = messageCount();
  rows_.removeRows(before - change.dropRows, change.dropRows);
  for (auto& [row, values] : change.patched)
    if (!rows_.replaceRow(row, std::move(values)))
      return false;
  if (!rows_.insertRows(0, std::move(change.head)))
    return false;
  playArrivals(before);
  return true;
}

void MessageWindowModel::setLoaded(bool loaded)
{
  if (view_.loaded == loaded)
    return;
  view_.loaded = loaded;
  rebuild();
}

void MessageWindowModel::setHasMore(bool hasMore)
{
  if (view_.hasMore == hasMore)
    return;
  view_.hasMore = hasMore;
  rebuild();
}

void MessageWindowModel::setContext(chat::RowContext context)
{
  context_ = std::move(context);
  rebuild();
}

void MessageWindowModel::setCalendar(const AppCalendar& calendar)
{
  if (calendar == calendar_)
    return;
  calendar_ = calendar;
  if (rows_.size() > 0)
    emit dataChanged(index(0), index(int(rows_.size()) - 1), {DayLabelRole});
}

void MessageWindowModel::setBubbleStyle(bool compact, bool rightToLeft)
{
  if (compact == compact_ && rightToLeft == rightToLeft_)
    return;
  const bool limitChanges = compact != compact_;
  compact_ = compact;
  rightToLeft_ = rightToLeft;
  restyleBubbles();
  if (limitChanges)
    emit widthLimitChanged();
}

void MessageWindowModel::setAuthor(qint64 userId, std::optional<db::User> user)
{
  const auto it = authors_.constFind(userId);
  const bool had = it != authors_.cend();
  if (!user && !had)
    return;
  if (user && had && *it == *user)
    return;
  if (user)
    authors_.insert(userId, std::move(*user));
  else
    authors_.remove(userId);
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    const MessageRow& r = rows_.at(i);
    if (r.loader || r.message.authorId != userId)
      continue;
    bubbles_.remove(r.arrivalId);
    emit dataChanged(index(int(i)), index(int(i)), {BubbleRole});
  }
}

void MessageWindowModel::setWindowWidth(double width)
{
  if (qFuzzyCompare(width, windowWidth_))
    return;
  windowWidth_ = width;
  emit widthLimitChanged();
}

double MessageWindowModel::widthLimit() const
{
  return compact_ ? std::numeric_limits<double>::infinity() : chat::bubbleWidthLimit(windowWidth_);
}

const chat::BubbleData& MessageWindowModel::bubble(int index) const
{
  return bubbleOf(rows_.at(index));
}

void MessageWindowModel::restyleBubbles()
{
  bubbles_.clear();
  if (rows_.size() > 0)
    emit dataChanged(index(0), index(int(rows_.size()) - 1), {BubbleRole});
}

const db::Message* MessageWindowModel::shownMessage(qint64 seq) const
{
  for (const db::Message& m : shown_)
    if (m.seq == seq)
      return &m;
  return nullptr;
}

const chat::BubbleData& MessageWindowModel::bubbleOf(const MessageRow& row) const
{
  // A row's bubble is derived again only when the row's message, its place in a run or the
  // message it answers changed since (the author and the style clear the cache themselves).
  // Each row keeps its last two bubbles: the keyed rows read a row's old and new values when
  // they compare them.
  const db::Message* parent =
      row.parentShown && row.message.parentSeq ? shownMessage(*row.message.parentSeq) : nullptr;
  const auto sameParent = [parent](const std::optional<db::Message>& p) {
    return parent ? p && db::sameMessage(*p, *parent) : !p;
  };
  CachedBubbles& kept = bubbles_[row.arrivalId];
  for (const std::optional<CachedBubble>& c : kept) {
    if (c && db::sameMessage(c->message, row.message) && c->mine == row.mine &&
        c->firstInGroup == row.firstInGroup && sameParent(c->parent))
      return c->data;
  }

  const auto author = authors_.constFind(row.message.authorId);
  const chat::BubbleInputs in{
      .mine = row.mine,
      .firstInGroup = row.firstInGroup,
      .compact = compact_,
      .rightToLeft = rightToLeft_,
      .myId = context_.myId,
      .author = author != authors_.cend() ? std::optional(*author) : std::nullopt,
      .parent = parent,
  };
  chat::BubbleData data = chat::deriveBubble(row.message, in);
  data.version = ++derivations_;
  kept[1] = std::move(kept[0]);
  kept[0] = CachedBubble{.message = row.message,
                         .mine = row.mine,
                         .firstInGroup = row.firstInGroup,
                         .parent = parent ? std::optional(*parent) : std::nullopt,
                         .data = std::move(data)};
  return kept[0]->data;
}

int MessageWindowModel::messageCount() const
{
  const qsizetype n = rows_.size();
  return int(n > 0 && rows_.at(n - 1).loader ? n - 1 : n);
}

int MessageWindowModel::rowOfSeq(qint64 seq) const
{
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    const MessageRow& r = rows_.at(i);
    if (!r.loader && r.message.seq == seq)
      return int(i);
  }
  return -1;
}

QVariantMap MessageWindowModel::messageAt(qint64 seq) const
{
  for (const db::Message& m : shown_) {
    if (m.seq != seq)
      continue;
    // A deleted message says only that it was.
    if (m.deleted)
      return {{u"seq"_s, m.seq}, {u"deleted"_s, true}, {u"authorName"_s, m.authorName}};
    return {{u"seq"_s, m.seq},
            {u"kind"_s, m.kind},
            {u"body"_s, m.body},
            {u"meta"_s, m.meta},
            {u"attachments"_s, m.attachments},
            {u"authorId"_s, m.authorId},
            {u"authorName"_s, m.authorName},
            {u"createdAt"_s, m.createdAt},
            {u"deleted"_s, false}};
  }
  return {};
}

void MessageWindowModel::vanishDone(qint64 seq)
{
  if (state_.vanishDone(seq))
    rebuild();
}

void MessageWindowModel::rebuild()
{
  const int before = messageCount();
  rows_.setRows(state_.rows(shown_, context_, view_));
  playArrivals(before);
}

void MessageWindowModel::playArrivals(int countBefore)
{
  // Each arrival plays for a while; a row built after that shows the message in place.
  for (const chat::ArrivalKey& key : state_.newArrivals()) {
    QTimer::singleShot(kArrivalMs, this, [this, key] {
      if (state_.arrivalDone(key))
        rebuild();
    });
  }
  // Bubbles of rows that left are let go once they outnumber the rows held.
  if (bubbles_.size() > 2 * rows_.size() + 64) {
    QSet<QString> held;
    for (qsizetype i = 0; i < rows_.size(); ++i)
      held.insert(rows_.at(i).arrivalId);
    bubbles_.removeIf([&held](const auto& it) { return !held.contains(it.key()); });
  }
  if (messageCount() != countBefore)
    emit rowsChanged();
}

QVariant MessageWindowModel::dayLabel(const MessageRow& row) const
{
  if (!row.newDay || !row.message.createdAt.isValid())
    return QString();
  return calendar_.date(row.message.createdAt);
}

} // namespace quorel
