#pragma once

// What a batch of new messages becomes: one alert record per message (title, text, avatar;
// locked rooms hide their content), then either system notifications (one per room, or one
// summary when at least four messages of more than one room came together) or one in-app
// banner for the last message.
//
//   std::vector<Alert> alerts;
//   for (const NewMessageEvent& e : batch) alerts.push_back(alertFor(e, roomFacts, locked, fa));
//   BatchPlan plan = planBatch(alerts, inFront, systemAvailable, fa);

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace quorel {

/// One new message of another person: {"room", "message", "muted"} of the repository.
struct NewMessageEvent
{
  qint64 room = 0;
  QJsonObject message;
  bool muted = false;

  static NewMessageEvent fromJson(const QJsonObject& event);
};

/// What the local cache knows of a message's room.
struct RoomFacts
{
  QString type;
  QString name;
  QString peerName;
  QString avatarUrl;
  QString peerAvatarUrl;
};

struct Alert
{
  qint64 room = 0;
  QString title;
  QString text;
  QString avatar; // empty: initials

  bool operator==(const Alert&) const = default;
};

/// The alert of one message. `room` is none when the room is not in the cache; `locked`
/// hides the content; `persian` chooses the language of the hidden content's texts. A sealed
/// body (a secret chat's, which the caller could not open) shows as "You have a new message".
Alert alertFor(const NewMessageEvent& event, const std::optional<RoomFacts>& room, bool locked,
               bool persian);

/// One system notification. `id` is the room id, 0 for the summary; `payload` the room id as
/// text (none for the summary, which opens nothing).
struct SystemNote
{
  qint64 id = 0;
  QString title;
  QString body;
  std::optional<QString> payload;

  bool operator==(const SystemNote&) const = default;
};

struct BatchPlan
{
  std::vector<SystemNote> notes;
  /// Set when the batch is shown in the window instead.
  std::optional<Alert> banner;
};

/// The announcement of a batch (alerts in arrival order, not empty). `systemAvailable` is
/// whether the system's notification service could be reached.
BatchPlan planBatch(const std::vector<Alert>& alerts, bool inFront, bool systemAvailable,
                    bool persian);

/// "Quorel" / "کورل".
QString appTitle(bool persian);
/// "You have a new message", for texts that may not be shown.
QString newMessageText(bool persian);

} // namespace quorel
