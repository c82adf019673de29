#pragma once

// What the message bubble draws of one row, decided once per row version: the colours it uses,
// whether it has a frame, its corners, the sections of its column from top to bottom and which
// kind of body it shows. The views read these values and hold no rules of their own.
//
//   BubbleInputs in{.mine = row.mine, .firstInGroup = row.firstInGroup, .myId = me};
//   BubbleData b = deriveBubble(message, in);
//   b.sections  // ["senderName", "forwarded", "reply", "body", "spacer", "footer"]
//   b.body      // "text"

#include "features/chat/message_meta.h"
#include "store/records.h"

#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace quorel::chat {

/// The largest width of a framed bubble in a window `windowWidth` logical pixels wide: above
/// 1100 the window less the 340-pixel room list, times 0.45, else 0.85 of the window; then kept
/// within 220..640.
double bubbleWidthLimit(double windowWidth);

/// What a bubble depends on besides its message.
struct BubbleInputs
{
  bool mine = false;
  bool firstInGroup = false;
  /// The compact message style: flat rows, no frames, the colours of others' messages.
  bool compact = false;
  /// The interface reads right to left (the corners follow the reading direction).
  bool rightToLeft = false;
  qint64 myId = 0;
  /// The author's cached user row; none while it is not cached.
  std::optional<db::User> author = {};
  /// The message it answers, when it is in the loaded window.
  const db::Message* parent = nullptr;
};

/// The body a bubble shows: the first case that applies.
enum class BodyCase
{
  Deleted,
  Sticker,
  Poll,
  Location,
  BigEmoji,
  Sealed,
  Game,
  Contact,
  Text,
  None,
};
QString bodyCaseName(BodyCase c);

/// A sealed secret-chat body ("e2e1:" and the ciphertext): never drawn as text.
bool isSealedBody(const QString& body);

class BubbleData
{
  Q_GADGET
  Q_PROPERTY(bool system MEMBER system CONSTANT)
  Q_PROPERTY(bool ownColours MEMBER ownColours CONSTANT)
  Q_PROPERTY(bool local MEMBER local CONSTANT)
  Q_PROPERTY(bool failed MEMBER failed CONSTANT)
  Q_PROPERTY(bool deleted MEMBER deleted CONSTANT)
  Q_PROPERTY(bool bare MEMBER bare CONSTANT)
  Q_PROPERTY(bool framed MEMBER framed CONSTANT)
  Q_PROPERTY(bool bigEmoji MEMBER bigEmoji CONSTANT)
  Q_PROPERTY(int emojiCount MEMBER emojiCount CONSTANT)
  Q_PROPERTY(int emojiSize MEMBER emojiSize CONSTANT)
  Q_PROPERTY(bool isSticker MEMBER isSticker CONSTANT)
  Q_PROPERTY(bool allPictures MEMBER allPictures CONSTANT)
  Q_PROPERTY(QString name MEMBER name CONSTANT)
  Q_PROPERTY(QString avatarUrl MEMBER avatarUrl CONSTANT)
  Q_PROPERTY(double radiusTopLeft MEMBER radiusTopLeft CONSTANT)
  Q_PROPERTY(double radiusTopRight MEMBER radiusTopRight CONSTANT)
  Q_PROPERTY(double radiusBottomLeft MEMBER radiusBottomLeft CONSTANT)
  Q_PROPERTY(double radiusBottomRight MEMBER radiusBottomRight CONSTANT)
  Q_PROPERTY(QStringList sections MEMBER sections CONSTANT)
  Q_PROPERTY(bool leadSections MEMBER leadSections CONSTANT)
  Q_PROPERTY(QString body MEMBER body CONSTANT)
  Q_PROPERTY(QString bodyText MEMBER bodyText CONSTANT)
  Q_PROPERTY(bool bodySealed MEMBER bodySealed CONSTANT)
  Q_PROPERTY(bool oneTextBlock MEMBER oneTextBlock CONSTANT)
  Q_PROPERTY(bool replySealed MEMBER replySealed CONSTANT)
  Q_PROPERTY(QVariantMap meta MEMBER meta CONSTANT)
  Q_PROPERTY(QVariantList album MEMBER album CONSTANT)
  Q_PROPERTY(QVariantList attachments MEMBER attachments CONSTANT)
  Q_PROPERTY(QVariantList localFiles MEMBER localFiles CONSTANT)
  Q_PROPERTY(QVariantList reactions MEMBER reactions CONSTANT)
  Q_PROPERTY(bool plain MEMBER plain CONSTANT)
  Q_PROPERTY(bool hosted MEMBER hosted CONSTANT)
  Q_PROPERTY(QDateTime createdAt MEMBER createdAt CONSTANT)
  Q_PROPERTY(int deliveryState MEMBER deliveryState CONSTANT)
  Q_PROPERTY(bool starred MEMBER starred CONSTANT)
  Q_PROPERTY(bool pinned MEMBER pinned CONSTANT)
  Q_PROPERTY(bool edited MEMBER edited CONSTANT)

public:
  static constexpr double kRadius = 18;
  static constexpr double kSmallRadius = 5;

  /// A system message: drawn as a centred line, nothing else below.
  bool system = false;
  /// The own-bubble colours: the user's own message in the bubbles style.
  bool ownColours = false;
  /// Not stored by the server yet (negative seq).
  bool local = false;
  bool failed = false;
  bool deleted = false;
  /// Drawn without a frame: big emoji, a sticker, or pictures (or local files) without a body.
  bool bare = false;
  /// Inset and decorated: neither bare nor the compact style.
  bool framed = false;
  bool bigEmoji = false;
  int emojiCount = 0;
  /// The font size of big emoji (48, 38 or 30), 0 otherwise.
  int emojiSize = 0;
  bool isSticker = false;
  bool allPictures = false;
  /// The author's display name while the user row is cached, else the name the message carries.
  QString name;
  /// The cached user row's avatar, "" without one.
  QString avatarUrl;
  double radiusTopLeft = kRadius;
  double radiusTopRight = kRadius;
  double radiusBottomLeft = kRadius;
  double radiusBottomRight = kRadius;
  /// The sections of the column, top to bottom: "senderName", "viaBot", "story",
  /// "application", "forwarded", "quote", "reply", "album", "attachments", "localFiles",
  /// "body", "link", "spacer", "compactReactions", "footer", "failure".
  QStringList sections;
  /// Whether any section stands between the sender's name and the body ("viaBot" to
  /// "localFiles"): a view makes those, all rare, only when one is there.
  bool leadSections = false;
  /// bodyCaseName() of the body shown.
  QString body;
  BodyCase bodyCase = BodyCase::None;
  /// The body as drawn: trimmed for big emoji, as stored otherwise ("" for a sealed one, which
  /// only SealedText opens from the row's body).
  QString bodyText;
  /// The body is sealed: a location's label and text below the map open through SealedText too.
  bool bodySealed = false;
  /// The body is text of one block (no code fence, not a bridged text): one run of text draws
  /// it, without a view of blocks.
  bool oneTextBlock = false;
  /// The answered message (in the window) has a sealed body: its preview opens it too.
  bool replySealed = false;
  /// The meta values present, under their keys ("forwarded_from", "poll", "location" as
  /// {lat, lng, accuracy}, ...; "tg_entities" and "tg_text" together or not at all).
  QVariantMap meta;
  /// The album items (two or more) and the attachments drawn one by one, as maps.
  QVariantList album;
  QVariantList attachments;
  QVariantList localFiles;
  /// The chips: {emoji, count, mine}.
  QVariantList reactions;

  /// The common bubble: framed text of one block (or a deleted message's line), or big emoji,
  /// with at most the sender's name, the initials of a run's first message (no photo), the
  /// via-bot and forwarded lines, the answered message's preview (not sealed), the reactions
  /// and the footer; no keyboard. PlainBubble draws it as one item instead of the sections.
  bool plain = false;
  /// Drawn by PlainBubble too: every plain bubble, and those that add to what it draws only the
  /// common cards, which it makes as views of their own: a sticker, a poll or a place (with a
  /// label of one block, not sealed) for a body, the album and the attachments, a link preview,
  /// and the author's photo on a run's first message.
  bool hosted = false;
  /// What the footer shows of the message: its time, delivery state and marks.
  QDateTime createdAt;
  int deliveryState = 0;
  bool starred = false;
  bool pinned = false;
  bool edited = false;

  /// Which derivation made it (set by its holder; 0 when nobody counts). Bubbles with a
  /// version are equal only when they come from one derivation, so comparing two rows'
  /// bubbles stays cheap; without one every value is compared.
  quint64 version = 0;

  bool hasSection(const QString& s) const { return sections.contains(s); }
  bool operator==(const BubbleData& o) const
  {
    if (version != 0 || o.version != 0)
      return version == o.version;
    return sameValues(o);
  }

private:
  bool sameValues(const BubbleData& o) const;
};

/// The bubble of `m` (a system message gives only `system`).
BubbleData deriveBubble(const db::Message& m, const BubbleInputs& in);

} // namespace quorel::chat

Q_DECLARE_METATYPE(quorel::chat::BubbleData)
