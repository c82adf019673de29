#pragma once

// VoiceCardBody: the voice card (VoiceCard.qml) as one item, its parts made and laid out in C++
// with no bindings. It paints the round button (the disc, or a music file's cover under a dark
// veil, and the play or pause icon) and a music file's name; its children are the waveform
// ("voice-wave", seeking on the current card only) and the time ("voice-time"). Always left to
// right, 280 wide, as high as its column (at least 42); the column and the button are centred
// on its height. A press and release on the button plays or pauses; its state is `model`.
//
//   VoiceCardBody { track: choice.track; mine: true; name: choice.cardName; queue: run
//                   onFailed: Nav.showToast(...) }
//
// The fonts and colours are the window's theme; a cover is shown round where shaders run and
// square under Qt Quick's software renderer, as the player's other covers are.

#include "audio/qml/voice_card_model.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class SObject;
class ThemeObject;
class WaveformItem;

/// One line of text painted as a picture, left aligned (a voice card's time).
class VoiceCardLabel : public QQuickPaintedItem
{
  Q_OBJECT
  QML_ANONYMOUS
  Q_PROPERTY(QString text READ text NOTIFY textChanged)

public:
  explicit VoiceCardLabel(QQuickItem* parent = nullptr);

  QString text() const { return text_; }
  /// Sets the text and its look; the label takes the size of the text's line.
  void show(const QString& text, const QFont& font, const QColor& colour);

  void paint(QPainter* painter) override;

signals:
  void textChanged();

private:
  QString text_;
  QFont font_;
  QColor colour_;
};

class VoiceCardItem : public QQuickPaintedItem
{
  Q_OBJECT
  QML_NAMED_ELEMENT(VoiceCardBody)
  /// The track's JSON form.
  Q_PROPERTY(QVariantMap track READ track WRITE setTrack NOTIFY trackChanged)
  Q_PROPERTY(bool mine READ mine WRITE setMine NOTIFY mineChanged)
  /// The play queue (a TrackQueueSource), or null.
  Q_PROPERTY(QObject* queue READ queue WRITE setQueue NOTIFY queueChanged)
  /// A label above the waveform (a music file's name); empty for voice notes.
  Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
  Q_PROPERTY(QColor textColor READ textColor NOTIFY lookChanged)
  Q_PROPERTY(quorel::VoiceCardModel* model READ model CONSTANT)
  /// The button's top (it is 42 square at the card's left).
  Q_PROPERTY(qreal buttonY READ buttonY NOTIFY laidOut)

public:
  explicit VoiceCardItem(QQuickItem* parent = nullptr);
  ~VoiceCardItem() override;

  QVariantMap track() const { return model_->trackJson(); }
  void setTrack(const QVariantMap& track);
  bool mine() const { return mine_; }
  void setMine(bool mine);
  QObject* queue() const { return model_->queue(); }
  void setQueue(QObject* queue);
  QString name() const { return name_; }
  void setName(const QString& name);
  QColor textColor() const;
  VoiceCardModel* model() const { return model_; }
  qreal buttonY() const { return buttonY_; }

  void paint(QPainter* painter) override;

signals:
  void trackChanged();
  void mineChanged();
  void queueChanged();
  void nameChanged();
  void lookChanged();
  void laidOut();
  /// The pressed track could not be played within 20 s.
  void failed();

protected:
  void componentComplete() override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;
  void geometryChange(const QRectF& now, const QRectF& before) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void hoverMoveEvent(QHoverEvent* event) override;
  void hoverLeaveEvent(QHoverEvent* event) override;

private:
  void attach();
  void relayout();
  void place();
  void showState();
  void readCover();
  bool onButton(QPointF point) const;

  VoiceCardModel* model_ = nullptr;
  WaveformItem* wave_ = nullptr;
  VoiceCardLabel* time_ = nullptr;
  ThemeObject* theme_ = nullptr;
  SObject* language_ = nullptr;

  bool mine_ = false;
  QString name_;
  // The cover as decoded (null: none, or none that decodes) and whether there is one at all.
  QImage cover_;
  bool hasCover_ = false;
  bool pressed_ = false;

  // The layout: the name's line, the column's height and top, the button's top.
  qreal nameHeight_ = 0;
  qreal columnHeight_ = 0;
  qreal buttonY_ = 0;
  bool software_ = false;
};

} // namespace quorel
