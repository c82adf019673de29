#pragma once

// What a bot tells about itself in its empty direct chat ("What can this bot do?"): its bio and
// its description picture, read from the bot's profile record.
//
//   if (const auto intro = BotIntro::fromProfile(profile.value())) ... intro->bio ...
//
// The bio is the record's `bio` shown as text and trimmed; the picture is `description_photo_url`
// of the `bot_info` object (none when `bot_info` is no object or the address no text). With
// neither there is nothing to show.

#include <QJsonObject>
#include <QString>

#include <optional>

namespace quorel {

struct BotIntro
{
  QString bio;
  /// As the server sent it (often relative).
  QString picture;

  bool operator==(const BotIntro&) const = default;

  /// None while nothing is loaded (an empty record) or when there is neither bio nor picture.
  static std::optional<BotIntro> fromProfile(const QJsonObject& profile);
};

} // namespace quorel
