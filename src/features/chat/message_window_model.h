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
//   deleted, starred   bool;  pinnedAt  date or undefined;  comments  int
//   bubble        BubbleData  what the bubble draws (bubble_data.h), derived once per version of
//                 the row, its author's user row, the answered message and the style
//
// The bubbles' width limit follows windowWidth (widthLimit; unlimited in the compact style).

#include "base/keyed_list_model.h"
#include "features/chat/bubble_data.h"
#include "features/chat/message_rows.h"
#include "l10n/app_calendar.h"

#include <QTimer>

#include <QVariantMap>
#include <array>

namespace quorel {

class MessageWindowModel : public quorel::KeyedListModel
{
  Q_OBJECT
  Q_PROPERTY(int messageCount READ messageCount NOTIFY rowsChanged)
  Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY widthLimitChanged)
  Q_PROPERTY(double widthLimit READ widthLimit NOTIFY widthLimitChanged)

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
    BubbleRole,
    DeletedRole,
    StarredRole,
    PinnedAtRole,
    CommentsRole,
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
  /// The compact message style and the reading direction: every bubble is derived again.
  void setBubbleStyle(bool compact, bool rightToLeft);
  /// The author's cached user row (none while it is not cached): the rows by that author are
  /// derived again.
  void setAuthor(qint64 userId, std::optional<db::User> user);
  double windowWidth() const { return windowWidth_; }
  void setWindowWidth(double width);
  /// The largest width of a framed bubble; infinite in the compact style.
  double widthLimit() const;
  /// The bubble of a row (what the bubble role holds).
  const chat::BubbleData& bubble(int index) const;
  /// How many bubbles have been derived so far.
  int bubbleDerivations() const { return derivations_; }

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
  void widthLimitChanged();

private:
  void rebuild();
  /// Puts a window's new messages in front of the rows held and lets its oldest go.
  bool apply(chat::HeadChange change);
  void playArrivals(int countBefore);
  QVariant dayLabel(const chat::MessageRow& row) const;
  /// Every bubble is derived again at its next read.
  void restyleBubbles();

  /// A derived bubble and what it was derived from.
  struct CachedBubble
  {
    db::Message message;
    bool mine = false;
    bool firstInGroup = false;
    std::optional<db::Message> parent;
    chat::BubbleData data;
  };
  const chat::BubbleData& bubbleOf(const chat::MessageRow& row) const;
  const db::Message* shownMessage(qint64 seq) const;

  KeyedRows<chat::MessageRow, QString> rows_;
  chat::MessageRowState state_;
  chat::RowContext context_;
  chat::RowView view_;
  QList<db::Message> shown_;
  AppCalendar calendar_;
  bool compact_ = false;
  bool rightToLeft_ = false;
  double windowWidth_ = 0;
  QHash<qint64, db::User> authors_;
  using CachedBubbles = std::array<std::optional<CachedBubble>, 2>;
  mutable QHash<QString, CachedBubbles> bubbles_;
  mutable int derivations_ = 0;
};

} // namespace quorel
