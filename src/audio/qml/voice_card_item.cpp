/*
 * Paints the voice card's button, cover and name, and keeps the waveform and the time as child
 * items. The setters hand the track and queue to the model; its signals come back through
 * showState, which colours the waveform and fills the time, and through readCover, which decodes
 * the cover. relayout measures the column and place then positions the children from those
 * heights, so a change of name, side or look takes relayout while a plain resize needs place
 * alone. Both relayout and showState return early until the component is complete.
 */
#include "audio/qml/voice_card_item.h"

#include "media/preview_bytes.h"
#include "ui/qml/colours.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/waveform_item.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTextLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kWidth = 280;
constexpr qreal kButton = 42;
constexpr qreal kGap = 10;
constexpr qreal kWaveHeight = 28;
constexpr qreal kWaveGap = 2;
constexpr qreal kTimeRow = 18;

/// The line of `text` in `font`, laid out as Qt Quick's texts are (design metrics).
QSizeF measure(const QString& text, const QFont& font)
{
  // An empty text is measured as a space, so the result keeps the font's line height while its
  // width is given as 0.
  QTextLayout layout(text.isEmpty() ? u" "_s : text, font);
  QTextOption option;
  option.setUseDesignMetrics(true);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (!line.isValid()) {
    layout.endLayout();
    return {};
  }
  // Far wider than a real line, so nothing wraps and naturalTextWidth gives the whole text.
  line.setLineWidth(1e6);
  layout.endLayout();
  return {text.isEmpty() ? 0 : line.naturalTextWidth(), line.height()};
}

/// `text` in `font` on one line starting at `at`, cut with an ellipsis at `width`.
void drawLine(QPainter* painter, const QString& text, const QFont& font, QPointF at, qreal width)
{
  const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setUseDesignMetrics(true);
  // With the direction left to the text, a line opening with a right-to-left letter would be
  // aligned to the right end of `width`.
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(width);
  layout.endLayout();
  layout.draw(painter, at);
}

} // namespace

// ---- VoiceCardLabel ----

VoiceCardLabel::VoiceCardLabel(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void VoiceCardLabel::show(const QString& text, const QFont& font, const QColor& colour)
{
  const bool changed = text != text_;
  // A change of font or colour alone resizes and repaints but sends no textChanged.
  if (!changed && font == font_ && colour == colour_)
    return;
  text_ = text;
  font_ = font;
  colour_ = colour;
  const QSizeF size = measure(text_, font_);
  // Rounded up so that the last pixel column is not cut: a text 31.2 wide gets an item 32 wide.
  setSize(QSizeF(std::ceil(size.width()), size.height()));
  update();
  if (changed)
    emit textChanged();
}

void VoiceCardLabel::paint(QPainter* painter)
{
  painter->setPen(colour_);
  // The elision measures with QFontMetricsF and the item's size comes from design metrics; the
  // extra pixel keeps a small difference between them from cutting a text that fits.
  drawLine(painter, text_, font_, QPointF(0, 0), width() + 1);
}

// ---- VoiceCardItem ----

VoiceCardItem::VoiceCardItem(QQuickItem* parent)
    : QQuickPaintedItem(parent)
    , model_(new VoiceCardModel(this))
    , wave_(new WaveformItem(this))
    , time_(new VoiceCardLabel(this))
{
  setAntialiasing(true);
  setImplicitWidth(kWidth);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
  wave_->setObjectName(u"voice-wave"_s);
  time_->setObjectName(u"voice-time"_s);
  connect(model_, &VoiceCardModel::stateChanged, this, &VoiceCardItem::showState);
  connect(model_, &VoiceCardModel::trackChanged, this, [this] {
    wave_->setLevels(model_->levels());
    readCover();
  });
  connect(model_, &VoiceCardModel::failed, this, &VoiceCardItem::failed);
  connect(wave_, &WaveformItem::seek, model_, &VoiceCardModel::seekTo);
}

VoiceCardItem::~VoiceCardItem() = default;

void VoiceCardItem::setTrack(const QVariantMap& track)
{
  if (track == model_->trackJson())
    return;
  model_->setTrackJson(track);
  emit trackChanged();
}

void VoiceCardItem::setMine(bool mine)
{
  if (mine_ == mine)
    return;
  mine_ = mine;
  emit mineChanged();
  // textColor depends on mine_, so its bindings must be told as well.
  emit lookChanged();
  relayout();
}

void VoiceCardItem::setQueue(QObject* queue)
{
  if (queue == model_->queue())
    return;
  model_->setQueue(queue);
  emit queueChanged();
}

void VoiceCardItem::setName(const QString& name)
{
  if (name_ == name)
    return;
  name_ = name;
  emit nameChanged();
  relayout();
}

QColor VoiceCardItem::textColor() const
{
  // Default tokens stand in until a theme is followed, so the colour can be read at any time.
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  return mine_ ? tokens.ownBubbleText() : tokens.peerBubbleText();
}

void VoiceCardItem::componentComplete()
{
  QQuickPaintedItem::componentComplete();
  // The model finds the window's player, language and clock through this item's engine.
  if (QQmlContext* context = qmlContext(this))
    QQmlEngine::setContextForObject(model_, context);
  // The model is made in C++, so the QML engine does not complete it. This call must come after
  // the context is set, because the model looks up its engine here.
  static_cast<QQmlParserStatus*>(model_)->componentComplete();
  attach();
  relayout();
}

void VoiceCardItem::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickPaintedItem::itemChange(change, value);
  // A card can enter its window after it completes, so the look, and the renderer that relayout
  // asks the window for, are tried again here.
  if (change == ItemSceneChange && value.window) {
    attach();
    relayout();
  }
}

void VoiceCardItem::geometryChange(const QRectF& now, const QRectF& before)
{
  QQuickPaintedItem::geometryChange(now, before);
  if (now.size() != before.size())
    place();
}

void VoiceCardItem::attach()
{
  // A theme already held means the look is followed; going on would connect its signals twice.
  if (theme_)
    return;
  if (followLook(this, theme_, language_, &VoiceCardItem::relayout)) {
    connect(theme_, &ThemeObject::changed, this, &VoiceCardItem::lookChanged);
    // An earlier read may have found no scope to take the bytes from, so the cover is read again.
    readCover();
  }
}

void VoiceCardItem::readCover()
{
  const QString cover = model_->cover();
  hasCover_ = !cover.isEmpty();
  // Cleared first, so a cover that cannot be read does not leave the previous track's picture.
  cover_ = QImage();
  if (hasCover_) {
    Scope* scope = maybeScopeOf(qmlEngine(this));
    const std::optional<QByteArray> bytes =
        scope ? scope->read(previewCacheProvider).bytes(cover) : std::nullopt;
    if (bytes)
      cover_.loadFromData(*bytes);
  }
  update();
}

void VoiceCardItem::relayout()
{
  if (!isComponentComplete())
    return;
  software_ = softwareRenderer(window());
  nameHeight_ = name_.isEmpty() ? 0 : measure(name_, lookFont(theme_, 13, 500)).height();
  // Without a name the column is 0 + 28 + 2 + 18 = 48 high; a name line of 17 makes it 65.
  columnHeight_ = nameHeight_ + kWaveHeight + kWaveGap + kTimeRow;
  setImplicitHeight(std::max(kButton, columnHeight_));
  // Setting the implicit height need not change the item's size, for instance when the height is
  // set from outside, so geometryChange cannot be relied on to call place.
  place();
  showState();
  update();
}

void VoiceCardItem::place()
{
  // At 280 by 48 without a name, the button's top is (48 - 42) / 2 = 3 and the waveform starts at
  // (52, 0), 228 wide. The time's row starts at 30, so a label 14 high sits at 32.
  buttonY_ = (height() - kButton) / 2;
  const qreal left = kButton + kGap;
  const qreal top = (height() - columnHeight_) / 2;
  wave_->setPosition(QPointF(left, top + nameHeight_));
  wave_->setSize(QSizeF(width() - left, kWaveHeight));
  const qreal row = top + nameHeight_ + kWaveHeight + kWaveGap;
  time_->setPosition(QPointF(left, row + (kTimeRow - time_->height()) / 2));
  update();
  emit laidOut();
}

void VoiceCardItem::showState()
{
  if (!isComponentComplete())
    return;
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  const QColor text = textColor();
  wave_->setProgress(model_->progress());
  wave_->setPlayedColor(mine_ ? QColor(Qt::white) : tokens.accent());
  wave_->setRestColor(withAlpha(text, 0.35));
  wave_->setEnabled(model_->canSeek());
  // place uses the label's height but not its width, so a tick that only changes the digits skips
  // the layout. The first text, which gives the label its height, does not.
  const qreal oldHeight = time_->height();
  time_->show(model_->timeText(), lookFont(theme_, 11), withAlpha(text, 0.8));
  if (time_->height() != oldHeight)
    place();
  update();
}

void VoiceCardItem::paint(QPainter* painter)
{
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  const QRectF button(0, buttonY_, kButton, kButton);
  painter->setPen(Qt::NoPen);
  painter->setBrush(mine_ ? QColor::fromRgbF(1, 1, 1, 0.18f) : tokens.accent());
  painter->drawEllipse(button);
  if (hasCover_) {
    // The cover fills the button (cropped), round where shaders run, under a dark veil; a
    // cover that does not decode shows a note.
    painter->save();
    if (!software_) {
      QPainterPath circle;
      circle.addEllipse(button);
      painter->setClipPath(circle);
    }
    if (!cover_.isNull()) {
      // The larger scale makes the shorter side fill the button. A 420 by 210 cover gives max(0.1,
      // 0.2) = 0.2, so a square of 42 / 0.2 = 210 is taken from x = 105, y = 0.
      const qreal scale =
          std::max(kButton / cover_.width(), kButton / cover_.height()); // cover, cropped
      const QSizeF shown(kButton / scale, kButton / scale);
      const QRectF source(
          QPointF((cover_.width() - shown.width()) / 2, (cover_.height() - shown.height()) / 2),
          shown);
      painter->drawImage(button, cover_, source);
    } else {
      painter->fillRect(button, tokens.backgroundAlt());
      QFont note(iconFamily(u"round"_s));
      note.setPixelSize(int(std::round(kButton * 0.5)));
      painter->setFont(note);
      painter->setPen(tokens.textHint());
      painter->drawText(button, Qt::AlignCenter, u"music_note"_s);
    }
    // The circle clip has to end here, or the name drawn later, right of the button, would be
    // clipped away.
    painter->restore();
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor::fromRgbF(0, 0, 0, 0.35f));
    painter->drawEllipse(button);
  }
  QFont icon(iconFamily(u"round"_s));
  icon.setPixelSize(26);
  painter->setFont(icon);
  painter->setPen(Qt::white);
  // These are icon names that the icon font draws as a single glyph, not words to translate.
  painter->drawText(button, Qt::AlignCenter, model_->playing() ? u"pause"_s : u"play_arrow"_s);
  if (!name_.isEmpty()) {
    painter->setPen(textColor());
    const qreal left = kButton + kGap;
    // The top is the one place computes, so the name's line ends where the waveform begins; a long
    // name is cut at the card's right edge.
    drawLine(painter, name_, lookFont(theme_, 13, 500),
             QPointF(left, (height() - columnHeight_) / 2), width() - left);
  }
}

bool VoiceCardItem::onButton(QPointF point) const
{
  // The whole 42 square counts, including the corners outside the disc.
  return QRectF(0, buttonY_, kButton, kButton).contains(point);
}

void VoiceCardItem::mousePressEvent(QMouseEvent* event)
{
  // A press elsewhere is ignored, so it goes on to what lies behind the card and no release
  // follows here.
  pressed_ = onButton(event->position());
  if (!pressed_)
    event->ignore();
}

void VoiceCardItem::mouseReleaseEvent(QMouseEvent* event)
{
  // The release reaches this item even when the pointer has left the button, so the point is
  // tested again: dragging off before letting go cancels the click.
  const bool click = pressed_ && onButton(event->position());
  pressed_ = false;
  if (click)
    model_->press();
}

void VoiceCardItem::hoverMoveEvent(QHoverEvent* event)
{
  if (onButton(event->position()))
    setCursor(Qt::PointingHandCursor);
  else
    unsetCursor();
  // Left unaccepted so that hover handling outside the card still works while the pointer is over
  // it.
  event->ignore();
}

void VoiceCardItem::hoverLeaveEvent(QHoverEvent* event)
{
  unsetCursor();
  event->ignore();
}

} // namespace quorel
