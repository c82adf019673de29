/*
 * Keeps three displayed values in step with one bot's profile. Attaching a scope or changing the
 * id selects the profile again through follow(), and read() derives the values from it, both then
 * and on each later change of the profile.
 */
#include "features/composer/qml/bot_intro_model.h"

#include "chat/chat_providers.h"
#include "chat/repository_provider.h"
#include "features/composer/bot_intro.h"

namespace quorel {

BotIntroModel::BotIntroModel(QObject* parent)
    : ScreenModel(parent)
{}

BotIntroModel::~BotIntroModel() = default;

void BotIntroModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  follow();
}

void BotIntroModel::setBotIdValue(double id)
{
  const qint64 bot = qint64(id);
  if (bot == botId_)
    return;
  botId_ = bot;
  emit botIdChanged();
  follow();
}

void BotIntroModel::follow()
{
  // The profile is shared and may live on elsewhere, so dropping the pointer alone could leave its
  // signal connected to this model.
  if (profile_)
    profile_->disconnect(this);
  profile_.reset();
  Scope* scope = scope_.get();
  if (scope && botId_ > 0) {
    profile_ = scope->read(profileProvider, botId_);
    connect(profile_.get(), &UserProfile::changed, this, &BotIntroModel::read);
  }
  // Runs without a profile too, which clears the card of the previous bot.
  read();
}

void BotIntroModel::read()
{
  const std::optional<BotIntro> intro =
      profile_ ? BotIntro::fromProfile(profile_->value()) : std::nullopt;
  const AccountRepository* account = scope_.read(repositoryProvider);
  const ChatRepository* repo = account ? account->get() : nullptr;
  const bool shown = intro.has_value();
  const QString bio = intro ? intro->bio : QString();
  // The picture shows only with an account to make its address absolute.
  const QString picture =
      intro && repo && !intro->picture.isEmpty() ? repo->absolute(intro->picture) : QString();
  // A profile change that leaves these three values alone emits nothing.
  if (shown == shown_ && bio == bio_ && picture == picture_)
    return;
  shown_ = shown;
  bio_ = bio;
  picture_ = picture;
  emit introChanged();
}

} // namespace quorel
