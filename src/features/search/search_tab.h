#pragma once

// The search screen's view model: the field's text, the kind chips, the busy line and the result
// list over the stored rooms, the directory and the message search (search_rules.h).
//
//   SearchTabModel { id: search }                       // made by SearchTab.qml
//   field.onTextEdited: search.typed(field.text)       // searched 350 ms after the last key
//   ListView { model: search.rows }                     // roles: see SearchRowsModel
//   search.selectKind("groups")                        // the chips and "Show all"
//   search.activate(index) / search.act(index)          // a row's tap, its trailing button
//
// A search sends GET /search/global and, unless the query starts with "@", the message search,
// side by side. An answer is taken, and the busy line clears, only while the screen is shown and
// the field (trimmed) still holds the query the answer was made for: answers of an older query,
// in whatever order they arrive, are dropped. A failed request leaves its list as it was.
// A secret chat's sealed preview or hit shows "🔒" until the secret-chat store opens it: the
// rows shown ask for it (SealedOpener, once each) and are drawn again once it is open.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/rooms/rooms_rules.h"
#include "features/search/search_rules.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

class ChatRepository;
class ClockTimer;
class SealedOpener;
class SearchOpen;

/// The result list. Every row has `rowKind` ("title", "chat", "person", "bot", "public",
/// "message"), `key` and `section` (its section's kind id). Titles: `title`, `showAll`. Chat
/// rows carry the chats list's roles (roomId, name, kind, avatarUrl, presence, inCall, muted,
/// unread, badge, pinned, ticks, stamp, mentions, verified, business, locked, iconKind,
/// previewKind, previewLabel, previewText, previewRtl, selected). Person, bot and public-room rows:
/// itemId, title, avatarUrl, verified, business, subtitle, subtitleLtr, action ("", "open",
/// "start", "join"), actionLabel, actionBusy, roomType ("channel", "group" or ""), isBot. Message
/// rows: roomId, seq, author, body, time, roomName, attachments.
class SearchRowsModel : public quorel::KeyedListModel
{
  Q_OBJECT

public:
  enum Role
  {
    RowKindRole = Qt::UserRole + 1,
    KeyRole,
    SectionRole,
    TitleRole,
    ShowAllRole,
    RoomIdRole,
    ItemIdRole,
    NameRole,
    KindRole,
    AvatarUrlRole,
    PresenceRole,
    InCallRole,
    MutedRole,
    UnreadRole,
    BadgeRole,
    PinnedRole,
    TicksRole,
    StampRole,
    MentionsRole,
    VerifiedRole,
    BusinessRole,
    LockedRole,
    IconKindRole,
    PreviewKindRole,
    PreviewLabelRole,
    PreviewTextRole,
    PreviewRtlRole,
    SelectedRole,
    SubtitleRole,
    SubtitleLtrRole,
    ActionRole,
    ActionLabelRole,
    ActionBusyRole,
    RoomTypeRole,
    IsBotRole,
    SeqRole,
    AuthorRole,
    BodyRole,
    TimeRole,
    RoomNameRole,
    AttachmentsRole,
  };

  /// What a chat row shows, worked out from its stored room.
  using Chat = rooms::ShownRow;
  using Work = std::function<Chat(const db::Room&)>;

  explicit SearchRowsModel(QObject* parent = nullptr);

  void setRows(QList<search::Row> rows) { rows_.setRows(std::move(rows)); }
  const QList<search::Row>& rows() const { return rows_.rows(); }
  /// How chat rows are worked out; the rows already worked out are worked out again.
  void setWork(Work work);
  /// Everything a chat row shows changed (language, locks, day): worked out again.
  void invalidateChats();

private:
  const Chat& chat(const search::Row& row) const;
  QVariant chatOr(const search::Row& row, QVariant other,
                  const std::function<QVariant(const Chat&)>& pick) const;

  Work work_;
  mutable QHash<qint64, std::pair<db::Room, Chat>> cache_;
  KeyedRows<search::Row, QString> rows_;
};

class SearchTabModel : public quorel::ScreenModel
{
  Q_OBJECT
  /// The field's text as last typed.
  Q_PROPERTY(QString query READ query NOTIFY stateChanged)
  /// The clear button shows (the untrimmed text is not empty).
  Q_PROPERTY(bool clearable READ clearable NOTIFY stateChanged)
  /// The selected kind's id.
  Q_PROPERTY(QString kind READ kind NOTIFY stateChanged)
  /// The chips: {id, label, selected}, in order.
  Q_PROPERTY(QVariantList chips READ chips NOTIFY stateChanged)
  /// A search for the current text is under way (the progress line).
  Q_PROPERTY(bool searching READ searching NOTIFY stateChanged)
  /// What the body shows: "hint" (the needle is too short), "results", "waiting" (nothing yet,
  /// searching) or "nothing" ("Nothing found").
  Q_PROPERTY(QString body READ body NOTIFY stateChanged)
  Q_PROPERTY(quorel::SearchRowsModel* rows READ rows CONSTANT)

public:
  /// A bot's menu-button mini app.
  struct BotApp
  {
    QString text;
    QString url;
  };
  /// What the rows open, where the screen needs other screens' help. Unset members do
  /// nothing.
  struct Openers
  {
    /// The direct chat with a person or bot, else the person's page.
    std::function<void(qint64 user)> person;
    /// A public room's page (or its chat when `member`).
    std::function<void(const QJsonObject& item)> publicRoom;
    /// A bot's mini app (the direct chat first).
    std::function<void(qint64 bot, const BotApp& app, const QString& name)> botApp;
  };

  explicit SearchTabModel(QObject* parent = nullptr);
  ~SearchTabModel() override;

  void attach(Scope& scope) override;

  void setOpeners(Openers openers) { openers_ = std::move(openers); }
  /// Which bots have a mini app, in place of what the window knows of them (searchBotApps).
  void setBotApps(std::function<std::optional<BotApp>(qint64)> apps);

  QString query() const { return query_; }
  bool clearable() const { return !query_.isEmpty(); }
  QString kind() const { return search::kindId(kind_); }
  QVariantList chips() const;
  bool searching() const { return searching_; }
  QString body() const;
  SearchRowsModel* rows() { return &rows_; }
  const search::Lists& lists() const { return lists_; }
  QSet<qint64> joining() const { return joining_; }
  QSet<qint64> joined() const { return joined_; }

  /// The field's text changed (the clear button sends "").
  Q_INVOKABLE void typed(const QString& text);
  /// A chip, or a section's "Show all": rebuilds from the lists held, searches nothing.
  Q_INVOKABLE void selectKind(const QString& id);
  /// Closes the screen.
  Q_INVOKABLE void close();
  /// The tap on row `index`.
  Q_INVOKABLE void activate(int index);
  /// The trailing button of row `index`.
  Q_INVOKABLE void act(int index);

signals:
  void stateChanged();

private:
  /// One search for `query` (trimmed).
  void run(const QString& query);
  QCoro::Task<> searchDirectory(QString query, std::shared_ptr<int> pending);
  QCoro::Task<> searchMessages(QString query, std::shared_ptr<int> pending);
  /// One of a search's requests ended.
  void settle(const QString& query, const std::shared_ptr<int>& pending);
  /// An answer for `query` is still wanted.
  bool current(const QString& query) const;
  QCoro::Task<> join(qint64 room);
  /// The app of `bot`: what setBotApps says, else what the window knows (asked once per bot).
  std::optional<BotApp> botApp(qint64 bot);
  void follow();
  void rebuild();
  SearchRowsModel::Chat work(const db::Room& room) const;
  ChatRepository* repository() const;
  void go(const QString& path);

  QString query_;
  search::SearchKind kind_ = search::SearchKind::all;
  bool searching_ = false;
  bool shown_ = true;
  search::Lists lists_;
  QSet<qint64> joined_;
  QSet<qint64> joining_;
  QList<db::Room> rooms_;
  std::unique_ptr<ClockTimer> timer_;
  QString pending_;
  Openers openers_;
  std::function<std::optional<BotApp>(qint64)> botApps_;
  SearchRowsModel rows_;
  QPointer<SearchOpen> open_;
  std::unique_ptr<QObject> subscription_;
  std::unique_ptr<QObject> roomsSub_;
  /// Opens the sealed previews and hits the rows show.
  std::unique_ptr<SealedOpener> opener_;
  bool redrawPending_ = false;
  const void* watched_ = nullptr;
};

} // namespace quorel
