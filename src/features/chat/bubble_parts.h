#pragma once

// The rules of the small pieces a message row is made of: the text of a reply's preview, the
// delivery mark of an own message, and the pointer gestures around a row (a leftward drag
// that answers a message, a double click that reacts to it, the taps and long presses of one
// button).
//
//   chat::quotePreview(parent, u"This message was deleted"_s)   // "…" when parent is {}
//   chat::deliveryMark(mine, state, local, read)                 // DeliveryMark::read, ...
//
// A reply's parent and a row's message are the maps MessageWindowModel::messageAt gives (its
// role names): body, attachments (JSON text), authorName, deleted, ...

#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <optional>

class QObject;
class QPointerEvent;

namespace quorel::chat {

/// The preview text of the message a reply answers: "…" when it is not loaded (an empty map),
/// `deletedText` when it was deleted, its body as plain text ("" for a sealed one, which only
/// its own view opens), "📎 " and its first file's name when it has no body, else "".
QString quotePreview(const QVariantMap& parent, const QString& deletedText);

enum class DeliveryMark
{
  none,   ///< not the user's message
  failed, ///< state 2
  clock,  ///< local: waiting or uploading
  read,   ///< the other side has read it
  sent,
};

/// The mark after the time of a message; state 2 (failed) wins over `local`.
DeliveryMark deliveryMark(bool mine, int state, bool local, bool read);

/// Whether a message has the comments bar: a stored, undeleted text post of a channel whose
/// comments are on or that already has comments.
bool commentsShown(const QString& roomType, const QString& kind, bool deleted, qint64 seq,
                   bool commentsEnabled, qint64 comments);
/// Whether a message's meta may hold a bot's buttons (it names a keyboard or an invoice); a
/// deleted message has none.
bool mayHaveKeyboard(const QString& meta, bool deleted);

/// Dragging a message to the left to answer it. Only leftward movement past the slop claims
/// the pointer, so a rightward drag (going back) stays with the page.
class SwipeReply
{
public:
  static constexpr qreal kEdge = 28;      ///< drags starting this near a window edge do nothing
  static constexpr qreal kMaxOffset = 72; ///< the row moves at most this far
  static constexpr qreal kReplyAt = 48;   ///< released at least this far, it answers
  static constexpr qreal kBadgeFrom = 6;  ///< the badge shows past this
  static constexpr qreal kDefaultTouchSlop = 18;
  static constexpr int kReturnMs = 160;

  /// Whether a movement of `dx` (signed, screen pixels) claims the pointer: past 1 pixel to the
  /// left for a mouse, past the touch slop (18 when the device has none) otherwise.
  static bool claims(qreal dx, bool mouse, qreal touchSlop = 0);

  /// A drag starts at horizontal screen position `x` in a window `windowWidth` wide.
  void start(qreal x, qreal windowWidth);
  /// The pointer moved by `dx`.
  void update(qreal dx);
  /// The drag ended: whether it answers the message. The offset goes back to 0.
  bool end();
  void cancel();

  bool active() const { return active_; }
  qreal offset() const { return offset_; }
  bool badgeShown() const { return -offset_ > kBadgeFrom; }
  qreal badgeScale() const;
  qreal badgeOpacity() const;

private:
  qreal offset_ = 0;
  bool active_ = false;
};

/// Whether a pointer event comes from a mouse (rather than a touch, or a mouse event made
/// from one).
bool fromMouse(const QPointerEvent* event);

/// One pointer followed for a swipe to reply, from its press: it claims the point once it moves
/// to the left past the slop (a vertical drag leaves it to the list), follows it and lets it go.
/// A mouse event that stands for a touch is left alone (the touch counts).
class SwipeTracker
{
public:
  enum class Step
  {
    none,     ///< not the drag's: leave the event to others
    claimed,  ///< the drag took the point (grabbed for `grabber`) and the row moved
    moved,    ///< the row moved
    released, ///< let go short of answering: the row goes back
    answered, ///< let go far enough: answer the message
  };

  /// Takes a pointer event of an item in a window `windowWidth` wide; every step but `none`
  /// uses the event.
  Step handle(QPointerEvent* event, QObject* grabber, qreal windowWidth);
  /// Drops the pointer and puts the row back.
  void cancel();

  bool grabbed() const { return grabbed_; }
  const SwipeReply& drag() const { return drag_; }

private:
  SwipeReply drag_;
  bool tracking_ = false;
  bool grabbed_ = false;
  int pointId_ = -1;
  QPointF pressScene_;
  qreal lastX_ = 0;
};

/// Two primary-button clicks close together in time and place, told from raw presses and
/// releases (no gesture arena: single clicks are never held back).
class DoubleClick
{
public:
  static constexpr qreal kClickSlop = 18;    ///< a release further from its press was a drag
  static constexpr qint64 kIntervalMs = 450; ///< 1.5 × the double-tap timeout
  static constexpr qreal kDistance = 100;    ///< between the two releases

  /// A press of pointer `id` with `buttons` (exactly the primary button counts).
  void press(int id, Qt::MouseButtons buttons, QPointF position, qint64 ms);
  /// A release of pointer `id`: whether it completes a double click (with an action set).
  bool release(int id, QPointF position, qint64 ms, bool hasAction = true);

private:
  struct Point
  {
    int id = 0;
    QPointF position;
    qint64 ms = 0;
  };
  std::optional<Point> lastDown_;
  std::optional<Point> lastUp_;
};

/// The taps and long presses of one button on a row, read as Qt Quick's tap handler reads them
/// with its drag threshold: a press and its release over the row, the pointer never having
/// moved past the threshold on either axis nor off the row in between and held for less than
/// the long-press time (by the events' time stamps), is a tap; a tap soon after the last one and
/// near it counts on from it (2: a double tap). The long-press time passing while the press is
/// held (by the clock) is a long press. One pointer at a time.
struct TapLimits
{
  /// The furthest a pointer may move on either axis (the style's drag distance).
  qreal dragThreshold = 10;
  /// A tap within this time and distance of the last counts on from it.
  qint64 multiTapMs = 400;
  qreal mouseTapDistance = 5;
  qreal touchTapDistance = 10;
  /// Held this long, a press is no tap.
  qint64 longPressMs = 800;
};

class RowTap
{
public:
  explicit RowTap(TapLimits limits = {})
      : limits_(limits)
  {}

  /// Pointer `id` pressed at `scene` (scene coordinates) at `ms` (the event's time stamp):
  /// whether that starts a press (the long-press time starts with it). A press while one is
  /// held, or off the row, does not.
  bool press(int id, QPointF scene, qint64 ms, bool inside);
  /// Pointer `id` moved to `scene`: whether the press still holds (past the threshold or off
  /// the row, it is over, and no tap).
  bool move(int id, QPointF scene, bool inside);
  /// The long-press time passed on the clock: whether that is a long press of the press held
  /// (once per press).
  bool hold();
  /// Pointer `id` released at `scene` at `ms`: the tap's count, 0 when it was no tap.
  int release(int id, QPointF scene, qint64 ms, bool inside, bool touch);
  /// The press ends without a tap (the pointer was taken away).
  void cancel();

  bool pressed() const { return pressed_; }

private:
  TapLimits limits_;
  bool pressed_ = false;
  bool held_ = false;
  int id_ = 0;
  QPointF pressAt_;
  qint64 pressMs_ = 0;
  int count_ = 0;
  std::optional<qint64> lastTapMs_;
  QPointF lastTapAt_;
};

} // namespace quorel::chat
