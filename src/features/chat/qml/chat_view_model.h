#pragma once

// The chat page of one room (`_ChatScreenState`): opening and closing the room, the member
// load, the room-derived facts of the page (title, what the bottom area holds, the list's
// insets from the measured header and bottom area), selection mode with its delete and
// forward orders, leaving, and files dropped onto the chat.
//
//   ChatViewModel { roomId: view.roomId; jump: view.jump }
//
// Opening runs once the window's scope is attached: the room row (refreshing the room list
// once when it is missing), the first unread seq, the repository's open room, then the
// members. A view that goes away before the repository was told stops there, so a closed
// chat never becomes the open room; closing tells the repository only when it was told.

#include "base/screen_model.h"
#include "features/chat/chat_page.h"
#include "store/records.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

Q_MOC_INCLUDE("features/chat/message_window.h")
Q_MOC_INCLUDE("features/chat/forward_source.h")
Q_MOC_INCLUDE("features/chat/message_actions.h")

namespace quorel {

class BubbleActions;
class MessageActions;
class ChatRepository;
class SecretAcceptance;
class MessageWindow;
class UserProfile;
template <typename T> class Watched;

class ChatViewModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY roomIdChanged)
  /// The sequence number to jump to; 0 for none.
  Q_PROPERTY(double jump READ jumpValue WRITE setJumpValue NOTIFY roomIdChanged)
  /// The rows of the message list (the message window); null until the view has started.
  Q_PROPERTY(QAbstractItemModel* messages READ messages NOTIFY roomChanged)
  /// The message window: its scroll reports, the scroll-to-bottom control, jumps and reveals.
  Q_PROPERTY(quorel::MessageWindow* window READ window NOTIFY roomChanged)
  /// The plain text of the list's current text selection ("" when nothing is selected).
  Q_PROPERTY(
      QString selectedText READ selectedText WRITE setSelectedText NOTIFY selectedTextChanged)

  // The room.
  Q_PROPERTY(bool hasRoom READ hasRoom NOTIFY roomChanged)
  Q_PROPERTY(QString title READ title NOTIFY roomChanged)
  Q_PROPERTY(QString type READ type NOTIFY roomChanged)
  Q_PROPERTY(QString role READ role NOTIFY roomChanged)
  Q_PROPERTY(bool isManager READ manager NOTIFY roomChanged)
  Q_PROPERTY(bool canPost READ postable NOTIFY roomChanged)
  Q_PROPERTY(double firstUnread READ firstUnreadValue NOTIFY roomChanged)
  /// The room's unread count (the scroll-to-bottom control's badge).
  Q_PROPERTY(int unread READ unread NOTIFY roomChanged)
  /// An opened room with nothing written yet ("Start the conversation").
  Q_PROPERTY(bool empty READ empty NOTIFY roomChanged)
  /// An opened direct chat with a bot with nothing written yet: the bot's introduction shows.
  Q_PROPERTY(bool botEmpty READ botEmpty NOTIFY roomChanged)
  /// The room has been opened with the repository.
  Q_PROPERTY(bool opened READ opened NOTIFY roomChanged)

  // The bottom area and the list's insets.
  /// "none", "blocked", "botStopped", "start", "secret", "composer", "selection", "mute",
  /// "adminsOnly".
  Q_PROPERTY(QString bottom READ bottom NOTIFY roomChanged)
  /// The secret-chat text shown in the bottom area ("" when none).
  Q_PROPERTY(QString secretText READ secretTextShown NOTIFY roomChanged)
  /// A secret chat with nothing but system messages: its introduction takes the list's place.
  Q_PROPERTY(bool secretIntro READ secretIntro NOTIFY introChanged)
  Q_PROPERTY(double headerHeight READ headerHeight NOTIFY insetsChanged)
  Q_PROPERTY(double bottomHeight READ bottomHeight NOTIFY insetsChanged)

  // Selection mode.
  // ---- what the bubbles are given ----
  /// The compact message style ("Minimal"): flat rows instead of bubbles.
  Q_PROPERTY(bool compact READ compact NOTIFY styleChanged)
  /// A double tap or double click reacts with the chosen emoji.
  Q_PROPERTY(bool quickReaction READ quickReaction NOTIFY styleChanged)
  /// The user's username, lower-cased: mentions of it are highlighted.
  Q_PROPERTY(QString myUsername READ myUsername NOTIFY roomChanged)
  /// The room's type, "dm" while its row is missing.
  Q_PROPERTY(QString roomType READ roomType NOTIFY roomChanged)
  Q_PROPERTY(bool commentsEnabled READ commentsEnabled NOTIFY roomChanged)
  /// The user may answer messages here.
  Q_PROPERTY(bool canReply READ canReply NOTIFY roomChanged)
  /// Forward sources and voice queues of the bubbles.
  Q_PROPERTY(quorel::BubbleActions* bubbleActions READ bubbleActions NOTIFY roomChanged)
  /// The message menu's entries and choices; null until the view has started.
  Q_PROPERTY(quorel::MessageActions* actions READ actions NOTIFY roomChanged)
  /// The message the composer answers (0: none).
  Q_PROPERTY(double replySeq READ replySeqValue NOTIFY replyChanged)
  /// The message the composer edits (0: none).
  Q_PROPERTY(double editSeq READ editSeqValue NOTIFY replyChanged)
  /// The answered message's author and body, and the edited message's body and attachments
  /// text, as the composer shows them ("" when none).
  Q_PROPERTY(QString replyAuthor READ replyAuthor NOTIFY replyChanged)
  Q_PROPERTY(QString replyBody READ replyBody NOTIFY replyChanged)
  Q_PROPERTY(QString editBody READ editBody NOTIFY replyChanged)
  Q_PROPERTY(QString editAttachments READ editAttachments NOTIFY replyChanged)
  /// The room's stored draft: the starting text of a composer that does not edit.
  Q_PROPERTY(QString draft READ draft NOTIFY roomChanged)
  Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
  Q_PROPERTY(QVariantList selected READ selectedList NOTIFY selectionChanged)

public:
  explicit ChatViewModel(QObject* parent = nullptr);
  ~ChatViewModel() override;

  void attach(Scope& scope) override;

  // Ids and seqs as QML holds them (whole numbers in a double).
  double roomIdValue() const { return double(roomId()); }
  void setRoomIdValue(double v) { setRoomId(qint64(v)); }
  double jumpValue() const { return double(jump()); }
  void setJumpValue(double v) { setJump(qint64(v)); }
  double firstUnreadValue() const { return double(firstUnread()); }

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  qint64 jump() const { return jump_; }
  void setJump(qint64 jump);
  QAbstractItemModel* messages() const;
  MessageWindow* window() const { return window_.get(); }
  QString selectedText() const { return selectedText_; }
  void setSelectedText(const QString& text);

  bool hasRoom() const { return room_.has_value(); }
  const std::optional<db::Room>& room() const { return room_; }
  QString title() const;
  QString type() const { return room_ ? room_->type : QString(); }
  QString role() const { return room_ ? room_->role : QString(); }
  bool manager() const { return room_ && isManager(room_->role); }
  bool postable() const { return canPost(facts()); }
  qint64 firstUnread() const { return firstUnread_.value_or(0); }
  bool opened() const { return opened_; }
  int unread() const { return room_ ? int(room_->unread) : 0; }
  bool empty() const;
  bool botEmpty() const;

  QString bottom() const;
  QString secretTextShown() const;
  bool secretIntro() const;
  /// The automatic acceptance of a secret chat offered to this user.
  const SecretAcceptance* acceptance() const { return acceptance_; }
  double headerHeight() const { return headerHeight_; }
  double bottomHeight() const;
  /// The facts the bottom area is chosen from.
  BottomFacts facts() const;

  int selectedCount() const { return int(selected_.size()); }
  QVariantList selectedList() const;
  const QList<qint64>& selectedSeqs() const { return selected_; }

  bool compact() const { return compact_; }
  bool quickReaction() const { return quickReaction_; }
  QString myUsername() const;
  QString roomType() const { return room_ ? room_->type : QStringLiteral("dm"); }
  bool commentsEnabled() const { return room_ && room_->commentsEnabled; }
  bool canReply() const;
  BubbleActions* bubbleActions() const { return bubbleActions_; }
  MessageActions* actions() const { return actions_; }
  double replySeqValue() const { return double(replySeq_); }
  qint64 replySeq() const { return replySeq_; }
  double editSeqValue() const { return double(editSeq_); }
  QString replyAuthor() const { return replyMessage_.authorName; }
  QString replyBody() const { return replyMessage_.body; }
  QString editBody() const { return editMessage_.body; }
  QString editAttachments() const { return editMessage_.attachments; }
  QString draft() const { return room_ ? room_->draft : QString(); }

  // ---- the bubbles' actions ----
  /// Toggles the user's reaction `emoji` on the message.
  Q_INVOKABLE void react(qint64 seq, const QString& emoji);
  /// Reacts with the quick reaction's emoji.
  Q_INVOKABLE void quickReact(qint64 seq);
  /// Makes the message the composer's reply target.
  Q_INVOKABLE void replyTo(qint64 seq);
  Q_INVOKABLE void clearReply();
  /// Makes the message the one the composer edits; the reply target is dropped.
  Q_INVOKABLE void edit(qint64 seq);
  /// Ends reply and edit mode (the composer's cancel and after-send).
  Q_INVOKABLE void clearEdit();
  /// Sends a failed message of the window again.
  Q_INVOKABLE void retry(qint64 seq);
  /// The comments of a channel post `seq` in their sheet; a count that comes back different
  /// from `comments` is written into the cached message.
  Q_INVOKABLE void openComments(qint64 seq, qint64 comments);
  /// The address of a user's profile.
  Q_INVOKABLE QString authorPath(qint64 userId) const;

  // ---- measuring ----
  /// The header stack was laid out at `height`.
  Q_INVOKABLE void headerMeasured(double height);
  /// The bottom area was laid out at `height` (`resting`: no reply or edit bar over it).
  Q_INVOKABLE void bottomMeasured(double height, bool resting = true);

  // ---- selection ----
  Q_INVOKABLE void toggleSelect(qint64 seq);
  Q_INVOKABLE void clearSelection();
  /// "Delete N messages?" in the window's language.
  Q_INVOKABLE QString deleteQuestion() const;
  /// After the question was answered yes: deletes the selection, in the order it was
  /// selected. It ends when the selection is emptied (it went) or a toast said it failed (it
  /// stays).
  Q_INVOKABLE void deleteSelected();
  /// The selection as the forward sheet takes it: ascending.
  Q_INVOKABLE QVariantList forwardSeqs() const;
  /// The forward sheet sent the selection.
  Q_INVOKABLE void forwarded();

  // ---- leaving ----
  Q_INVOKABLE QString leaveQuestion() const;
  /// After the question was answered yes: leaves, then goes home; a failure is a toast.
  Q_INVOKABLE void leave();

  // ---- the bottom area's actions ----
  Q_INVOKABLE void unblock();
  /// "Start" of a bot chat.
  Q_INVOKABLE void start();
  /// The stand-in composer: sends `text` as it is.
  Q_INVOKABLE void send(const QString& text);

  // ---- drops ----
  /// Sends the files of a drop (`urls` of its text/uri-list; directories are left out) after
  /// preparing them (prepareUploads) for the screen of `asking`.
  Q_INVOKABLE void drop(const QList<QUrl>& urls, QQuickItem* asking);

  /// The room's message list kinds: "files", "starred", "mentions", anything else pinned.
  Q_INVOKABLE QString listTitle(const QString& kind) const;
  Q_INVOKABLE QString listEmptyText(const QString& kind) const;

signals:
  void roomIdChanged();
  void roomChanged();
  void introChanged();
  void insetsChanged();
  void selectionChanged();
  void selectedTextChanged();
  void styleChanged();
  void replyChanged();
  /// The room was left (the router went home).
  void left();
  /// A drop or the composer handed the repository a message.
  void sent();

private:
  void begin(Scope& scope);
  QCoro::Task<> open(Scope* scope, qint64 roomId);
  void watchRoom(Scope& scope);
  void toast(const QString& en, const QString& fa);
  ChatRepository* repository() const;
  QString authorName() const;
  void recordKind();
  void followPeer(Scope& scope, qint64 peer);
  void followStyle(Scope& scope);

  qint64 roomId_ = 0;
  qint64 jump_ = 0;
  std::unique_ptr<MessageWindow> window_;
  bool started_ = false;
  bool opened_ = false;
  SecretAcceptance* acceptance_ = nullptr;
  QPointer<ChatRepository> repo_;
  std::optional<db::Room> room_;
  std::optional<qint64> firstUnread_;
  std::shared_ptr<Watched<std::optional<db::Room>>> roomWatch_;
  std::shared_ptr<UserProfile> peer_;
  qint64 peerId_ = 0;
  double headerHeight_ = 0;
  std::optional<double> bottomHeight_;
  QList<qint64> selected_;
  QString selectedText_;
  bool compact_ = false;
  bool quickReaction_ = false;
  QString quickEmoji_;
  BubbleActions* bubbleActions_ = nullptr;
  MessageActions* actions_ = nullptr;
  qint64 replySeq_ = 0;
  qint64 editSeq_ = 0;
  /// What the composer shows of a message: its author, body and attachments text.
  struct ComposerFacts
  {
    QString authorName;
    /// The body as the composer takes it: a secret chat's opened text, "🔒" while sealed.
    QString body;
    QString attachments;
    /// A sealed body this device has not opened.
    bool sealed = false;
  };
  ComposerFacts replyMessage_;
  ComposerFacts editMessage_;
  /// The facts of a listed message; none when it is not listed.
  std::optional<ComposerFacts> composerFacts(qint64 seq) const;
};

} // namespace quorel
