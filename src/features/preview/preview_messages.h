#pragma once

// PreviewMessagesModel: the latest messages of a public room the account has not joined, as
// the preview draws them with the conversation view's bubble: newest first (row 0 at the bottom
// of a list drawn bottom to top), keyed by seq, each drawn as another person's message.
//
//   PreviewMessagesModel model;
//   model.setMessages(messages, u"group"_s, s.isFa());   // newest first, never stored
//
// Roles, named as the message window's for the bubble:
//   seq, kind, body, meta, attachments, reactions, localFiles, authorId, authorName, createdAt,
//   editedAt (date or undefined), state, clientMsgId, parentSeq (0 for none), deleted, starred,
//   pinnedAt (date or undefined), comments, mine (always false),
//   firstInGroup   bool   opens a run (preview::runStarts)
//   parentMessage  map    the answered message when it is among these, else {} (and then
//                         parentSeq is 0: the bubble draws no reply)
//   bubble         BubbleData  what the bubble draws

#include "base/keyed_list_model.h"
#include "features/chat/bubble_data.h"
#include "store/records.h"

#include <QVariantMap>

namespace quorel {

namespace preview {

/// One message of the preview.
struct PreviewRow
{
  db::Message message;
  bool firstInGroup = false;
  /// The answered message, when it is among the loaded ones.
  std::optional<db::Message> parent = {};
  chat::BubbleData bubble = {};

  bool operator==(const PreviewRow& o) const
  {
    return message == o.message && firstInGroup == o.firstInGroup && parent == o.parent &&
           bubble == o.bubble;
  }
};

/// The rows of `messages` (newest first) in a room of `roomType`.
QList<PreviewRow> previewRows(const QList<db::Message>& messages, const QString& roomType,
                              bool rightToLeft);

} // namespace preview

class PreviewMessagesModel : public quorel::KeyedListModel
{
  Q_OBJECT

public:
  enum Role
  {
    SeqRole = Qt::UserRole + 1,
    KindRole,
    BodyRole,
    MetaRole,
    AttachmentsRole,
    ReactionsRole,
    LocalFilesRole,
    AuthorIdRole,
    AuthorNameRole,
    CreatedAtRole,
    EditedAtRole,
    StateRole,
    ClientMsgIdRole,
    ParentSeqRole,
    DeletedRole,
    StarredRole,
    PinnedAtRole,
    CommentsRole,
    MineRole,
    FirstInGroupRole,
    ParentMessageRole,
    BubbleRole,
  };

  explicit PreviewMessagesModel(QObject* parent = nullptr);

  void setMessages(const QList<db::Message>& messages, const QString& roomType, bool rightToLeft);
  const preview::PreviewRow& row(int index) const { return rows_.at(index); }

private:
  KeyedRows<preview::PreviewRow, qint64> rows_;
};

} // namespace quorel
