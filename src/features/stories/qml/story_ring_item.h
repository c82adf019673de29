#pragma once

// The ring of StoryRing.qml: a disc of `size` whose outer band is the ring (2.4 px of the sweep
// gradient while something is unseen, 1.6 px of `seenColor` otherwise), and inside it a disc of
// `gapColor` that leaves 2.2 px round the avatar drawn above it.
//
//   StoryRingPaint { width: 68; height: 68; unseen: true; accent: Theme.tokens.accent
//                    seenColor: Theme.tokens.textHint; gapColor: Theme.tokens.background }

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace quorel {

/// The ring's width, and the gap between it and the avatar.
double storyRingWidth(bool unseen);
inline constexpr double kStoryRingGap = 2.2;
/// The sweep gradient's colours, clockwise from three o'clock.
QList<QColor> storyRingColors(const QColor& accent);
/// Draws the ring and the gap of a `size` square at the origin.
void paintStoryRing(QPainter& painter, double size, bool unseen, const QColor& accent,
                    const QColor& seenColor, const QColor& gapColor);

class StoryRingItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(StoryRingPaint)
  Q_PROPERTY(bool unseen READ unseen WRITE setUnseen NOTIFY lookChanged)
  Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY lookChanged)
  Q_PROPERTY(QColor seenColor READ seenColor WRITE setSeenColor NOTIFY lookChanged)
  Q_PROPERTY(QColor gapColor READ gapColor WRITE setGapColor NOTIFY lookChanged)

public:
  explicit StoryRingItem(QQuickItem* parent = nullptr);

  bool unseen() const { return unseen_; }
  void setUnseen(bool on);
  QColor accent() const { return accent_; }
  void setAccent(const QColor& c);
  QColor seenColor() const { return seen_; }
  void setSeenColor(const QColor& c);
  QColor gapColor() const { return gap_; }
  void setGapColor(const QColor& c);

  void paint(QPainter* painter) override;

signals:
  void lookChanged();

private:
  void changed();

  bool unseen_ = false;
  QColor accent_;
  QColor seen_;
  QColor gap_;
};

} // namespace quorel
