/*
 * Turns a newest-first list of messages into rows that hold what a bubble draws, and serves them
 * through a keyed list model. previewRows() first indexes the messages by seq and finds the run
 * starts, then builds each row in one pass: parent first, bubble last. setMessages() builds the
 * list anew and hands it to rows_, which is keyed by seq, so no seq may appear twice. The role
 * table reads finished rows and turns optional values into ones QML can hold.
 */
#include "features/preview/preview_messages.h"

#include "features/preview/preview_rules.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

using preview::PreviewRow;
using R = PreviewMessagesModel;

QVariant optionalTime(const std::optional<QDateTime>& t)
{
  // An invalid QVariant reaches QML as undefined, which a delegate can test; a std::optional would
  // mean nothing to it.
  return t ? QVariant(*t) : QVariant();
}

/// The answered message as the bubble's reply preview reads it.
QVariantMap parentMap(const std::optional<db::Message>& m)
{
  if (!m)
    return {};
  // A deleted message gives only its seq, its author's name and the flag, so none of its former
  // content reaches the reply preview.
  if (m->deleted)
    return {{u"seq"_s, m->seq}, {u"deleted"_s, true}, {u"authorName"_s, m->authorName}};
  return {{u"seq"_s, m->seq},
          {u"kind"_s, m->kind},
          {u"body"_s, m->body},
          {u"meta"_s, m->meta},
          {u"attachments"_s, m->attachments},
          {u"authorId"_s, m->authorId},
          {u"authorName"_s, m->authorName},
          {u"createdAt"_s, m->createdAt},
          {u"deleted"_s, false}};
}

} // namespace

namespace preview {

QList<PreviewRow> previewRows(const QList<db::Message>& messages, const QString& roomType,
                              bool rightToLeft)
{
  // The index is complete before the loop starts because an answered message is older and so
  // stands further down the list, where the pass has not been yet.
  QHash<qint64, qsizetype> bySeq;
  for (qsizetype i = 0; i < messages.size(); ++i)
    bySeq.insert(messages.at(i).seq, i);
  // Holds one entry per message given, not per row kept, so it must be read with i; after a
  // skipped repeat the row count lags behind.
  const QList<bool> first = runStarts(messages, roomType);
  QList<PreviewRow> rows;
  rows.reserve(messages.size());
  QSet<qint64> seen;
  for (qsizetype i = 0; i < messages.size(); ++i) {
    const db::Message& m = messages.at(i);
    // One row per seq: a repeated message is the server's fault and shows once.
    if (seen.contains(m.seq))
      continue;
    seen.insert(m.seq);
    PreviewRow row{.message = m, .firstInGroup = first.at(i)};
    // With 12, 11 and 10 loaded, 12 answering 10 gets a copy of 10 as its parent. If 11 answers 3,
    // its parentSeq is cleared and the role gives 0. Only the row's copy is changed, not the
    // caller's message.
    if (m.parentSeq && bySeq.contains(*m.parentSeq))
      row.parent = messages.at(bySeq.value(*m.parentSeq));
    else
      row.message.parentSeq.reset(); // its reply preview would have nothing to show
    const db::Message& shown = row.message;
    // Derived after the parent and parentSeq are settled, since both are handed over. The parent
    // pointer leads into row, which is moved away just below, so it holds for this call only. The
    // account is not in the room, hence mine is false.
    row.bubble = chat::deriveBubble(shown, {.mine = false,
                                            .firstInGroup = row.firstInGroup,
                                            .rightToLeft = rightToLeft,
                                            .parent = row.parent ? &*row.parent : nullptr});
    rows << std::move(row);
  }
  return rows;
}

} // namespace preview

// The first function gives a row's key, and each table entry ties a role to its QML name and its
// getter. A new role needs a value in the enum and an entry here. The getters capture nothing and
// read just the row, so whatever a delegate needs must be in PreviewRow before the rows are set.
PreviewMessagesModel::PreviewMessagesModel(QObject* parent)
    : KeyedListModel(parent)
    , rows_(
          this, [](const PreviewRow& r) { return r.message.seq; },
          {{R::SeqRole, "seq", [](const PreviewRow& r) { return r.message.seq; }},
           {R::KindRole, "kind", [](const PreviewRow& r) { return r.message.kind; }},
           {R::BodyRole, "body", [](const PreviewRow& r) { return r.message.body; }},
           {R::MetaRole, "meta", [](const PreviewRow& r) { return r.message.meta; }},
           {R::AttachmentsRole, "attachments",
            [](const PreviewRow& r) { return r.message.attachments; }},
           {R::ReactionsRole, "reactions", [](const PreviewRow& r) { return r.message.reactions; }},
           {R::LocalFilesRole, "localFiles",
            [](const PreviewRow& r) { return r.message.localFiles; }},
           {R::AuthorIdRole, "authorId", [](const PreviewRow& r) { return r.message.authorId; }},
           {R::AuthorNameRole, "authorName",
            [](const PreviewRow& r) { return r.message.authorName; }},
           {R::CreatedAtRole, "createdAt", [](const PreviewRow& r) { return r.message.createdAt; }},
           {R::EditedAtRole, "editedAt",
            [](const PreviewRow& r) { return optionalTime(r.message.editedAt); }},
           {R::StateRole, "state", [](const PreviewRow& r) { return r.message.state; }},
           {R::ClientMsgIdRole, "clientMsgId",
            [](const PreviewRow& r) { return r.message.clientMsgId; }},
           {R::ParentSeqRole, "parentSeq",
            [](const PreviewRow& r) { return r.message.parentSeq.value_or(0); }},
           {R::DeletedRole, "deleted", [](const PreviewRow& r) { return r.message.deleted; }},
           {R::StarredRole, "starred", [](const PreviewRow& r) { return r.message.starred; }},
           {R::PinnedAtRole, "pinnedAt",
            [](const PreviewRow& r) { return optionalTime(r.message.pinnedAt); }},
           {R::CommentsRole, "comments", [](const PreviewRow& r) { return r.message.comments; }},
           {R::MineRole, "mine", [](const PreviewRow&) { return false; }},
           {R::FirstInGroupRole, "firstInGroup",
            [](const PreviewRow& r) { return r.firstInGroup; }},
           {R::ParentMessageRole, "parentMessage",
            [](const PreviewRow& r) { return parentMap(r.parent); }},
           {R::BubbleRole, "bubble",
            [](const PreviewRow& r) { return QVariant::fromValue(r.bubble); }}})
{}

void PreviewMessagesModel::setMessages(const QList<db::Message>& messages, const QString& roomType,
                                       bool rightToLeft)
{
  // The order given is kept, and runStarts() takes the next entry for the older neighbour, so the
  // caller must sort newest first. The direction is worked into each bubble, so another direction
  // needs another call.
  rows_.setRows(preview::previewRows(messages, roomType, rightToLeft));
}

} // namespace quorel
