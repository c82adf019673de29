#pragma once

// Waveform: a voice note's levels as rounded bars across the full width, the played part in
// `playedColor` (geometry in media/waveform.h). With an `onSeek` handler, a press anywhere in
// the box and every update of a horizontal drag call it with the pointer's x / width kept
// within 0 and 1; without one it ignores the pointer.
//
//   Waveform {
//       width: 200
//       levels: voice.levels
//       progress: player.progress
//       playedColor: Theme.tokens.accent
//       restColor: Theme.tokens.textHint
//       onSeek: fraction => player.seekTo(fraction)
//   }
//
// The first level is always at the left edge: lay it out left to right in Persian too.

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class WaveformItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Waveform)
  Q_PROPERTY(QList<qreal> levels READ levels WRITE setLevels NOTIFY levelsChanged)
  Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY progressChanged)
  Q_PROPERTY(QColor playedColor READ playedColor WRITE setPlayedColor NOTIFY playedColorChanged)
  Q_PROPERTY(QColor restColor READ restColor WRITE setRestColor NOTIFY restColorChanged)
  Q_PROPERTY(bool seeking READ seeking NOTIFY seekingChanged)

public:
  explicit WaveformItem(QQuickItem* parent = nullptr);

  QList<qreal> levels() const { return levels_; }
  void setLevels(const QList<qreal>& levels);
  qreal progress() const { return progress_; }
  void setProgress(qreal progress);
  QColor playedColor() const { return playedColor_; }
  void setPlayedColor(const QColor& color);
  QColor restColor() const { return restColor_; }
  void setRestColor(const QColor& color);
  /// A horizontal drag is under way.
  bool seeking() const { return dragging_; }

  void paint(QPainter* painter) override;

signals:
  void levelsChanged();
  void progressChanged();
  void playedColorChanged();
  void restColorChanged();
  void seekingChanged();
  /// The pointer asks for `fraction` (0 to 1) of the note.
  void seek(qreal fraction);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseUngrabEvent() override;

private:
  bool seekable() const;
  void setDragging(bool dragging);

  QList<qreal> levels_;
  qreal progress_ = 0;
  QColor playedColor_ = Qt::black;
  QColor restColor_ = Qt::gray;
  qreal pressX_ = 0;
  bool dragging_ = false;
};

} // namespace quorel
