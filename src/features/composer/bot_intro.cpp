/*
 * Reads a bot's bio and picture from its profile and answers nothing when both are empty.
 */
#include "features/composer/bot_intro.h"

#include "chat/reply_keyboard.h"

using namespace Qt::StringLiterals;

namespace quorel {

std::optional<BotIntro> BotIntro::fromProfile(const QJsonObject& profile)
{
  BotIntro intro;
  intro.bio = jsonAsText(profile.value("bio"_L1)).trimmed();
  const QJsonValue info = profile.value("bot_info"_L1);
  if (info.isObject()) {
    const QJsonValue picture = info.toObject().value("description_photo_url"_L1);
    if (picture.isString())
      intro.picture = picture.toString().trimmed();
  }
  // Checked after trimming, so a bio of blanks alone counts as no bio.
  if (intro.bio.isEmpty() && intro.picture.isEmpty())
    return std::nullopt;
  return intro;
}

} // namespace quorel
