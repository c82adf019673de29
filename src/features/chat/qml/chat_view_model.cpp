#include "features/chat/qml/chat_view_model.h"

#include "account/session_notifier.h"
#include "base/preferences.h"
#include "chat/api/members_api.h"
#include "chat/api/messages_api.h"
#include "chat/api/users_api.h"
#include "chat/chat_providers.h"
#include "chat/chat_repository.h"
#include "chat/sealed_bodies.h"
#include "chat/secret/secret.h"
#include "features/chat/forward_source.h"
#include "features/chat/message_actions.h"
#include "features/chat/message_window.h"
#include "features/chat/secret_ui.h"
#include "features/chatpicker/qml/forward_sheet.h"
#include "features/composer/composer_state.h"
#include "features/composer/prepare_uploads.h"
#include "features/composer/qml/send_files_sheet.h"
#include "features/composer/qml/upload_prompts.h"
#include "features/feed/show_comments.h"
#include "features/roominfo/info_actions.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "media/video_facility.h"
#include "net/api_error.h"
#include "shell/route_facts.h"

#include <QCoro/QCoroTask>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The forward sheet for one message.
QCoro::Task<> forwardOne(QPointer<Scope> scope, qint64 room, QList<qint64> seqs)
{
  Scope* window = scope.data();
  if (!window)
    co_return;
  const bool sent = co_await showForwardSheet(*window, room, std::move(seqs));
  Q_UNUSED(sent)
}

} // namespace

ChatViewModel::ChatViewModel(QObject* parent)
    : ScreenModel(parent)
{}

ChatViewModel::~ChatViewModel()
{
  // The repository forgets the open room only while it is still this one.
  if (opened_ && repo_)
    repo_->closeRoom(roomId_);
}

void ChatViewModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  begin(scope);
}

void ChatViewModel::setRoomId(qint64 roomId)
{
  if (roomId_ == roomId)
    return;
  roomId_ = roomId;
  emit roomIdChanged();
  if (Scope* scope = scope_.get())
    begin(*scope);
}

void ChatViewModel::setJump(qint64 jump)
{
  if (jump_ == jump)
    return;
  jump_ = jump;
  emit roomIdChanged();
}

QAbstractItemModel* ChatViewModel::messages() const
{
  return window_ ? window_->model() : nullptr;
}

ChatRepository* ChatViewModel::repository() const
{
  return repo_.data();
}

void ChatViewModel::begin(Scope& scope)
{
  // One chat view shows one room: it starts once, when both are known.
  if (started_ || roomId_ == 0)
    return;
  started_ = true;
  AccountRepository* holder = &scope.read(repositoryProvider);
  repo_ = holder->get();
  acceptance_ = new SecretAcceptance(this);
  acceptance_->setRepository(repo_);
  // Whether this device holds a secret chat's key becomes known after the row: the bottom
  // area follows it.
  if (repo_ && repo_->secrets())
    connect(repo_->secrets(), &secret::SecretStore::keyChanged, this, [this](qint64 room) {
      if (room == roomId_)
        emit roomChanged();
    });
  const PageHeights& heights = PageHeights::shared();
  headerHeight_ = heights.lastHeader;
  window_ = MessageWindow::create(scope, roomId_,
                                  jump_ > 0 ? std::optional<qint64>(jump_) : std::nullopt);
  // The rows draw the page's selection.
  connect(this, &ChatViewModel::selectionChanged, window_.get(),
          [this] { window_->setSelectedSeqs(QSet<qint64>(selected_.cbegin(), selected_.cend())); });
  // A secret chat's introduction follows its loaded rows.
  connect(window_.get(), &MessageWindow::changed, this, &ChatViewModel::introChanged);
  connect(window_->model(), &MessageWindowModel::rowsChanged, this, &ChatViewModel::introChanged);
  connect(this, &ChatViewModel::roomChanged, this, &ChatViewModel::introChanged);
  bubbleActions_ = new BubbleActions(scope, this);
  actions_ = new MessageActions(scope, roomId_, this);
  actions_->setLookup([this](qint64 seq) -> std::optional<db::Message> {
    const int row = window_ ? window_->model()->rowOfSeq(seq) : -1;
    if (row < 0)
      return std::nullopt;
    return window_->model()->row(row).message;
  });
  actions_->setForwarder([window = QPointer<Scope>(&scope), room = roomId_](qint64 seq) {
    forwardOne(window, room, QList<qint64>{seq});
  });
  followStyle(scope);
  emit roomChanged();
  watchRoom(scope);
  open(&scope, roomId_);
}

void ChatViewModel::followStyle(Scope& scope)
{
  PreferencesNotifier& preferences = scope.read(preferencesProvider);
  const auto follow = [this, p = &preferences] {
    const Preferences& state = p->state();
    const bool compact = state.messageStyle == MessageStyle::compact;
    if (compact == compact_ && state.quickReaction == quickReaction_ &&
        state.quickEmoji == quickEmoji_)
      return;
    compact_ = compact;
    quickReaction_ = state.quickReaction;
    quickEmoji_ = state.quickEmoji;
    emit styleChanged();
  };
  follow();
  connect(&preferences, &PreferencesNotifier::changed, this, follow);
}

QString ChatViewModel::myUsername() const
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session())
    return {};
  return session->session()->profile.username.toLower();
}

bool ChatViewModel::canReply() const
{
  return room_ && (!room_->readOnly || room_->role == u"owner"_s || room_->role == u"admin"_s);
}

void ChatViewModel::react(qint64 seq, const QString& emoji)
{
  MessagesApi* api = scope_.read(messagesApiProvider);
  if (!api || seq <= 0 || emoji.isEmpty())
    return;
  // Reactions on several messages run side by side; the realtime events bring each into its
  // row. A failure is told while the page is still there.
  const auto send = [](MessagesApi* api, QPointer<ChatViewModel> self, qint64 room, qint64 seq,
                       QString emoji) -> QCoro::Task<> {
    try {
      co_await api->react(room, seq, emoji, self);
    } catch (const std::exception&) {
      if (self)
        self->toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
    }
  };
  send(api, QPointer(this), roomId_, seq, emoji);
}

void ChatViewModel::quickReact(qint64 seq)
{
  if (quickReaction_)
    react(seq, quickEmoji_);
}

void ChatViewModel::replyTo(qint64 seq)
{
  if (seq == replySeq_ || !canReply())
    return;
  replySeq_ = seq;
  replyMessage_ = composerFacts(seq).value_or(ComposerFacts{});
  emit replyChanged();
}

void ChatViewModel::clearReply()
{
  if (replySeq_ == 0)
    return;
  replySeq_ = 0;
  replyMessage_ = {};
  emit replyChanged();
}

void ChatViewModel::edit(qint64 seq)
{
  if (seq <= 0 || seq == editSeq_ || !canReply())
    return;
  const std::optional<ComposerFacts> facts = composerFacts(seq);
  // A sealed body this device has not opened is not edited: its text is not known here.
  if (!facts || facts->sealed)
    return;
  editSeq_ = seq;
  editMessage_ = *facts;
  replySeq_ = 0;
  replyMessage_ = {};
  emit replyChanged();
}

void ChatViewModel::clearEdit()
{
  if (editSeq_ == 0 && replySeq_ == 0)
    return;
  editSeq_ = 0;
  editMessage_ = {};
  replySeq_ = 0;
  replyMessage_ = {};
  emit replyChanged();
}

std::optional<ChatViewModel::ComposerFacts> ChatViewModel::composerFacts(qint64 seq) const
{
  const int row = window_ ? window_->model()->rowOfSeq(seq) : -1;
  if (row < 0)
    return std::nullopt;
  const db::Message& message = window_->model()->row(row).message;
  // A secret chat's body reaches the field and the bar only as the text opened here.
  const SealedBodies* store = repo_ ? repo_->secrets() : nullptr;
  const std::optional<QString> opened = openedBody(store, roomId_, message.body);
  return ComposerFacts{message.authorName, opened.value_or(shownBody(store, roomId_, message.body)),
                       message.attachments, !opened.has_value()};
}

void ChatViewModel::retry(qint64 seq)
{
  const QPointer<ChatRepository> repo = repo_;
  if (!repo || !window_)
    return;
  const int row = window_->model()->rowOfSeq(seq);
  if (row < 0)
    return;
  const db::Message message = window_->model()->row(row).message;
  if (message.state != 2)
    return;
  const auto again = [](QPointer<ChatRepository> repo, db::Message message) -> QCoro::Task<> {
    try {
      if (repo)
        co_await repo->retry(std::move(message));
    } catch (const std::exception&) {
      // the row stays failed, with its retry line
    }
  };
  again(repo, message);
}

void ChatViewModel::openComments(qint64 seq, qint64 comments)
{
  Scope* scope = scope_.get();
  if (!scope || !repo_ || seq <= 0)
    return;
  // The sheet may outlive the chat page: what it hands back still lands in the cache of the
  // account it was opened on.
  const auto run = [](Scope& scope, QPointer<ChatRepository> repo, qint64 room, qint64 seq,
                      qint64 comments) -> QCoro::Task<> {
    const std::optional<qint64> count = co_await showComments(scope, room, seq, comments);
    if (!count || *count == comments || !repo)
      co_return;
    try {
      co_await repo->db().patchMessage(room, seq, db::MessagesCompanion{.comments = *count});
    } catch (const std::exception&) {
      // The row stays as it was; the next sync brings the count.
    }
  };
  run(*scope, QPointer<ChatRepository>(repo_), roomId_, seq, comments);
}

QString ChatViewModel::authorPath(qint64 userId) const
{
  Scope* scope = scope_.get();
  return scope && userId > 0 ? scope->read(routeFactsProvider).userPath(userId) : QString();
}

void ChatViewModel::watchRoom(Scope& scope)
{
  roomWatch_ = scope.read(roomProvider, roomId_);
  db::Watch<std::optional<db::Room>>* w = roomWatch_->watch();
  if (!w)
    return;
  w->subscribe(this, [this, scope = QPointer<Scope>(&scope)](const std::optional<db::Room>& row) {
    room_ = row;
    // The peer's profile tells whether a direct chat's peer is blocked.
    const std::optional<qint64> peer =
        row && row->type == u"dm"_s ? row->peerId : std::optional<qint64>();
    if (peer && scope && peerId_ != *peer)
      followPeer(*scope, *peer);
    recordKind();
    if (actions_)
      actions_->setRoom(row ? row->type : QString(), row && isManager(row->role));
    // A pending secret chat offered to this user is accepted by opening it: one request at a
    // time, a failed one tried again only once the row changes.
    if (acceptance_)
      acceptance_->update(row);
    emit roomChanged();
  });
}

QCoro::Task<> ChatViewModel::open(Scope* scope, qint64 roomId)
{
  const QPointer<ChatViewModel> self(this);
  const QPointer<ChatRepository> repo = repo_;
  if (!repo)
    co_return;
  std::optional<db::Room> row;
  try {
    auto read = repo->db().room(roomId);
    row = co_await read;
    if (!row && self && repo) {
      try {
        auto refresh = repo->refreshRooms();
        co_await refresh;
      } catch (const std::exception&) {
        // the chat then runs without a row until one arrives
      }
      if (!self || !repo)
        co_return;
      auto again = repo->db().room(roomId);
      row = co_await again;
    }
  } catch (const std::exception&) {
    row.reset();
  }
  // The view went while the row was read: the repository is not told about the room.
  if (!self || !repo || repo->isDisposed())
    co_return;
  if (row && row->unread > 0)
    firstUnread_ = row->lastSeq - row->unread + 1;
  if (window_)
    window_->setFirstUnread(firstUnread_);
  opened_ = true;
  emit roomChanged();
  try {
    // What the list shows is read as it shows it, so that a chat with unread messages keeps
    // them until the user has seen them.
    auto opening = repo->openRoom(roomId, {.readsAsSeen = true});
    co_await opening;
  } catch (const std::exception&) {
    // opening the room failed: the chat shows what the cache holds
  }
  if (!self || !repo)
    co_return;
  MembersApi* members = scope_.read(membersApiProvider);
  loadMembers(repo, members, roomId, this);
  Q_UNUSED(scope)
  // Opened at a message: the window widens to hold it and the list brings it into view. A jump
  // whose messages cannot be fetched ends here; the chat shows its normal window.
  if (jump_ > 0 && window_) {
    try {
      auto jumping = window_->jumpTo(jump_);
      co_await jumping;
    } catch (...) {
    }
  } else if (firstUnread_ && window_) {
    // With unread messages it opens at the first of them, under the divider.
    try {
      auto placing = window_->openAtUnread(*firstUnread_);
      co_await placing;
    } catch (...) {
      // the older pages could not be fetched: the chat opens at its newest message
    }
  }
  if (self && window_)
    window_->startReading();
}

void ChatViewModel::setSelectedText(const QString& text)
{
  if (selectedText_ == text)
    return;
  selectedText_ = text;
  emit selectedTextChanged();
}

void ChatViewModel::followPeer(Scope& scope, qint64 peer)
{
  peerId_ = peer;
  peer_ = scope.read(profileProvider, peer);
  connect(peer_.get(), &UserProfile::changed, this, &ChatViewModel::roomChanged);
}

QString ChatViewModel::title() const
{
  if (!room_)
    return {};
  if (room_->type == u"dm"_s || room_->type == u"secret"_s)
    return room_->peerName.value_or(QString());
  if (room_->type == u"saved"_s) {
    const S* s = language();
    return s ? s->t(u"Saved Messages"_s, u"پیام‌های ذخیره‌شده"_s)
             : u"Saved Messages"_s;
  }
  return room_->name;
}

bool ChatViewModel::empty() const
{
  // A secret chat shows its intro and a bot chat its own instead.
  return opened_ && room_ && room_->lastSeq == 0 && room_->type != u"secret"_s && !room_->peerIsBot;
}

bool ChatViewModel::botEmpty() const
{
  return opened_ && room_ && room_->lastSeq == 0 && room_->type == u"dm"_s && room_->peerIsBot;
}

BottomFacts ChatViewModel::facts() const
{
  BottomFacts f;
  f.hasRow = room_.has_value();
  f.selecting = !selected_.isEmpty();
  if (!room_)
    return f;
  f.type = room_->type;
  f.role = room_->role;
  f.readOnly = room_->readOnly;
  f.peerIsBot = room_->peerIsBot;
  f.blocked = room_->type == u"dm"_s && room_->peerId && peer_ &&
              peer_->value().value("blocked"_L1).toBool();
  // The message window tells these once it is wired; until then a room counts as loaded
  // once it was opened, with messages whenever its last seq is above 0.
  f.loaded = opened_;
  f.onlySystem = room_->lastSeq == 0;
  if (room_->type == u"secret"_s) {
    f.secretState = secret::SecretStore::stateOf(*room_);
    secret::SecretStore* store = repo_ ? repo_->secrets() : nullptr;
    f.secretStore = store != nullptr;
    f.keyHere = store && store->isMine(*room_);
  }
  return f;
}

QString ChatViewModel::bottom() const
{
  switch (bottomArea(facts())) {
  case BottomArea::None:
    return u"none"_s;
  case BottomArea::Blocked:
    return u"blocked"_s;
  case BottomArea::BotStopped:
    return u"botStopped"_s;
  case BottomArea::Start:
    return u"start"_s;
  case BottomArea::Secret:
    return u"secret"_s;
  case BottomArea::Composer:
    return u"composer"_s;
  case BottomArea::Selection:
    return u"selection"_s;
  case BottomArea::Mute:
    return u"mute"_s;
  case BottomArea::AdminsOnly:
    break;
  }
  return u"adminsOnly"_s;
}

QString ChatViewModel::secretTextShown() const
{
  const S* s = language();
  return s ? secretTextOf(secretText(facts()), *s) : QString();
}

bool ChatViewModel::secretIntro() const
{
  return room_ && window_ && showsSecretIntro(room_->type, window_->loaded(), *window_->model());
}

void ChatViewModel::recordKind()
{
  const QString kind = bottomKind(facts());
  if (!kind.isEmpty())
    PageHeights::shared().kindOf.insert(roomId_, kind);
}

double ChatViewModel::bottomHeight() const
{
  if (bottomHeight_)
    return *bottomHeight_;
  const PageHeights& heights = PageHeights::shared();
  QString kind = bottomKind(facts());
  if (kind.isEmpty())
    kind = heights.kindOf.value(roomId_);
  return heights.bottomFor(kind);
}

void ChatViewModel::headerMeasured(double height)
{
  PageHeights::shared().lastHeader = height;
  if (qFuzzyCompare(height, headerHeight_))
    return;
  headerHeight_ = height;
  emit insetsChanged();
}

void ChatViewModel::bottomMeasured(double height, bool resting)
{
  if (!room_)
    return;
  PageHeights& heights = PageHeights::shared();
  heights.lastBottom = height;
  const QString kind = bottomKind(facts());
  if (resting && selected_.isEmpty() && !kind.isEmpty())
    heights.bottomByKind.insert(kind, height);
  if (bottomHeight_ && qFuzzyCompare(height, *bottomHeight_))
    return;
  bottomHeight_ = height;
  emit insetsChanged();
}

QVariantList ChatViewModel::selectedList() const
{
  QVariantList out;
  for (qint64 seq : selected_)
    out.append(seq);
  return out;
}

void ChatViewModel::toggleSelect(qint64 seq)
{
  if (!selected_.removeOne(seq))
    selected_.append(seq);
  emit selectionChanged();
  emit roomChanged();
}

void ChatViewModel::clearSelection()
{
  if (selected_.isEmpty())
    return;
  selected_.clear();
  emit selectionChanged();
  emit roomChanged();
}

QString ChatViewModel::deleteQuestion() const
{
  const S* s = language();
  if (!s)
    return {};
  const QString n = s->count(selected_.size());
  return s->t(u"Delete "_s + n + u" messages?"_s, n + u" پیام حذف شود؟"_s);
}

void ChatViewModel::deleteSelected()
{
  if (selected_.isEmpty())
    return;
  MessagesApi* api = scope_.read(messagesApiProvider);
  const QList<qint64> seqs = deleteOrder(selected_);
  run(
      [api, room = roomId_, seqs, owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        if (!api)
          throw ApiError::connection(u"signed out"_s);
        co_await api->removeMany(room, seqs, owner);
      },
      [this, seqs] {
        // Only what was deleted leaves the selection.
        for (qint64 seq : seqs)
          selected_.removeOne(seq);
        emit selectionChanged();
        emit roomChanged();
      },
      {.failed =
           [this](const std::exception&) { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); },
       .lane = 1});
}

QVariantList ChatViewModel::forwardSeqs() const
{
  QVariantList out;
  for (qint64 seq : forwardOrder(selected_))
    out.append(seq);
  return out;
}

void ChatViewModel::forwarded()
{
  clearSelection();
}

QString ChatViewModel::leaveQuestion() const
{
  const S* s = language();
  if (!s)
    return {};
  const QString name = room_ ? room_->name : QString();
  return s->t(u"Are you sure you want to leave "_s + name + u"?"_s,
              u"آیا مطمئن هستید که می‌خواهید "_s + name +
                  u" را ترک کنید؟"_s);
}

void ChatViewModel::leave()
{
  const QPointer<ChatRepository> repo = repo_;
  const bool owner = room_ && room_->role == u"owner"_s;
  run(
      [repo, room = roomId_]() -> QCoro::Task<> {
        if (!repo)
          throw ApiError::connection(u"signed out"_s);
        co_await repo->leaveRoom(room);
      },
      [this] {
        if (Scope* scope = scope_.get())
          appGo(*scope, u"/"_s);
        emit left();
      },
      {.failed =
           [this, owner](const std::exception& e) {
             // The owner's text answers the server's refusal; a failed connection is no refusal.
             const auto* api = dynamic_cast<const ApiError*>(&e);
             if (owner && api && api->kind() == ApiError::Kind::BadResponse)
               toast(
                   u"The owner cannot leave the room; hand ownership to another member first."_s,
                   u"مالک اتاق نمی‌تواند آن را ترک کند؛ ابتدا مالکیت را به عضو دیگری بدهید."_s);
             else
               toast(u"Something went wrong; please try again."_s,
                     u"مشکلی پیش آمد؛ دوباره تلاش کنید."_s);
           },
       .lane = 2});
}

void ChatViewModel::unblock()
{
  UsersApi* users = scope_.read(usersApiProvider);
  const std::optional<qint64> peer = room_ ? room_->peerId : std::nullopt;
  if (!users || !peer)
    return;
  // A stopped bot restarts: unblocked, and "/start" goes into its chat.
  const bool bot = room_->peerIsBot;
  run(
      [users, peer, bot, scope = QPointer<Scope>(scope_.get()),
       owner = QPointer<QObject>(this)]() -> QCoro::Task<> {
        if (bot)
          co_await setBotStopped(scope, *peer, false);
        else
          co_await users->setBlocked(*peer, false, owner);
      },
      [this, peer] {
        // The profile is read again, and the bar goes with its "blocked".
        if (Scope* scope = scope_.get()) {
          peer_.reset();
          followPeer(*scope, *peer);
        }
      },
      {.failed = [](const std::exception&) {}, .lane = 3});
}

QString ChatViewModel::authorName() const
{
  SessionNotifier* session = scope_.read(sessionProvider);
  if (!session || !session->session())
    return {};
  return session->session()->profile.displayName;
}

void ChatViewModel::start()
{
  send(u"/start"_s);
}

void ChatViewModel::send(const QString& text)
{
  const QPointer<ChatRepository> repo = repo_;
  if (!repo || text.trimmed().isEmpty())
    return;
  run(
      [repo, room = roomId_, text, author = authorName()]() -> QCoro::Task<> {
        if (!repo)
          co_return;
        co_await repo->send(room, text, author);
      },
      [this] { emit sent(); }, {.busy = false, .lane = 4});
}

void ChatViewModel::drop(const QList<QUrl>& urls, QQuickItem* asking)
{
  const QPointer<ChatRepository> repo = repo_;
  Scope* scope = scope_.get();
  if (!repo || !scope || !postable())
    return;
  QList<Upload> files = droppedFiles(urls);
  if (files.isEmpty())
    return;
  // Dropped files take the road of picked ones: measured, the quality asked, compressed and
  // described before they go.
  auto prompts = std::make_shared<NavUploadPrompts>(*scope, asking);
  const QPointer<VideoFacility> video = &scope->read(videoFacilityProvider);
  auto link = std::make_shared<ScopeLink>();
  link->attach(*scope);
  run(
      [repo, prompts, video, link, item = QPointer<QQuickItem>(asking), room = roomId_,
       files = std::move(files), author = authorName()]() -> QCoro::Task<> {
        auto preparing = prepareUploads(prompts, video, files);
        const std::optional<QList<Upload>> ready = co_await preparing;
        if (!ready || !repo)
          co_return;
        // One caption for them all (none without a screen to ask on).
        std::optional<QString> caption = QString();
        if (Scope* live = link->get(); live && item) {
          auto asking = askFilesCaption(*live, item, *ready);
          caption = co_await asking;
        }
        if (!caption || !repo)
          co_return;
        // The options as a named value: a braced temporary inside co_await is destroyed twice
        // by GCC 12.
        SendOptions options{.files = *ready};
        const QString sent = co_await repo->send(room, *caption, author, std::move(options));
        // Transcodes made for this message go once the server has it.
        QStringList transcodes;
        const QString folder = transcodeFolder() + u'/';
        for (const Upload& upload : *ready)
          if (upload.path && upload.path->startsWith(folder))
            transcodes << *upload.path;
        if (!transcodes.isEmpty())
          removeWhenDelivered(repo, sent, transcodes);
      },
      [this] { emit sent(); },
      {.busy = false,
       .failed =
           [this](const std::exception& error) {
             if (dynamic_cast<const UploadFailed*>(&error))
               toast(u"Upload failed"_s, u"ارسال فایل ناموفق بود"_s);
             else
               fail(error);
           },
       .lane = 5});
}

void ChatViewModel::toast(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(en, fa));
}

QString ChatViewModel::listTitle(const QString& kind) const
{
  const S* s = language();
  if (!s)
    return {};
  if (kind == u"files"_s)
    return s->t(u"Files"_s, u"فایل‌ها"_s);
  if (kind == u"starred"_s)
    return s->t(u"Starred"_s, u"منتخب‌ها"_s);
  if (kind == u"mentions"_s)
    return s->t(u"Mentions"_s, u"منشن‌ها"_s);
  return s->t(u"Pinned"_s, u"سنجاق‌ها"_s);
}

QString ChatViewModel::listEmptyText(const QString& kind) const
{
  const S* s = language();
  if (!s)
    return {};
  if (kind == u"files"_s)
    return s->t(u"No files in this conversation"_s, u"فایلی در این گفتگو نیست"_s);
  if (kind == u"starred"_s)
    return s->t(u"No starred messages"_s, u"پیام منتخبی نیست"_s);
  if (kind == u"mentions"_s)
    return s->t(u"Nobody has mentioned you here"_s, u"کسی شما را اینجا منشن نکرده است"_s);
  return s->t(u"No pinned messages"_s, u"پیام سنجاق‌شده‌ای نیست"_s);
}

} // namespace quorel
