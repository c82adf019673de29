#pragma once

// The comments of a post (a message named by its room and seq): the tree loaded page by page,
// flattened into display rows, with what a user does there: write a comment or a reply, load a
// comment's further replies, like and pin comments, open a comment's menu, follow a long thread
// to the comment's own page and show the replies held after reports. The sheet over a post and
// the panel under a post on its page both draw it.
//
//   CommentsModel { id: comments; roomId: root.roomId; seq: root.seq; count: root.count
//                   panel: false; hasHeader: true; windowWidth: Nav.windowWidth
//                   onCountReported: n => root.countChanged(n) }
//   ListView { model: comments; onContentYChanged: comments.scrolled(contentY,
//              contentHeight - height) }
//
// Rows, keyed by comment id and row kind (held replies apart), changed by inserts, removes,
// moves and data changes, never a reset. Roles:
//   key       text   "<id>/<kind>", "h<id>/<kind>" in the held section
//   commentId int    the comment the row is about
//   what      text   "comment", "open" (show folded replies), "close" (fold them again, the
//                    sheet's top-level comments only), "more" (load the rest), "further"
//                    ("Continue this thread": the comment's own page)
//   depth     int    the number of ancestors
//   above     list   the ancestors' ids, from the top-level comment down to the parent
//   opens     bool   the comment's replies are shown right under it (its thread line)
//   count     int    "open": the replies it has; "more": those not loaded yet; else 0
//   loading   bool   the comment's further replies are being fetched (its "more" link waits)
//   held      bool   the row belongs to the held replies
//   comment   map    the comment as the server sent it, without `replies`, with the local keys
//                    `_new` (sent here), `_shown` (a folded comment shown) and `_reported`
//
// Every request's answer is applied only while the model exists; one landing after it went is
// dropped with its toast. Guards: one page at a time, one send at a time, one replies request
// per comment; likes, pins and menus go as often as they are asked for.

#include "base/keyed_list_model.h"
#include "base/scope_link.h"
#include "features/feed/comment_tree.h"

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

struct CommentDisplayRow
{
  /// The comment's id and the row's kind; the held section counts its kinds from 8.
  QPair<qint64, int> key;
  CommentWhat what = CommentWhat::Comment;
  bool held = false;
  int depth = 0;
  QVariantList above;
  bool opens = false;
  qint64 count = 0;
  bool loading = false;
  QVariantMap comment;

  bool operator==(const CommentDisplayRow&) const = default;
};

class CommentsModel : public quorel::KeyedListModel, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)
  // Ids and counts reach QML as numbers (double holds every id the server hands out).
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY inputsChanged)
  Q_PROPERTY(double seq READ seqValue WRITE setSeqValue NOTIFY inputsChanged)
  /// The comment count: the caller's to begin with, then kept here (the title shows it).
  Q_PROPERTY(double count READ countValue WRITE setCountValue NOTIFY stateChanged)
  /// Focus the text field once the first page is in, when writing is allowed.
  Q_PROPERTY(bool write MEMBER write_ NOTIFY inputsChanged)
  /// The panel under a post on its page (every thread open) rather than the sheet.
  Q_PROPERTY(bool panel READ panel WRITE setPanel NOTIFY inputsChanged)
  /// Something is drawn above the comments in the same list (then a sent comment does not
  /// jump the list to the top).
  Q_PROPERTY(bool hasHeader MEMBER hasHeader_ NOTIFY inputsChanged)
  /// The window's width: replies nest 3 levels deep, 4 from 500 px.
  Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY inputsChanged)
  Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY stateChanged)
  /// Older top-level comments may exist.
  Q_PROPERTY(bool more READ more NOTIFY stateChanged)
  /// The first page has not arrived (or failed) yet.
  Q_PROPERTY(bool first READ first NOTIFY stateChanged)
  /// Writing is allowed (from the last page): the composer shows.
  Q_PROPERTY(bool enabled READ enabled NOTIFY stateChanged)
  Q_PROPERTY(bool canPin READ canPin NOTIFY stateChanged)
  /// Held replies awaiting review, from the first page.
  Q_PROPERTY(int held READ held NOTIFY stateChanged)
  Q_PROPERTY(bool heldShown READ heldShown NOTIFY stateChanged)
  /// The comment being answered (its map), empty when none.
  Q_PROPERTY(QVariantMap replyTo READ replyTo NOTIFY stateChanged)
  /// The composer's text.
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    CommentIdRole,
    WhatRole,
    DepthRole,
    AboveRole,
    OpensRole,
    CountRole,
    LoadingRole,
    HeldRole,
    CommentRole,
  };

  /// Pixels from the end of the list within which the next page is asked for.
  static constexpr double kPageAheadPx = 300;

  explicit CommentsModel(QObject* parent = nullptr);
  ~CommentsModel() override;

  /// Binds the model to its window and asks for the first page (C++ owners and tests; in QML
  /// the model finds its window itself).
  void attach(Scope& scope);
  void classBegin() override {}
  void componentComplete() override;

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  qint64 seq() const { return seq_; }
  void setSeq(qint64 seq);
  qint64 count() const { return count_; }
  void setCount(qint64 count);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double roomId) { setRoomId(qint64(roomId)); }
  double seqValue() const { return double(seq_); }
  void setSeqValue(double seq) { setSeq(qint64(seq)); }
  double countValue() const { return double(count_); }
  void setCountValue(double count) { setCount(qint64(count)); }
  bool panel() const { return folds_.panel; }
  void setPanel(bool panel);
  void setWrite(bool write) { write_ = write; }
  void setHasHeader(bool hasHeader) { hasHeader_ = hasHeader; }
  double windowWidth() const { return windowWidth_; }
  void setWindowWidth(double width);
  bool loading() const { return loading_; }
  bool sending() const { return sending_; }
  bool more() const { return more_; }
  bool first() const { return first_; }
  bool enabled() const { return enabled_; }
  bool canPin() const { return canPin_; }
  int held() const { return held_; }
  bool heldShown() const { return heldItems_.has_value(); }
  QVariantMap replyTo() const;
  QString text() const { return text_; }
  void setText(const QString& text);

  /// The top-level comments in display order: pinned first, then newest first.
  const QList<CommentPtr>& items() const { return items_; }
  /// The held replies, none until asked for.
  const std::optional<QList<CommentPtr>>& heldItems() const { return heldItems_; }
  const QList<CommentDisplayRow>& rows() const { return rows_.rows(); }
  /// The comment with `id` in the loaded trees (the held replies after the others).
  CommentPtr find(qint64 id) const;
  /// The comment being answered, or null.
  CommentPtr replyTarget() const { return replyTo_; }
  bool loadingReplies(qint64 id) const { return loadingReplies_.contains(id); }

  /// The next page, unless one is on its way or none is left.
  Q_INVOKABLE void page();
  /// The list scrolled: within 300 px of its end the next page is asked for.
  Q_INVOKABLE void scrolled(double offset, double maxOffset);
  /// Sends the text as a comment, or as a reply to the comment answered.
  Q_INVOKABLE void send();
  /// Answers the comment `id` (the text field takes the focus).
  Q_INVOKABLE void answer(qint64 id);
  /// No comment answered any more, and the text cleared.
  Q_INVOKABLE void cancelAnswer();
  /// Shows (fetching them when none is loaded) or folds the replies of comment `id`.
  Q_INVOKABLE void setOpen(qint64 id, bool open);
  /// The next replies of comment `id`.
  Q_INVOKABLE void moreUnder(qint64 id);
  /// Turns the like of comment `id` at once, then asks the server; a refusal puts it back.
  Q_INVOKABLE void like(qint64 id);
  /// Pins comment `id` to the top of the comments, or unpins it, once the server agreed.
  Q_INVOKABLE void pin(qint64 id, bool pinned);
  /// The comment's menu: the post menu of the comment's message, the pin entries first.
  Q_INVOKABLE void menu(qint64 id);
  /// Comment `id` left: "deleted" or "hidden" (the menu's gone callback).
  Q_INVOKABLE void gone(qint64 id, const QString& reason);
  /// Fetches the held replies.
  Q_INVOKABLE void showHeld();
  /// Folds the held replies away.
  Q_INVOKABLE void foldHeld();
  /// The comment's own post page.
  Q_INVOKABLE void openPage(qint64 id);
  /// The author's profile.
  Q_INVOKABLE void profile(qint64 id);
  /// A tapped mention: the person's profile when the name is a person.
  Q_INVOKABLE void mention(const QString& name);
  /// Marks comment `id` shown after the user chose "Show" on it while it was folded.
  Q_INVOKABLE void show(qint64 id);

  /// How old the comment is, as its tile shows it ("" when its date does not read).
  Q_INVOKABLE QString age(const QVariantMap& comment) const;
  /// The author's picture as an absolute address ("" for none, or without a repository).
  Q_INVOKABLE QString avatarUrl(const QVariantMap& comment) const;
  /// Whether a key press in the text field sends the comment, under the user's send key.
  Q_INVOKABLE bool keySends(int key, int modifiers, bool autoRepeat) const;

signals:
  void inputsChanged();
  void stateChanged();
  void textChanged();
  /// The count after every send and every removal.
  void countReported(double count);
  /// The text field takes the focus.
  void focusRequested();
  /// The list jumps to its top (a comment sent, no header above).
  void jumpToTop();

private:
  void rebuild();
  void toast(const QString& text) const;
  void somethingWrong() const;
  /// Removal of `c` for `hidden` (its whole thread) or a deletion.
  void removeComment(const CommentPtr& c, bool hidden);
  /// Raises the count to the number of top-level comments loaded.
  void keepCountUp();

  static QCoro::Task<> pageFlow(QPointer<CommentsModel> self);
  static QCoro::Task<> sendFlow(QPointer<CommentsModel> self, QString body);
  static QCoro::Task<> moreFlow(QPointer<CommentsModel> self, CommentPtr c);
  static QCoro::Task<> likeFlow(QPointer<CommentsModel> self, CommentPtr c);
  static QCoro::Task<> pinFlow(QPointer<CommentsModel> self, CommentPtr c, bool pinned);
  static QCoro::Task<> menuFlow(QPointer<CommentsModel> self, CommentPtr c);
  static QCoro::Task<> heldFlow(QPointer<CommentsModel> self);
  static QCoro::Task<> mentionFlow(QPointer<CommentsModel> self, QString name);

  ScopeLink scope_;
  KeyedRows<CommentDisplayRow, QPair<qint64, int>> rows_;
  qint64 roomId_ = 0;
  qint64 seq_ = 0;
  bool write_ = false;
  bool hasHeader_ = false;
  double windowWidth_ = 0;
  CommentFolds folds_;

  QList<CommentPtr> items_;
  std::optional<QList<CommentPtr>> heldItems_;
  qint64 count_ = 0;
  bool loading_ = false;
  bool more_ = true;
  bool first_ = true;
  bool enabled_ = false;
  bool canPin_ = false;
  int held_ = 0;
  bool sending_ = false;
  CommentPtr replyTo_;
  QSet<qint64> loadingReplies_;
  QString text_;
  /// What the next page asks for: the smallest id the pages brought unpinned.
  std::optional<qint64> before_;
  bool started_ = false;
};

} // namespace quorel
