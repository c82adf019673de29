#include "features/chat/qml/plain_bubble.h"

#include "base/qml_scope.h"
#include "features/chat/bubble_parts.h"
#include "features/chat/qml/bubble_footer.h"
#include "features/chat/qml/bubble_frame.h"
#include "features/chat/qml/reaction_chips.h"
#include "features/chat/qml/view_parts.h"
#include "l10n/format.h"
#include "l10n/text_direction.h"
#include "text/message_markup.h"
#include "text/qml/formatted_text_model.h"
#include "text/qml/run_text.h"
#include "text/qml/selection_area.h"
#include "ui/avatar.h"
#include "ui/qml/initials_disc.h"
#include "ui/qml/item_look.h"
#include "ui/qml/painted_straight.h"
#include "ui/qml/s_object.h"
#include "ui/qml/shaped_line.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme_object.h"

#include <QLinearGradient>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlParserStatus>
#include <QQuickWindow>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kRadius = chat::BubbleData::kRadius;
constexpr qreal kSmallRadius = chat::BubbleData::kSmallRadius;
// The initials: 0.4 of the avatar in bold, a line of 1.1, white with a faint outline.
constexpr qreal kInitialsSize = PlainBubble::kAvatar * 0.4;
constexpr qreal kPressWash = 0.12;

const QUrl kAlbumView(u"qrc:/Quorel/Features/Chat/Album.qml"_s);
const QUrl kAttachmentView(u"qrc:/Quorel/Features/Chat/AttachmentView.qml"_s);
const QUrl kStickerView(u"qrc:/Quorel/Ui/StickerImage.qml"_s);
const QUrl kPollView(u"qrc:/Quorel/Features/Polls/PollCard.qml"_s);
const QUrl kLocationView(u"qrc:/Quorel/Features/Places/LocationCard.qml"_s);
const QUrl kLinkView(u"qrc:/Quorel/Features/Chat/LinkPreviewCard.qml"_s);
const QUrl kAvatarView(u"qrc:/Quorel/Ui/Avatar.qml"_s);

QTextOption lineOption(bool rightToLeft)
{
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  return option;
}

/// `text` laid out on one line in `font`, as Qt Quick's texts lay it out (design metrics); a
/// layout that is kept to be drawn keeps its glyphs (`keep`), so drawing shapes nothing again.
void layOut(QTextLayout& layout, const QString& text, const QFont& font, bool rightToLeft,
            bool keep = false)
{
  layout.setCacheEnabled(keep);
  layout.setText(text);
  layout.setFont(font);
  layout.setTextOption(lineOption(rightToLeft));
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid())
    line.setLineWidth(1e6);
  layout.endLayout();
}

/// Qt.tint: `tint` laid over `base` by its alpha.
QColor tinted(const QColor& base, const QColor& tint)
{
  const qreal a = tint.alphaF();
  if (a >= 1)
    return tint;
  if (a <= 0)
    return base;
  const qreal b = 1 - a;
  return QColor::fromRgbF(float(tint.redF() * a + base.redF() * b),
                          float(tint.greenF() * a + base.greenF() * b),
                          float(tint.blueF() * a + base.blueF() * b), float(a + b * base.alphaF()));
}

/// The frame under Qt Quick's software renderer, which draws no geometry of ours: a plain
/// rounded box, the small corner laid over the round one, painted straight into the window
/// (a picture of its own would cost a copy of every pixel of the box each frame).
class SoftFrame : public QQuickItem
{
public:
  explicit SoftFrame(QQuickItem* parent = nullptr)
      : QQuickItem(parent)
  {
    setFlag(ItemHasContents);
  }

  void setLook(const QColor& colour, bool smallLeft, bool smallRight)
  {
    if (colour_ == colour && smallLeft_ == smallLeft && smallRight_ == smallRight)
      return;
    colour_ = colour;
    smallLeft_ = smallLeft;
    smallRight_ = smallRight;
    update();
  }

protected:
  QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override
  {
    auto* node = static_cast<Node*>(old);
    if (!node)
      node = new Node;
    node->window = window();
    node->box = QRectF(0, 0, width(), height());
    node->colour = colour_;
    node->smallLeft = smallLeft_;
    node->smallRight = smallRight_;
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
  }
  void geometryChange(const QRectF& now, const QRectF& before) override
  {
    QQuickItem::geometryChange(now, before);
    update();
  }

private:
  struct Node : QSGRenderNode
  {
    QQuickWindow* window = nullptr;
    QRectF box;
    QColor colour;
    bool smallLeft = false;
    bool smallRight = false;

    void render(const RenderState* state) override
    {
      WindowPainter painter(window, *this, state);
      if (!painter)
        return;
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(Qt::NoPen);
      painter->setBrush(colour);
      painter->drawRoundedRect(box, kRadius, kRadius);
      if (smallLeft || smallRight) {
        const qreal x = smallLeft ? 0 : box.width() - kRadius;
        painter->drawRoundedRect(QRectF(x, 0, kRadius, kRadius), kSmallRadius, kSmallRadius);
      }
    }
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return box; }
  };

  QColor colour_;
  bool smallLeft_ = false;
  bool smallRight_ = false;
};

/// Whether the window draws through Qt Quick's software renderer, asked only once the window
/// is on screen: asking a window that has not been shown yet settles its renderer too early.
/// Until then the last window asked tells (the windows of one process draw the same way), so
/// an item made before it is in a window rarely makes the other frame first.
bool softwareRendererOrLast(const QQuickWindow* window)
{
  static std::optional<bool> known;
  if (!window || !window->isExposed())
    return known.value_or(false);
  const QSGRendererInterface* renderer = window->rendererInterface();
  known = renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
  return *known;
}

void complete(QObject* object)
{
  if (auto* status = dynamic_cast<QQmlParserStatus*>(object))
    status->componentComplete();
}

void drop(auto*& item)
{
  if (!item)
    return;
  item->setParentItem(nullptr);
  delete item;
  item = nullptr;
}

} // namespace

// ---- BubbleLabel ------------------------------------------------------------------------

BubbleLabel::BubbleLabel(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void BubbleLabel::setLine(const QString& text, const QFont& font, const QColor& colour,
                          qreal lineHeight, bool rightToLeft)
{
  if (!initials_ && glyph_.isEmpty() && text_ == text && font_ == font && colour_ == colour &&
      lineHeight_ == lineHeight && rightToLeft_ == rightToLeft && natural_ > 0)
    return;
  glyph_.clear();
  iconSize_ = 0;
  indent_ = 0;
  fill(text, font, colour, lineHeight, rightToLeft);
}

void BubbleLabel::setIconLine(const QString& glyph, qreal size, qreal indent, const QString& text,
                              const QFont& font, const QColor& colour, bool rightToLeft)
{
  if (!initials_ && glyph_ == glyph && iconSize_ == size && indent_ == indent && text_ == text &&
      font_ == font && colour_ == colour && rightToLeft_ == rightToLeft && natural_ > 0)
    return;
  glyph_ = glyph;
  iconSize_ = size;
  indent_ = indent;
  fill(text, font, colour, 1, rightToLeft);
}

void BubbleLabel::fill(const QString& text, const QFont& font, const QColor& colour,
                       qreal lineHeight, bool rightToLeft)
{
  initials_ = false;
  text_ = text;
  font_ = font;
  colour_ = colour;
  lineHeight_ = lineHeight;
  rightToLeft_ = rightToLeft;
  layOutText();
  natural_ = line_.valid ? line_.width : 0;
  const qreal height = (line_.valid ? line_.height : QFontMetricsF(font).height()) * lineHeight;
  setImplicitSize(indent_ + natural_, height);
  cutToWidth();
  update();
  emit changed();
}

void BubbleLabel::setInitials(const QString& text, const QFont& font, const QColor& top,
                              const QColor& bottom)
{
  if (initials_ && text_ == text && font_ == font && colour_ == top && bottom_ == bottom)
    return;
  initials_ = true;
  outlined_ = initialsOutlined(text);
  glyph_.clear();
  indent_ = 0;
  text_ = text;
  font_ = font;
  colour_ = top;
  bottom_ = bottom;
  layOutText();
  setImplicitSize(PlainBubble::kAvatar, PlainBubble::kAvatar);
  update();
  emit changed();
}

void BubbleLabel::setPressed(bool pressed)
{
  if (pressed_ == pressed)
    return;
  pressed_ = pressed;
  update();
}

void BubbleLabel::layOutText()
{
  // Shaped once, drawn from its glyphs; the cut one waits for a width.
  line_ = shapedLine(text_, font_, text::directionOf(text_) == Qt::RightToLeft);
  cut_ = {};
  cutRoom_ = -1;
}

void BubbleLabel::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  if (newGeometry.width() != oldGeometry.width())
    cutToWidth();
}

void BubbleLabel::cutToWidth()
{
  // Cut here, on the items' thread, whenever the width or the text changes: paint() runs on the
  // render thread, and glyphs shaped there would belong to that thread's fonts, which end with
  // it (a window closed takes them along) while the line would live on.
  if (initials_)
    return;
  const qreal room = width() - indent_;
  if (!line_.valid || natural_ <= room + 0.5) {
    cut_ = {};
    cutRoom_ = -1;
    return;
  }
  if (cutRoom_ == room)
    return;
  cutRoom_ = room;
  const QString cut = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, room);
  cut_ = shapedLine(cut, font_, text::directionOf(text_) == Qt::RightToLeft);
}

QSGNode* BubbleLabel::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void BubbleLabel::paint(QPainter* painter)
{
  painter->setRenderHint(QPainter::Antialiasing);
  const ShapedLine& line = line_;
  if (initials_) {
    const QRectF circle(0, 0, width(), height());
    paintInitials(painter, circle, line, colour_, bottom_, outlined_);
    if (pressed_) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(QColor::fromRgbF(0, 0, 0, float(kPressWash)));
      painter->drawEllipse(circle);
    }
    return;
  }
  if (!line.valid)
    return;
  // The icon at the reading side, centred on the text's line; the text after its indent.
  if (!glyph_.isEmpty()) {
    QFont iconFont(iconFamily(u"filled"_s));
    iconFont.setPixelSize(std::max(1, int(std::round(iconSize_))));
    painter->setFont(iconFont);
    painter->setPen(colour_);
    const QRectF icon(rightToLeft_ ? width() - iconSize_ : 0, (line.height - iconSize_) / 2,
                      iconSize_, iconSize_);
    painter->drawText(icon, Qt::AlignCenter, glyph_);
  }
  const qreal room = width() - indent_;
  const qreal start = rightToLeft_ ? 0 : indent_;
  painter->setPen(colour_);
  painter->setFont(font_);
  // Cut with an ellipsis when it does not fit (cut for this width by cutToWidth()); it starts at
  // the interface's reading side.
  if (natural_ > room + 0.5) {
    if (cut_.valid)
      cut_.draw(painter, QPointF(rightToLeft_ ? room - cut_.width : start, 0));
    return;
  }
  line.draw(painter, QPointF(rightToLeft_ ? room - natural_ : start, 0));
}

// ---- BubbleQuote ------------------------------------------------------------------------

namespace {

constexpr qreal kQuoteRadius = 6;
constexpr qreal kQuoteBar = 3;
constexpr qreal kQuoteBarSide = 13;
constexpr qreal kQuoteInsetY = 6;
constexpr int kQuoteLines = 2;
// The characters of a long text laid out at first.
constexpr qsizetype kQuoteFirstTake = 256;

/// The width of `text`'s widest line laid out without a limit, or `cap` when a line is wider.
/// Laid out `cap` wide and only as much of its beginning as it takes to find a line that wraps
/// (shaping takes the whole of what it is given).
qreal widestLine(const QString& text, const QFont& font, qreal cap)
{
  for (qsizetype take = kQuoteFirstTake;; take *= 4) {
    const bool whole = take >= text.size();
    const QString part = whole ? text : text.left(take);
    QTextLayout layout(part, font);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    bool wraps = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(cap);
      widest = std::max(widest, line.naturalTextWidth());
      // Wrapped: the line goes on in the next one, so unwrapped it is wider than the cap.
      const int end = line.textStart() + line.textLength();
      if (end < part.size() && part.at(end - 1) != u'\n' &&
          part.at(end - 1) != QChar::LineSeparator) {
        wraps = true;
        break;
      }
    }
    layout.endLayout();
    if (wraps)
      return cap;
    if (whole)
      return std::min(widest, cap);
  }
}

} // namespace

BubbleQuote::BubbleQuote(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
  setAntialiasing(true);
}

void BubbleQuote::setQuote(const QString& name, const QString& text, const Look& look)
{
  if (name == name_ && text == text_ && look.nameFont == look_.nameFont &&
      look.textFont == look_.textFont && look.background == look_.background &&
      look.bar == look_.bar && look.title == look_.title && look.text == look_.text &&
      look.rightToLeft == look_.rightToLeft && look.widest == look_.widest && natural_ > 0)
    return;
  name_ = name;
  text_ = text;
  look_ = look;
  QTextLayout nameLayout;
  layOut(nameLayout, name, look.nameFont, text::directionOf(name) == Qt::RightToLeft);
  const QTextLine nameLine = nameLayout.lineAt(0);
  nameHeight_ = name.isEmpty() || !nameLine.isValid() ? 0 : nameLine.height();
  nameNatural_ = nameLine.isValid() && !name.isEmpty() ? nameLine.naturalTextWidth() : 0;
  // No wider than the widest it may be drawn.
  const qreal cap = std::max<qreal>(1, look.widest - kAcross);
  natural_ = std::max(nameNatural_, widestLine(text, look.textFont, cap)) + kAcross;
  laidOutWidth_ = -1;
  if (width() > 0)
    layOutAt(width());
  emit changed();
}

void BubbleQuote::layOutAt(qreal width)
{
  setWidth(width);
  if (laidOutWidth_ == width)
    return;
  laidOutWidth_ = width;
  // The text wrapped in the column, at most two lines, the last cut when more follows.
  const qreal room = std::max<qreal>(1, width - kAcross);
  const QFontMetricsF metrics(look_.textFont);
  const qreal lineHeight = metrics.height();
  qreal textHeight = 0;
  // Only the beginning of a long text is laid out (shaping takes the whole of what it is
  // given): a longer one each time until what is left for the last line does not fit in it,
  // so that its cut is the one the whole text gets.
  for (qsizetype take = kQuoteFirstTake;; take *= 4) {
    const bool whole = take >= text_.size();
    const QString part = whole ? text_ : text_.left(take);
    lines_.clear();
    lineTops_.clear();
    textHeight = 0;
    bool enough = whole;
    QTextLayout layout(part, look_.textFont);
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = nameHeight_;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(room);
      QString shown = part.mid(line.textStart(), line.textLength());
      if (lines_.size() == kQuoteLines - 1) {
        // The last line shown takes the rest, cut with an ellipsis.
        QString rest = part.mid(line.textStart());
        rest.replace(u'\n', u' ');
        enough = enough || metrics.horizontalAdvance(rest) > room;
        shown = metrics.elidedText(rest, Qt::ElideRight, room);
      }
      while (shown.endsWith(u'\n'))
        shown.chop(1);
      lines_.append(shown);
      lineTops_.append(y);
      y += line.height();
      textHeight += line.height();
      if (lines_.size() == kQuoteLines)
        break;
    }
    layout.endLayout();
    if (enough)
      break;
  }
  if (lines_.isEmpty())
    textHeight = lineHeight;
  // The lines as drawn, laid out once with their glyphs: the name (cut when it does not fit)
  // and the text's lines.
  drawn_.clear();
  const auto keep = [this](const QString& text, const QFont& font) {
    auto shown = std::make_unique<QTextLayout>();
    layOut(*shown, text, font, text::directionOf(text) == Qt::RightToLeft, true);
    drawn_.push_back(std::move(shown));
  };
  if (!name_.isEmpty())
    keep(nameNatural_ > room + 0.5
             ? QFontMetricsF(look_.nameFont).elidedText(name_, Qt::ElideRight, room)
             : name_,
         look_.nameFont);
  for (const QString& line : std::as_const(lines_))
    keep(line, look_.textFont);
  setImplicitHeight(nameHeight_ + textHeight + 2 * kQuoteInsetY + kBelow);
  update();
}

QSGNode* BubbleQuote::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
  if (paintedStraight(this, old))
    return old;
  return QQuickPaintedItem::updatePaintNode(old, data);
}

void BubbleQuote::paint(QPainter* painter)
{
  painter->setRenderHint(QPainter::Antialiasing);
  const bool rtl = look_.rightToLeft;
  const qreal w = width();
  const QRectF box(0, 0, w, height() - kBelow);
  QPainterPath outline;
  outline.addRoundedRect(box, kQuoteRadius, kQuoteRadius);
  painter->setPen(Qt::NoPen);
  painter->setBrush(look_.background);
  painter->drawPath(outline);
  // The bar along the reading side, following the box's rounded corners there.
  painter->save();
  painter->setClipPath(outline);
  painter->fillRect(QRectF(rtl ? w - kQuoteBar : 0, 0, kQuoteBar, box.height()), look_.bar);
  painter->restore();

  // The column: 13 from the bar's side, 10 from the other; its lines at the reading side.
  const qreal room = std::max<qreal>(0, w - kAcross);
  const qreal left = rtl ? w - kQuoteBarSide - room : kQuoteBarSide;
  const auto draw = [&](const QTextLayout* layout, const QColor& colour, qreal top) {
    const QTextLine line = layout->lineAt(0);
    if (!line.isValid())
      return;
    const qreal lineWidth = std::min(line.naturalTextWidth(), room);
    painter->setPen(colour);
    line.draw(painter, QPointF(left + (rtl ? room - lineWidth : 0), kQuoteInsetY + top));
  };
  size_t next = 0;
  if (!name_.isEmpty() && next < drawn_.size())
    draw(drawn_[next++].get(), look_.title, 0);
  for (int i = 0; i < lines_.size() && next < drawn_.size(); ++i)
    draw(drawn_[next++].get(), look_.text, lineTops_[i]);
}

// ---- PlainBubble ------------------------------------------------------------------------

PlainBubble::PlainBubble(QQuickItem* parent)
    : QQuickItem(parent)
{
  setAcceptedMouseButtons(Qt::LeftButton);
}

PlainBubble::~PlainBubble() = default;

qreal PlainBubble::maxWidthFor(qreal rowWidth, qreal widthLimit, bool mine, bool selecting,
                               bool framed)
{
  const qreal room = rowWidth - 24 - (mine ? 0 : kAvatarSlot) - (selecting ? 24 : 0);
  return std::min(widthLimit, room) - (framed ? 2 * kInsetX : 0);
}

void PlainBubble::setBubble(const QVariant& bubble)
{
  chat::BubbleData b = bubble.value<chat::BubbleData>();
  if (b == bubble_ && b.version != 0)
    return;
  bubble_ = std::move(b);
  rebuild();
  emit bubbleChanged();
}

void PlainBubble::classBegin()
{
  QQuickItem::classBegin();
  complete_ = false;
}

void PlainBubble::componentComplete()
{
  QQuickItem::componentComplete();
  complete_ = true;
  rebuild();
}

void PlainBubble::itemChange(ItemChange change, const ItemChangeData& value)
{
  QQuickItem::itemChange(change, value);
  // Made from C++ outside a component: the scope is found once there is a window; the
  // window's renderer decides the frame (once it is known).
  if (change != ItemSceneChange || !value.window)
    return;
  if (!value.window->isExposed())
    connect(value.window, &QQuickWindow::sceneGraphInitialized, this, &PlainBubble::rendererKnown,
            Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
  if (complete_ && (!theme_ || (bubble_.framed &&
                                softwareRendererOrLast(value.window) != (softFrame_ != nullptr))))
    rebuild();
}

void PlainBubble::rendererKnown()
{
  if (complete_ && bubble_.framed && softwareRendererOrLast(window()) != (softFrame_ != nullptr))
    rebuild();
}

void PlainBubble::attach()
{
  followLook(this, theme_, language_, &PlainBubble::rebuild);
}

template <class T> T* PlainBubble::make(QQuickItem* parent, const QString& name)
{
  auto* item = new T(parent);
  if (QQmlContext* context = qmlContext(this))
    QQmlEngine::setContextForObject(item, context);
  if (auto* status = dynamic_cast<QQmlParserStatus*>(item))
    status->classBegin();
  item->setObjectName(name);
  return item;
}

void PlainBubble::watchSize(QQuickItem* item)
{
  connect(item, &QQuickItem::implicitWidthChanged, this, &PlainBubble::relayout);
  connect(item, &QQuickItem::implicitHeightChanged, this, &PlainBubble::relayout);
}

void PlainBubble::card(QQuickItem*& view, const QUrl& file, const QVariantMap& values,
                       bool unselectable, QQuickItem* parent)
{
  if (!view) {
    view = makeViewPart(this, file, parent ? parent : box_, values);
    if (!view)
      return;
    cardValues_.insert(view, values);
    // Its text is no part of the chat's selection (only the body and the files are).
    if (unselectable)
      if (auto* selection = qobject_cast<SelectionAreaAttached*>(
              qmlAttachedPropertiesObject<SelectionArea>(view, true)))
        selection->setExcluded(true);
    watchSize(view);
    connect(view, &QQuickItem::widthChanged, this, &PlainBubble::relayout);
    connect(view, &QQuickItem::heightChanged, this, &PlainBubble::relayout);
    const int natural = view->metaObject()->indexOfProperty("natural");
    if (natural >= 0) {
      const QMetaMethod changed = view->metaObject()->property(natural).notifySignal();
      if (changed.isValid())
        connect(view, changed, this,
                metaObject()->method(metaObject()->indexOfMethod("relayout()")));
    }
    return;
  }
  // Only the values that changed: a view's own state (a poll's votes) stays.
  QVariantMap& had = cardValues_[view];
  for (auto it = values.cbegin(); it != values.cend(); ++it)
    if (had.value(it.key()) != it.value()) {
      view->setProperty(it.key().toUtf8().constData(), it.value());
      had.insert(it.key(), it.value());
    }
}

void PlainBubble::dropCard(QQuickItem*& view)
{
  if (!view)
    return;
  cardValues_.remove(view);
  drop(view);
}

void PlainBubble::rebuild()
{
  if (!complete_)
    return;
  attach();
  const Tokens tokens = theme_ ? theme_->tokens() : Tokens();
  const bool dark = theme_ && theme_->dark();
  const bool rtl = language_ && language_->rtl();
  const chat::BubbleData& b = bubble_;
  const auto font = [this](qreal size, int weight) { return lookFont(theme_, size, weight); };

  // The avatar of a run's first message of others: the initials drawn here, a photo as the
  // kit's avatar.
  const bool avatar = !mine_ && firstInGroup_;
  if (avatar && !b.avatarUrl.isEmpty()) {
    drop(avatar_);
    avatarPressed_ = false;
    const bool made = !photo_;
    card(photo_, kAvatarView,
         {{u"objectName"_s, u"bubbleAvatar"_s},
          {u"size"_s, kAvatar},
          {u"name"_s, b.name},
          {u"imageUrl"_s, b.avatarUrl},
          {u"tappable"_s, tapsAuthor_}},
         false, this);
    if (made && photo_)
      connect(photo_, SIGNAL(tapped()), this, SIGNAL(authorTap()));
  } else if (avatar) {
    dropCard(photo_);
    if (!avatar_) {
      avatar_ = make<BubbleLabel>(this, u"bubbleAvatar"_s);
      complete(avatar_);
    }
    const auto colours = avatarGradient(avatarSeed(b.name));
    avatar_->setInitials(initials(b.name), font(kInitialsSize, 700), colours[0], colours[1]);
  } else {
    drop(avatar_);
    dropCard(photo_);
    avatarPressed_ = false;
  }

  if (!box_) {
    box_ = make<QQuickItem>(this, u"bubbleBox"_s);
    complete(box_);
  }

  // The frame: own messages from the own colour lightened towards white to the own colour,
  // others' in theirs; a soft shadow below.
  const QColor top =
      mine_ ? tinted(tokens.ownBubble(), QColor::fromRgbF(1, 1, 1, dark ? 0.10f : 0.25f))
            : tokens.peerBubble();
  const QColor bottom = mine_ ? tokens.ownBubble() : tokens.peerBubble();
  // Big emoji, a sticker and pictures alone stand without a frame. Qt Quick's software
  // renderer draws no geometry of ours: a painted box stands in for it.
  const bool framed = b.framed;
  const bool soft = framed && softwareRendererOrLast(window());
  if (!framed) {
    drop(frame_);
    drop(softFrame_);
  } else if (!frame_) {
    frame_ = make<BubbleFrame>(box_, u"bubbleFrame"_s);
    frame_->setZ(-1); // under the parts, when it comes after them
    frame_->setShadowOffsetY(1);
    frame_->setShadowBlur(3);
    complete(frame_);
  }
  if (frame_) {
    frame_->setColorFrom(top);
    frame_->setColorTo(bottom);
    frame_->setRadiusTopLeft(b.radiusTopLeft);
    frame_->setRadiusTopRight(b.radiusTopRight);
    frame_->setRadiusBottomLeft(b.radiusBottomLeft);
    frame_->setRadiusBottomRight(b.radiusBottomRight);
    frame_->setShadowColor(QColor::fromRgbF(0, 0, 0, dark ? 0.25f : 0.06f));
  }
  if (frame_)
    frame_->setVisible(!soft);
  if (soft) {
    if (!softFrame_) {
      softFrame_ = make<SoftFrame>(box_, u"bubbleSoftFrame"_s);
      softFrame_->setZ(-1);
      complete(softFrame_);
    }
    static_cast<SoftFrame*>(softFrame_)
        ->setLook(bottom, b.radiusTopLeft < kRadius, b.radiusTopRight < kRadius);
  } else {
    drop(softFrame_);
  }

  // What a screen reader says of the bubble: its lines, top to bottom.
  QStringList spoken;

  // The sender's name.
  if (b.hasSection(u"senderName"_s)) {
    spoken.append(b.name);
    if (!name_) {
      name_ = make<BubbleLabel>(box_, u"bubbleName"_s);
      complete(name_);
    }
    name_->setLine(b.name, font(kNameSize, 600), tokens.senderName(), kNameLineHeight, rtl);
  } else {
    drop(name_);
  }

  const QColor textColour = b.ownColours ? tokens.ownBubbleText() : tokens.peerBubbleText();
  const QColor accent = b.ownColours ? tokens.ownBubbleLink() : tokens.peerBubbleLink();
  const auto say = [this](const QString& en, const QString& fa) {
    return language_ ? language_->t(en, fa) : en;
  };

  // The inline bot it was sent through, then where it was forwarded from: an icon and a line
  // in the accent colour.
  if (b.hasSection(u"viaBot"_s)) {
    if (!viaBot_) {
      viaBot_ = make<BubbleLabel>(box_, u"bubbleViaBot"_s);
      complete(viaBot_);
    }
    const QString bot = b.meta.value(u"via_bot"_s).toMap().value(u"username"_s).toString();
    // The handle is drawn left to right (its "@" in front, also in a Persian line); it is read
    // out without the marks that keep it so.
    const QString via = say(u"via "_s, u"توسط "_s);
    spoken.append(via + u'@' + bot);
    viaBot_->setIconLine(u"smart_toy"_s, kViaIcon, kViaIcon + kIconGap,
                         via + ltrIsolate(u'@' + bot), font(12, 500), accent, rtl);
  } else {
    drop(viaBot_);
  }
  if (b.hasSection(u"forwarded"_s)) {
    if (!forwarded_) {
      forwarded_ = make<BubbleLabel>(box_, u"bubbleForwarded"_s);
      complete(forwarded_);
    }
    const QString from =
        b.meta.value(u"forwarded_from"_s).toMap().value(u"author_name"_s).toString();
    // The name keeps its own direction within the line.
    const QString forwardedFrom = say(u"Forwarded from "_s, u"بازارسال از "_s);
    spoken.append(forwardedFrom + from);
    forwarded_->setIconLine(u"shortcut"_s, kForwardIcon, kForwardIcon + kIconGap,
                            forwardedFrom + isolate(from), font(12, 500), accent, rtl);
  } else {
    drop(forwarded_);
  }

  // The message it answers: its author and text ("…" until it is loaded).
  if (b.hasSection(u"reply"_s)) {
    if (!reply_) {
      reply_ = make<BubbleQuote>(box_, u"bubbleReply"_s);
      complete(reply_);
    }
    const QString deletedText = say(u"This message was deleted"_s, u"این پیام حذف شده است"_s);
    const QString author = parentMessage_.value(u"authorName"_s).toString();
    const QString preview = chat::quotePreview(parentMessage_, deletedText);
    spoken.append(author.isEmpty() ? preview : author + u": "_s + preview);
    reply_->setQuote(author, preview,
                     {.nameFont = font(13, 600),
                      .textFont = font(13, 400),
                      .background = tokens.quoteBackground(),
                      .bar = tokens.quoteBar(),
                      .title = tokens.quoteTitle(),
                      .text = tokens.quoteText(),
                      .rightToLeft = rtl,
                      .widest = maxWidthFor(rowWidth_, widthLimit_, mine_, selecting_, framed)});
  } else {
    drop(reply_);
  }

  // The pictures and files before the body, each a view of its own.
  const QVariant seq = seq_;
  const auto inRoom = [this](QVariantMap values) {
    if (roomId_ > 0)
      values.insert(u"roomId"_s, roomId_);
    return values;
  };
  if (b.hasSection(u"album"_s))
    card(album_, kAlbumView,
         inRoom({{u"objectName"_s, u"bubbleAlbum"_s},
                 {u"items"_s, b.album},
                 {u"seq"_s, seq},
                 {u"authorName"_s, b.name}}));
  else
    dropCard(album_);
  const qsizetype files = b.hasSection(u"attachments"_s) ? b.attachments.size() : 0;
  while (attachments_.size() > files) {
    QQuickItem* last = attachments_.takeLast();
    dropCard(last);
  }
  attachments_.resize(files, nullptr);
  for (qsizetype i = 0; i < files; ++i)
    card(attachments_[i], kAttachmentView,
         inRoom({{u"objectName"_s, u"bubbleAttachment"_s},
                 {u"attachment"_s, b.attachments[i]},
                 {u"ownColours"_s, b.ownColours},
                 {u"authorName"_s, b.name},
                 {u"seq"_s, seq}}));

  // The body: the text, one run of one block; for a deleted message, the line saying so; big
  // emoji; or the sticker, the poll or the place, views of their own.
  const chat::BodyCase body = b.hasSection(u"body"_s) ? b.bodyCase : chat::BodyCase::None;
  const bool text = body == chat::BodyCase::Text;
  if (!text) {
    drop(text_);
    delete blocks_;
    blocks_ = nullptr;
  }
  if (body != chat::BodyCase::BigEmoji)
    drop(emoji_);
  if (body != chat::BodyCase::Deleted)
    drop(deleted_);
  if (body != chat::BodyCase::Sticker)
    dropCard(sticker_);
  if (body != chat::BodyCase::Poll)
    dropCard(poll_);
  if (body != chat::BodyCase::Location) {
    dropCard(location_);
    drop(label_);
    delete labelBlocks_;
    labelBlocks_ = nullptr;
  }
  const QVariantMap sticker = b.meta.value(u"sticker"_s).toMap();
  const QVariantMap place = b.meta.value(u"location"_s).toMap();
  switch (body) {
  case chat::BodyCase::BigEmoji: {
    if (!emoji_) {
      emoji_ = make<BubbleLabel>(box_, u"bigEmoji"_s);
      complete(emoji_);
    }
    QFont emojiFont(theme_ ? theme_->fontFamily() : tsFont(15).family());
    emojiFont.setPixelSize(std::max(1, b.emojiSize));
    emoji_->setLine(b.bodyText, emojiFont, tokens.text(), kEmojiLineHeight, rtl);
    spoken.append(b.bodyText);
    break;
  }
  case chat::BodyCase::Deleted: {
    if (!deleted_) {
      deleted_ = make<BubbleLabel>(box_, u"bubbleDeleted"_s);
      complete(deleted_);
    }
    QFont italic(theme_ ? theme_->fontFamily() : tsFont(15).family());
    italic.setPixelSize(15);
    italic.setItalic(true);
    QColor muted = tokens.ownBubbleText();
    muted.setAlphaF(0.7f);
    const QString line = say(u"This message was deleted"_s, u"این پیام حذف شده است"_s);
    spoken.append(line);
    deleted_->setLine(line, italic, b.ownColours ? muted : tokens.textSecondary(), 1, false);
    break;
  }
  case chat::BodyCase::Sticker:
    card(sticker_, kStickerView,
         {{u"size"_s, kStickerSize},
          {u"url"_s, sticker.value(u"url"_s).toString()},
          {u"mime"_s, sticker.value(u"mime"_s).toString()}});
    break;
  case chat::BodyCase::Poll:
    card(poll_, kPollView,
         {{u"objectName"_s, u"bubblePoll"_s},
          {u"pollId"_s, b.meta.value(u"poll"_s).toDouble()},
          {u"own"_s, b.ownColours}},
         true);
    break;
  case chat::BodyCase::Location: {
    card(location_, kLocationView,
         {{u"objectName"_s, u"bubbleLocation"_s},
          {u"lat"_s, place.value(u"lat"_s).toDouble()},
          {u"lng"_s, place.value(u"lng"_s).toDouble()},
          {u"label"_s, b.bodyText}},
         true);
    // The label under the map, drawn as the message's text is.
    if (b.bodyText.isEmpty()) {
      drop(label_);
      delete labelBlocks_;
      labelBlocks_ = nullptr;
      break;
    }
    spoken.append(text::plainText(b.bodyText));
    if (!labelBlocks_) {
      labelBlocks_ = new FormattedTextModel(this);
      labelBlocks_->classBegin();
      labelBlocks_->setBody(b.bodyText);
      labelBlocks_->componentComplete();
    } else {
      labelBlocks_->setBody(b.bodyText);
    }
    const bool madeLabel = !label_;
    if (madeLabel) {
      label_ = make<RunText>(box_, u"bubbleLocationText"_s);
      label_->setFontSize(15);
      label_->setSource(labelBlocks_);
    }
    label_->setRightToLeft(labelBlocks_->rightToLeft());
    label_->setColor(textColour);
    label_->setLinkColor(accent);
    label_->setCodeTextColor(tokens.codeText());
    label_->setCodeBackgroundColor(tokens.codeBackground());
    label_->setDangerColor(tokens.mentionInk());
    label_->setMentionHighlightColor(tokens.mentionChip());
    label_->setWidthLimit(maxWidthFor(rowWidth_, widthLimit_, mine_, selecting_, framed));
    if (madeLabel) {
      complete(label_);
      watchSize(label_);
    }
    break;
  }
  case chat::BodyCase::Text: {
    spoken.append(text::plainText(b.bodyText));
    const QStringList names = myUsername_.isEmpty() ? QStringList() : QStringList{myUsername_};
    if (!blocks_) {
      blocks_ = new FormattedTextModel(this);
      blocks_->classBegin();
      blocks_->setBody(b.bodyText);
      blocks_->setHighlightNames(names);
      blocks_->componentComplete();
    } else {
      blocks_->setBody(b.bodyText);
      blocks_->setHighlightNames(names);
    }
    const bool madeText = !text_;
    if (madeText) {
      text_ = make<RunText>(box_, u"bubbleText"_s);
      text_->setFontSize(15);
      text_->setSource(blocks_);
    }
    text_->setRightToLeft(blocks_->rightToLeft());
    text_->setColor(textColour);
    text_->setLinkColor(accent);
    text_->setCodeTextColor(tokens.codeText());
    text_->setCodeBackgroundColor(tokens.codeBackground());
    text_->setDangerColor(tokens.mentionInk());
    text_->setMentionHighlightColor(tokens.mentionChip());
    text_->setWidthLimit(maxWidthFor(rowWidth_, widthLimit_, mine_, selecting_, framed));
    if (madeText) {
      complete(text_);
      watchSize(text_);
    }
    break;
  }
  default:
    break;
  }

  // The preview of the first link, under the body.
  if (b.hasSection(u"link"_s))
    card(link_, kLinkView, {{u"link"_s, b.meta.value(u"link"_s)}, {u"ownColours"_s, b.ownColours}},
         true);
  else
    dropCard(link_);
  // The views read the layout's mirroring as the column's: the interface's reading direction.
  if (album_ || !attachments_.isEmpty() || sticker_ || poll_ || location_ || link_)
    setLayoutMirroring(box_, rtl);

  spoken.removeAll(QString());
  if (const QString said = spoken.join(u'\n'); said != spokenText_) {
    spokenText_ = said;
    emit spokenTextChanged();
  }

  // The reactions, made only when there are some.
  if (!b.reactions.isEmpty()) {
    const bool madeChips = !chips_;
    if (madeChips) {
      chips_ = make<ReactionChips>(box_, u"bubbleReactions"_s);
      connect(chips_, &ReactionChips::react, this, &PlainBubble::react);
    }
    chips_->setReactions(b.reactions);
    chips_->setRightToLeft(rtl);
    if (madeChips) {
      complete(chips_);
      watchSize(chips_);
    }
  } else {
    drop(chips_);
  }

  // The footer: star, pin, "edited", the time and, in own colours, the delivery mark.
  const bool madeFooter = !footer_;
  if (madeFooter)
    footer_ = make<BubbleFooter>(box_, u"bubbleFooter"_s);
  footer_->setCreatedAt(b.createdAt.isValid() ? QVariant(b.createdAt) : QVariant());
  footer_->setDeliveryState(b.deliveryState);
  footer_->setStarred(b.starred);
  footer_->setPinned(b.pinned);
  footer_->setEdited(b.edited);
  footer_->setDeleted(b.deleted);
  footer_->setMine(b.ownColours);
  footer_->setRead(read_);
  footer_->setLocal(b.local);
  if (madeFooter) {
    complete(footer_);
    watchSize(footer_);
  }

  relayout();
}

void PlainBubble::relayout()
{
  if (!complete_ || !box_ || !footer_)
    return;
  if (layingOut_) {
    // A part changed size while being placed: once more after this pass.
    relayoutAgain_ = true;
    return;
  }
  layingOut_ = true;
  for (int pass = 0; pass < 4; ++pass) {
    relayoutAgain_ = false;
    place();
    if (!relayoutAgain_)
      break;
  }
  layingOut_ = false;
  emit laidOut();
}

namespace {

/// A view's own width (its `natural`, rounded up as the column rounds it).
qreal naturalOf(const QQuickItem* view)
{
  return view ? std::ceil(view->property("natural").toReal()) : 0;
}

} // namespace

void PlainBubble::place()
{
  const chat::BubbleData& b = bubble_;
  const bool rtl = language_ && language_->rtl();
  // Without a frame (big emoji, a sticker, pictures alone): no insets around the column, the
  // footer's line inset instead.
  const bool framed = b.framed;
  const bool bare = b.bare;
  const qreal insetX = framed ? kInsetX : 0;
  const qreal insetTop = framed ? kInsetTop : 0;
  const qreal insetBottom = framed ? kInsetBottom : 0;
  const qreal footInset = bare ? kBareFooterInset : 0;
  maxWidth_ = maxWidthFor(rowWidth_, widthLimit_, mine_, selecting_, framed);
  if (text_)
    text_->setWidthLimit(maxWidth_);
  if (label_)
    label_->setWidthLimit(maxWidth_);
  const qreal footerWidth = footer_->implicitWidth();
  if (chips_)
    chips_->setWrapWidth(maxWidth_ - 2 * footInset - kChipsGap - footerWidth);

  // As wide as the widest part, at most maxWidth.
  const qreal chipsWidth = chips_ ? chips_->implicitWidth() : 0;
  const qreal emojiWidth = emoji_ ? emoji_->naturalWidth() + 2 * kEmojiPadding : 0;
  qreal natural = 0;
  if (text_)
    natural = std::ceil(text_->implicitWidth());
  if (deleted_)
    natural = std::ceil(deleted_->naturalWidth());
  if (emoji_)
    natural = std::ceil(emojiWidth);
  if (sticker_)
    natural = kStickerSize;
  if (location_)
    natural = kPlaceWidth;
  for (const BubbleLabel* label : {name_, viaBot_, forwarded_})
    if (label)
      natural = std::max(natural, std::ceil(label->naturalWidth()));
  if (reply_)
    natural = std::max(natural, std::ceil(reply_->naturalWidth()));
  for (const QQuickItem* view : {album_, poll_, link_})
    natural = std::max(natural, naturalOf(view));
  for (const QQuickItem* view : std::as_const(attachments_))
    natural = std::max(natural, naturalOf(view));
  natural = std::max(
      natural, std::ceil((chips_ ? chipsWidth + kChipsGap : 0) + footerWidth + 2 * footInset));
  const qreal width = std::max<qreal>(0, std::min(natural, maxWidth_));
  // The x of a part `w` wide at the start of the reading direction.
  const auto startX = [&](qreal w) { return rtl ? width - w : 0; };

  // Top to bottom: the name, the via-bot and forwarded lines, the answered message, the
  // pictures and files, the body, the link's preview, the spacer, the reactions and the
  // footer on one line.
  qreal y = 0;
  const auto line = [&](BubbleLabel* label, qreal below) {
    if (!label)
      return;
    const qreal w = std::min(label->naturalWidth(), width);
    label->setWidth(w);
    label->setPosition(QPointF(startX(w), y));
    y += label->height() + below;
  };
  line(name_, 0);
  line(viaBot_, kViaBelow);
  line(forwarded_, kForwardBelow);
  if (reply_) {
    const qreal w = std::min(reply_->naturalWidth(), width);
    reply_->layOutAt(w);
    reply_->setPosition(QPointF(startX(w), y));
    y += reply_->height();
  }
  // Pictures and files, 2 below what comes before them and 6 above what follows (none
  // without a frame).
  const auto file = [&](QQuickItem* view) {
    if (!view)
      return;
    view->setPosition(QPointF(startX(view->width()), y + kFileAbove));
    y += view->height() + kFileAbove + (bare ? 0 : kFileBelow);
  };
  file(album_);
  for (QQuickItem* view : std::as_const(attachments_))
    file(view);
  if (emoji_) {
    const qreal w = std::min(emojiWidth, width);
    emoji_->setWidth(std::max<qreal>(0, w - 2 * kEmojiPadding));
    emoji_->setPosition(QPointF(startX(w) + kEmojiPadding, y));
    y += emoji_->height();
  }
  if (text_ || deleted_) {
    QQuickItem* body = text_ ? static_cast<QQuickItem*>(text_) : deleted_;
    body->setWidth(text_ ? width : std::min(deleted_->naturalWidth(), width));
    body->setPosition(QPointF(0, y));
    y += body->height();
  }
  if (sticker_) {
    sticker_->setPosition(QPointF(startX(kStickerSize), y));
    y += sticker_->height();
  }
  if (poll_) {
    const qreal w = std::min(naturalOf(poll_), width);
    poll_->setWidth(w);
    poll_->setPosition(QPointF(startX(w), y));
    y += poll_->height();
  }
  if (location_) {
    // The map at the column's left edge, the label across the column under it.
    location_->setSize(QSizeF(kPlaceWidth, kPlaceHeight));
    location_->setPosition(QPointF(0, y));
    y += kPlaceHeight + kPlaceGap;
    if (label_) {
      label_->setWidth(width);
      label_->setPosition(QPointF(0, y));
      y += label_->height();
    }
  }
  if (link_) {
    const qreal w = std::min(naturalOf(link_), width);
    link_->setWidth(w);
    link_->setPosition(QPointF(startX(w), y));
    y += link_->height();
  }
  if (b.hasSection(u"spacer"_s))
    y += kSpacer;
  const qreal footerHeight = footer_->implicitHeight();
  const qreal chipsHeight = chips_ ? chips_->implicitHeight() : 0;
  const qreal lineHeight = std::max(chipsHeight, footerHeight);
  const qreal lineTop = y + (bare ? kBareFooterAbove : 0);
  if (chips_)
    chips_->setPosition(QPointF(rtl ? width - footInset - chipsWidth : footInset,
                                lineTop + (lineHeight - chipsHeight) / 2));
  footer_->setPosition(QPointF(rtl ? footInset : width - footInset - footerWidth,
                               lineTop + (lineHeight - footerHeight) / 2));
  y += lineHeight + (bare ? kBareFooterExtra : 0);

  const qreal boxWidth = width + 2 * insetX;
  const qreal boxHeight = y + insetTop + insetBottom;
  QList<QQuickItem*> parts{name_,    viaBot_, forwarded_, reply_, album_, emoji_, text_,  deleted_,
                           sticker_, poll_,   location_,  label_, link_,  chips_, footer_};
  parts.append(attachments_);
  for (QQuickItem* part : std::as_const(parts))
    if (part)
      part->setPosition(part->position() + QPointF(insetX, insetTop));

  const qreal slot = mine_ ? 0 : kAvatarSlot;
  const qreal height = std::max(boxHeight, mine_ ? 0 : kAvatar);
  box_->setPosition(QPointF(slot, height - boxHeight));
  box_->setSize(QSizeF(boxWidth, boxHeight));
  if (frame_)
    frame_->setSize(box_->size());
  if (softFrame_)
    softFrame_->setSize(box_->size());
  if (avatar_)
    avatar_->setPosition(QPointF(0, height - kAvatar));
  if (photo_)
    photo_->setPosition(QPointF(0, height - kAvatar));
  setImplicitSize(slot + boxWidth, height);
}

bool PlainBubble::authorAt(const QPointF& point) const
{
  if (!tapsAuthor_ || !name_ || !box_)
    return false;
  return name_->contains(name_->mapFromItem(this, point));
}

bool PlainBubble::forwardAt(const QPointF& point) const
{
  return forwarded_ && forwarded_->contains(forwarded_->mapFromItem(this, point));
}

bool PlainBubble::replyAt(const QPointF& point) const
{
  return reply_ && reply_->contains(reply_->mapFromItem(this, point));
}

void PlainBubble::mousePressEvent(QMouseEvent* event)
{
  // The initials open the author as a button does; anything else is left to the row.
  if (avatar_ && tapsAuthor_ && event->button() == Qt::LeftButton &&
      avatar_->contains(avatar_->mapFromItem(this, event->position()))) {
    avatarPressed_ = true;
    avatar_->setPressed(true);
    event->accept();
    return;
  }
  event->ignore();
}

void PlainBubble::mouseReleaseEvent(QMouseEvent* event)
{
  if (!avatarPressed_) {
    event->ignore();
    return;
  }
  avatarPressed_ = false;
  const bool inside = avatar_ && avatar_->contains(avatar_->mapFromItem(this, event->position()));
  if (avatar_)
    avatar_->setPressed(false);
  if (inside)
    emit authorTap();
}

void PlainBubble::mouseUngrabEvent()
{
  avatarPressed_ = false;
  if (avatar_)
    avatar_->setPressed(false);
}

} // namespace quorel
