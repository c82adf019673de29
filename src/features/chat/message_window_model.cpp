#include "features/chat/message_window_model.h"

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
           {R::SelectingRole, "selecting", [](const MessageRow& r) { return r.selecting; }}})
{}

void MessageWindowModel::setMessages(QList<db::Message> messages)
{
  shown_ = std::move(messages);
  rebuild();
}

void MessageWindowModel::deliver(QList<db::Message> messages)
{
  view_.loaded = true;
  shown_ = std::move(messages);
  rebuild();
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
    if (m.seq != seq || m.deleted)
      continue;
    return {{u"seq"_s, m.seq},
            {u"kind"_s, m.kind},
            {u"body"_s, m.body},
            {u"meta"_s, m.meta},
            {u"attachments"_s, m.attachments},
            {u"authorId"_s, m.authorId},
            {u"authorName"_s, m.authorName},
            {u"createdAt"_s, m.createdAt}};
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
  // Each arrival plays for a while; a row built after that shows the message in place.
  for (const chat::ArrivalKey& key : state_.newArrivals()) {
    QTimer::singleShot(kArrivalMs, this, [this, key] {
      if (state_.arrivalDone(key))
        rebuild();
    });
  }
  if (messageCount() != before)
    emit rowsChanged();
}

QVariant MessageWindowModel::dayLabel(const MessageRow& row) const
{
  if (!row.newDay || !row.message.createdAt.isValid())
    return QString();
  return calendar_.date(row.message.createdAt);
}

} // namespace quorel
