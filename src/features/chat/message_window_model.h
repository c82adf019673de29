#pragma once

// MessageWindowModel: the rows of a chat's message list, newest first (row 0 at the bottom of a
// list drawn bottom to top), keyed by the message's arrival id.
//
// A new window of messages (setMessages) or a change of what the rows depend on (the room row,
// the selection, the highlight, ...) goes out as row removes, moves, inserts and data changes,
// never as a reset: a local message replaced by the server's copy keeps its row, a message that
// leaves from inside the window stays as a vanishing row until the view calls vanishDone().
//
// Roles, as the view reads them:
//   arrivalId     text    the row's identity (client message id, or "seq:" and the seq)
//   loader        bool    the loader row above the oldest message (no message fields)
//   seq           int     negative for a local copy not yet stored by the server
//   kind          text    "text", "system", "sticker", ...
//   body          text    the body as stored ("e2e1:..." still sealed in a secret chat)
//   meta, attachments, reactions, localFiles   text   the JSON columns, unread
//   authorId      int
//   authorName    text
//   createdAt     date    editedAt: date or undefined
//   state         int     0 stored, 1 waiting, 2 failed, 3 uploading
//   clientMsgId   text
//   parentSeq     int     0 when it answers nothing
//   parentShown   bool    the message it answers is in the window (see messageAt)
//   mine          bool    written by the signed-in user
//   read          bool    counts as read by the other side
//   firstInGroup  bool    opens a run of one author's messages
//   newDay        bool    the first message of its day; dayLabel then holds the date, else ""
//   dayLabel      text
//   unreadMark    bool    the first unread message: the unread divider above it
//   arriving      bool    slides in (true for 600 ms after it first showed near the bottom)
//   vanishing     bool    gone from the window: drawn inert, then vanishDone(seq)
//   highlighted   bool    the message jumped to (2 s)
//   selected      bool    among the selected seqs
//   selecting     bool    the page is selecting messages

#include "base/keyed_list_model.h"
#include "features/chat/message_rows.h"
#include "l10n/app_calendar.h"

#include <QTimer>
#include <QVariantMap>

namespace quorel {

class MessageWindowModel : public quorel::KeyedListModel
{
  Q_OBJECT
  Q_PROPERTY(int messageCount READ messageCount NOTIFY rowsChanged)

public:
  enum Role
  {
    ArrivalIdRole = Qt::UserRole + 1,
    LoaderRole,
    SeqRole,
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
    ParentShownRole,
    MineRole,
    ReadRole,
    FirstInGroupRole,
    NewDayRole,
    DayLabelRole,
    UnreadMarkRole,
    ArrivingRole,
    VanishingRole,
    HighlightedRole,
    SelectedRole,
    SelectingRole,
  };

  static constexpr int kArrivalMs = 600;

  explicit MessageWindowModel(QObject* parent = nullptr);

  /// Messages shown before the query answers (the room's last list), newest first.
  void setMessages(QList<db::Message> messages);
  /// A window the query delivered, newest first, as the query lists them: the model is loaded.
  void deliver(QList<db::Message> messages);
  const QList<db::Message>& messages() const { return shown_; }
  /// The query has delivered: from now on new rows near the bottom arrive.
  void setLoaded(bool loaded);
  bool loaded() const { return view_.loaded; }
  void setNearBottom(bool nearBottom) { view_.nearBottom = nearBottom; }
  void setHasMore(bool hasMore);
  void setContext(chat::RowContext context);
  const chat::RowContext& context() const { return context_; }
  void setCalendar(const AppCalendar& calendar);

  /// Rows of messages, the loader not counted.
  int messageCount() const;
  const chat::MessageRow& row(int index) const { return rows_.at(index); }
  /// The row of a seq, or -1 when it is not listed.
  Q_INVOKABLE int rowOfSeq(qint64 seq) const;
  /// The window's message with `seq` as a map of its fields (a reply's parent); an empty map when
  /// it is not in the window.
  Q_INVOKABLE QVariantMap messageAt(qint64 seq) const;
  /// The removal of a vanishing row has played: the row goes.
  Q_INVOKABLE void vanishDone(qint64 seq);

signals:
  void rowsChanged();

private:
  void rebuild();
  QVariant dayLabel(const chat::MessageRow& row) const;

  KeyedRows<chat::MessageRow, QString> rows_;
  chat::MessageRowState state_;
  chat::RowContext context_;
  chat::RowView view_;
  QList<db::Message> shown_;
  AppCalendar calendar_;
};

} // namespace quorel
