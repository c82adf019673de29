/*
 * Turns typed text into a delayed user search and its answer into list rows. Each change of the
 * text restarts a single-shot timer, whose timeout sends the text held at that moment; the answer
 * is filtered by the excluded ids and replaces the rows. The ticks are not part of the rows: the
 * list asks the owning model for them through a callback. The timer exists from attach() until the
 * scope is disposed.
 */
#include "features/newchat/qml/user_search_model.h"

#include "chat/api/users_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/newchat/new_chat_rules.h"

using namespace Qt::StringLiterals;

namespace quorel {

UserResultsModel::UserResultsModel(std::function<bool(qint64)> chosen, QObject* parent)
    : KeyedListModel(parent)
    , chosen_(std::move(chosen))
    , rows_(this, &Row::id,
            {{Qt::DisplayRole, {}, &Row::name},
             {UserIdRole, "userId", &Row::id},
             {NameRole, "name", &Row::name},
             {AvatarUrlRole, "avatarUrl", &Row::avatarUrl},
             {UsernameRole, "username", &Row::username},
             {IsBotRole, "isBot", &Row::isBot},
             {VerifiedRole, "verified", &Row::verified},
             // The ticks live beside the rows; ticksChanged() announces them.
             {ChosenRole, "chosen", [this](const Row& r) { return chosen_(r.id); }}})
{}

void UserResultsModel::ticksChanged()
{
  // An empty list has no first or last index to announce.
  if (rowCount() > 0)
    emit dataChanged(index(0), index(rowCount() - 1), {ChosenRole});
}

// The callback calls the virtual isChosen() when a tick is read, not during construction, so a
// subclass's override answers.
UserSearchModel::UserSearchModel(QObject* parent)
    : ScreenModel(parent)
    , results_([this](qint64 id) { return isChosen(id); }, this)
{}

UserSearchModel::~UserSearchModel() = default;

void UserSearchModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  timer_ = scope.read(clockProvider).createTimer();
  timer_->setSingleShot(true);
  connect(timer_.get(), &ClockTimer::timeout, this, [this] { send(query_); });
  // The timer runs on the window's clock: it goes before the clock does.
  connect(&scope, &Scope::disposing, this, [this] { timer_.reset(); });
  // This first search skips the delay. It sends whatever search() stored before the model was
  // attached, or the empty text.
  send(query_);
}

bool UserSearchModel::fedNote() const
{
  return results_.rows().isEmpty() && looksLikeFedAddress(query_);
}

QString UserSearchModel::fedNoteText() const
{
  const S* s = language();
  return s ? quorel::fedNoteText(*s) : QString();
}

void UserSearchModel::search(const QString& text)
{
  query_ = text;
  // Without a timer, before attach() or after the scope's disposal, the text is only stored.
  if (timer_) {
    timer_->stop();
    // Changes at 0, 100 and 200 ms lead to one search, at 450 ms.
    timer_->start(kSearchDelayMs);
  }
  emit changed();
}

void UserSearchModel::send(const QString& query)
{
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  UsersApi* users = scope_.read(usersApiProvider);
  if (!repo || !users)
    return;
  const qint64 me = repo->myId();
  run([users, query, me,
       owner = QPointer<QObject>(this)] { return users->searchUsers(query, me, owner); },
      [this, query, repo = QPointer<ChatRepository>(repo)](const QList<UserRecord>& found) {
        // Only the answer to the text still in the box is shown.
        if (query != query_)
          return;
        QList<UserResultsModel::Row> rows;
        for (const UserRecord& user : found) {
          // Excluded people are dropped here rather than in the request, so an answer can give
          // fewer rows than the server found.
          if (exclude_.contains(user.id))
            continue;
          const QJsonObject& r = user.record;
          // The repository may be gone when the answer arrives; the avatar is then left empty, as
          // for a user who has none.
          const QString avatar = r.value(u"avatar_url").toString();
          rows.append({.id = user.id,
                       .name = r.value(u"display_name").toString(),
                       .avatarUrl = avatar.isEmpty() || !repo ? QString() : repo->absolute(avatar),
                       .username = r.value(u"username").toString(),
                       .isBot = r.value(u"is_bot").toBool(),
                       .verified = r.value(u"verified").toString()});
        }
        results_.setRows(rows);
      },
      {.busy = false, .failed = [](const std::exception&) {}});
}

} // namespace quorel
