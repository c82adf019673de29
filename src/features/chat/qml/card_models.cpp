/*
 * Turns the game and contact objects of a message's meta into what their cards show. GameCardModel
 * builds its whole card again whenever an input changes or the scope arrives. ContactCardModel
 * keeps the parsed fields and a shared lookup for their number, and works out names, picture and
 * menu on each read, so one cardChanged() refreshes them all. Its actions run asynchronously
 * against the repository and report through toasts or navigation.
 */
#include "features/chat/qml/card_models.h"

#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "l10n/text_direction.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSValue>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Adding and opening a chat run in lanes of their own: neither replaces the other.
constexpr int kAddLane = 1;
constexpr int kMessageLane = 2;

// Null when the scope gives no account holder or the holder has no repository; callers check for
// both at once.
ChatRepository* repositoryOf(const ScopeLink& scope)
{
  const AccountRepository* account = scope.read(repositoryProvider);
  return account ? account->get() : nullptr;
}

} // namespace

// ---- GameCardModel ----

GameCardModel::GameCardModel(QObject* parent)
    : ScreenModel(parent)
{}

GameCardModel::~GameCardModel() = default;

void GameCardModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // A card built before the scope was known may hold a relative picture; now it can be resolved.
  rebuild();
}

void GameCardModel::setGame(const QVariantMap& game)
{
  if (game_ == game)
    return;
  game_ = game;
  rebuild();
}

void GameCardModel::setScores(const QVariant& scores)
{
  // A list written in QML arrives as a script value.
  const QVariant value = scores.metaType() == QMetaType::fromType<QJSValue>()
                             ? scores.value<QJSValue>().toVariant()
                             : scores;
  if (scores_ == value)
    return;
  scores_ = value;
  rebuild();
}

// Makes the card anew from both inputs. The single signal also announces `game` and `scores`, so
// the setters emit none themselves.
void GameCardModel::rebuild()
{
  ChatRepository* repo = repositoryOf(scope_);
  const QPointer<ChatRepository> guard(repo);
  // A relative picture stays as it is without a repository.
  card_ =
      chat::gameCard(QJsonObject::fromVariantMap(game_), QJsonValue::fromVariant(scores_),
                     [guard](const QString& link) { return guard ? guard->absolute(link) : link; });
  emit cardChanged();
}

// ---- ContactCardModel ----

ContactCardModel::ContactCardModel(QObject* parent)
    : ScreenModel(parent)
{}

ContactCardModel::~ContactCardModel() = default;

void ContactCardModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Menu labels are translated when read, so a change of language needs nothing but the signal.
  connect(&scope.read(languageProvider), &Language::changed, this, &ContactCardModel::cardChanged);
  follow();
}

void ContactCardModel::setContact(const QVariantMap& contact)
{
  if (contact_ == contact)
    return;
  contact_ = contact;
  fields_ = chat::ContactFields::fromJson(QJsonObject::fromVariantMap(contact));
  // The lookup is switched before the signal, so readers do not pair the new fields with the old
  // number's account. When only the name changed, follow() returns early and the signal below is
  // the one that tells it.
  follow();
  emit cardChanged();
}

void ContactCardModel::follow()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // The same number keeps its lookup, and with it an answer already received.
  if (lookup_ && lookup_->phone() == fields_.phone)
    return;
  // The lookup of the previous number goes with its last watcher.
  if (lookup_)
    disconnect(lookup_.get(), nullptr, this, nullptr);
  // Other watchers may keep the old lookup alive, which is why it was disconnected above; this
  // assignment only gives up the card's own hold.
  lookup_ = scope->read(accountByPhoneProvider, fields_.phone);
  connect(lookup_.get(), &AccountByPhone::changed, this, &ContactCardModel::cardChanged);
  emit cardChanged();
}

// Returns a reference, so the empty case needs an object that outlives the call. The reference
// should not be kept across follow(), which may release the lookup.
const std::optional<chat::ContactAccount>& ContactCardModel::account() const
{
  static const std::optional<chat::ContactAccount> none;
  return lookup_ ? lookup_->account() : none;
}

QString ContactCardModel::name() const
{
  return chat::contactShownName(fields_, account());
}

QString ContactCardModel::phoneLine() const
{
  return ltrIsolate(fields_.phone);
}

QString ContactCardModel::avatarUrl() const
{
  // Checked first because account() may be empty and is dereferenced after this.
  if (!hasAccount() || account()->avatarUrl.isEmpty())
    return {};
  ChatRepository* repo = repositoryOf(scope_);
  return repo ? repo->absolute(account()->avatarUrl) : account()->avatarUrl;
}

QVariantList ContactCardModel::menu() const
{
  QVariantList out;
  const S* s = language();
  // The labels need a language; until there is one the menu is empty.
  if (!s)
    return out;
  for (const chat::ContactMenuEntry entry : chat::contactMenu(hasAccount()))
    out.append(QVariantMap{{u"id"_s, chat::contactMenuId(entry)},
                           {u"label"_s, chat::contactMenuLabel(entry, *s)},
                           {u"icon"_s, chat::contactMenuIcon(entry)}});
  return out;
}

void ContactCardModel::add()
{
  const QPointer<ChatRepository> repo = repositoryOf(scope_);
  // Scope and language are looked up when the answer comes, as either may be gone by then; in that
  // case nothing is shown.
  const auto said = [this](bool added) {
    if (const S* s = language())
      if (Scope* scope = scope_.get())
        scope->read(toastsProvider).show(chat::addedText(added, *s));
  };
  if (!repo) {
    // Signed out: nothing is sent.
    said(false);
    return;
  }
  // Number and name are copied at the tap, so a contact set later does not alter the request.
  // Failure and cancellation show the same toast as a refusal.
  run([repo, phone = fields_.phone,
       name = fields_.name()] { return chat::addToContacts(repo, phone, name); },
      said,
      {.busy = false,
       .failed = [said](const std::exception&) { said(false); },
       .cancelled = [said] { said(false); },
       .lane = kAddLane});
}

void ContactCardModel::message()
{
  const auto failed = [this] { toast(u"Something went wrong"_s, u"مشکلی پیش آمد"_s); };
  const QPointer<ChatRepository> repo = repositoryOf(scope_);
  if (!repo || !hasAccount()) {
    failed();
    return;
  }
  // The id is copied, since the lookup may be replaced while the chat is being opened. Unlike
  // add(), no handler for cancellation is given.
  run([repo, user = account()->id] { return chat::directChatLocation(repo, user); },
      [this](const QString& location) {
        if (Scope* scope = scope_.get())
          appGo(*scope, location);
      },
      {.busy = false,
       .failed = [failed](const std::exception&) { failed(); },
       .lane = kMessageLane});
}

void ContactCardModel::copyNumber()
{
  // The plain number is copied, not phoneLine(), whose direction marks would be pasted along with
  // it.
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(fields_.phone);
  toast(u"Copied to clipboard"_s, u"کپی شد"_s);
}

void ContactCardModel::toast(const QString& en, const QString& fa)
{
  Scope* scope = scope_.get();
  const S* s = language();
  if (scope && s)
    scope->read(toastsProvider).show(s->t(en, fa));
}

} // namespace quorel
