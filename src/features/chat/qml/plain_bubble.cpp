#include "features/chat/qml/plain_bubble.h"

#include "base/qml_scope.h"
#include "features/chat/qml/bubble_footer.h"
#include "features/chat/qml/bubble_frame.h"
#include "features/chat/qml/reaction_chips.h"
#include "l10n/format.h"
#include "text/message_markup.h"
#include "text/qml/formatted_text_model.h"
#include "text/qml/run_text.h"
#include "ui/avatar.h"
#include "ui/qml/item_look.h"
#include "ui/qml/s_object.h"
#include "ui/qml/text_style.h"
#include "ui/qml/theme_object.h"

#include <QLinearGradient>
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

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

constexpr qreal kRadius = chat::BubbleData::kRadius;
constexpr qreal kSmallRadius = chat::BubbleData::kSmallRadius;
// The initials: 0.4 of the avatar in bold, a line of 1.1, white with a faint outline.
constexpr qreal kInitialsSize = PlainBubble::kAvatar * 0.4;
constexpr qreal kInitialsLineHeight = 1.1;
const QColor kInitialsOutline(0, 0, 0, 0x33);
constexpr qreal kPressWash = 0.12;

QTextOption lineOption(bool rightToLeft)
{
  QTextOption option;
  option.setUseDesignMetrics(true);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTextDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
  return option;
}

/// `text` laid out on one line in `font`, as Qt Quick's texts lay it out (design metrics).
void layOut(QTextLayout& layout, const QString& text, const QFont& font, bool rightToLeft)
{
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
      auto* painter = static_cast<QPainter*>(
          window->rendererInterface()->getResource(window, QSGRendererInterface::PainterResource));
      if (!painter)
        return;
      painter->save();
      if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
      painter->setTransform(matrix()->toTransform());
      painter->setOpacity(inheritedOpacity());
      painter->setRenderHint(QPainter::Antialiasing);
      painter->setPen(Qt::NoPen);
      painter->setBrush(colour);
      painter->drawRoundedRect(box, kRadius, kRadius);
      if (smallLeft || smallRight) {
        const qreal x = smallLeft ? 0 : box.width() - kRadius;
        painter->drawRoundedRect(QRectF(x, 0, kRadius, kRadius), kSmallRadius, kSmallRadius);
      }
      painter->restore();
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
bool softwareRenderer(const QQuickWindow* window)
{
  if (!window || !window->isExposed())
    return false;
  const QSGRendererInterface* renderer = window->rendererInterface();
  return renderer && renderer->graphicsApi() == QSGRendererInterface::Software;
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
  if (!initials_ && text_ == text && font_ == font && colour_ == colour &&
      lineHeight_ == lineHeight && rightToLeft_ == rightToLeft && natural_ > 0)
    return;
  initials_ = false;
  text_ = text;
  font_ = font;
  colour_ = colour;
  lineHeight_ = lineHeight;
  rightToLeft_ = rightToLeft;
  QTextLayout layout;
  layOut(layout, text, font, text::directionOf(text) == Qt::RightToLeft);
  const QTextLine line = layout.lineAt(0);
  natural_ = line.isValid() ? line.naturalTextWidth() : 0;
  const qreal height = (line.isValid() ? line.height() : QFontMetricsF(font).height()) * lineHeight;
  setImplicitSize(natural_, height);
  update();
  emit changed();
}

void BubbleLabel::setInitials(const QString& text, const QFont& font, const QColor& top,
                              const QColor& bottom)
{
  if (initials_ && text_ == text && font_ == font && colour_ == top && bottom_ == bottom)
    return;
  initials_ = true;
  text_ = text;
  font_ = font;
  colour_ = top;
  bottom_ = bottom;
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

void BubbleLabel::paint(QPainter* painter)
{
  painter->setRenderHint(QPainter::Antialiasing);
  const bool rtlText = text::directionOf(text_) == Qt::RightToLeft;
  QTextLayout layout;
  layOut(layout, text_, font_, rtlText);
  const QTextLine line = layout.lineAt(0);
  if (initials_) {
    const QRectF circle(0, 0, width(), height());
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, colour_);
    fill.setColorAt(1, bottom_);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    painter->drawEllipse(circle);
    if (line.isValid()) {
      // Centred on whole pixels, as an anchored text is.
      const qreal w = line.naturalTextWidth();
      const qreal h = line.height() * kInitialsLineHeight;
      const QPointF at(std::round((width() - w) / 2), std::round((height() - h) / 2));
      painter->setPen(kInitialsOutline);
      for (const QPointF& shift : {QPointF(-1, 0), QPointF(1, 0), QPointF(0, -1), QPointF(0, 1)})
        line.draw(painter, at + shift);
      painter->setPen(Qt::white);
      line.draw(painter, at);
    }
    if (pressed_) {
      painter->setPen(Qt::NoPen);
      painter->setBrush(QColor::fromRgbF(0, 0, 0, float(kPressWash)));
      painter->drawEllipse(circle);
    }
    return;
  }
  if (!line.isValid())
    return;
  painter->setPen(colour_);
  painter->setFont(font_);
  // Cut with an ellipsis when it does not fit; it starts at the interface's reading side.
  if (natural_ > width() + 0.5) {
    const QString cut = QFontMetricsF(font_).elidedText(text_, Qt::ElideRight, width());
    QTextLayout shortened;
    layOut(shortened, cut, font_, rtlText);
    const QTextLine l = shortened.lineAt(0);
    if (l.isValid())
      l.draw(painter, QPointF(rightToLeft_ ? width() - l.naturalTextWidth() : 0, 0));
    return;
  }
  line.draw(painter, QPointF(rightToLeft_ ? width() - natural_ : 0, 0));
}

// ---- PlainBubble ------------------------------------------------------------------------

PlainBubble::PlainBubble(QQuickItem* parent)
    : QQuickItem(parent)
{
  setAcceptedMouseButtons(Qt::LeftButton);
}

PlainBubble::~PlainBubble() = default;

qreal PlainBubble::maxWidthFor(qreal rowWidth, qreal widthLimit, bool mine, bool selecting)
{
  const qreal room = rowWidth - 24 - (mine ? 0 : kAvatarSlot) - (selecting ? 24 : 0);
  return std::min(widthLimit, room) - 2 * kInsetX;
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
  if (complete_ && (!theme_ || softwareRenderer(value.window) != (softFrame_ != nullptr)))
    rebuild();
}

void PlainBubble::rendererKnown()
{
  if (complete_ && softwareRenderer(window()) != (softFrame_ != nullptr))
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

  // The initials of a run's first message of others.
  if (!mine_ && firstInGroup_) {
    if (!avatar_) {
      avatar_ = make<BubbleLabel>(this, u"bubbleAvatar"_s);
      complete(avatar_);
    }
    const auto colours = avatarGradient(avatarSeed(b.name));
    avatar_->setInitials(initials(b.name), font(kInitialsSize, 700), colours[0], colours[1]);
  } else {
    drop(avatar_);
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
  // Qt Quick's software renderer draws no geometry of ours: a painted box stands in for it.
  if (!frame_) {
    frame_ = make<BubbleFrame>(box_, u"bubbleFrame"_s);
    frame_->setShadowOffsetY(1);
    frame_->setShadowBlur(3);
    complete(frame_);
  }
  frame_->setColorFrom(top);
  frame_->setColorTo(bottom);
  frame_->setRadiusTopLeft(b.radiusTopLeft);
  frame_->setRadiusTopRight(b.radiusTopRight);
  frame_->setRadiusBottomLeft(b.radiusBottomLeft);
  frame_->setRadiusBottomRight(b.radiusBottomRight);
  frame_->setShadowColor(QColor::fromRgbF(0, 0, 0, dark ? 0.25f : 0.06f));
  const bool soft = softwareRenderer(window());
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

  // The sender's name.
  if (b.hasSection(u"senderName"_s)) {
    if (!name_) {
      name_ = make<BubbleLabel>(box_, u"bubbleName"_s);
      complete(name_);
    }
    name_->setLine(b.name, font(kNameSize, 600), tokens.senderName(), kNameLineHeight, rtl);
  } else {
    drop(name_);
  }

  // The text, one run of one block; or, for a deleted message, the line saying so.
  const QColor textColour = b.ownColours ? tokens.ownBubbleText() : tokens.peerBubbleText();
  const QColor accent = b.ownColours ? tokens.ownBubbleLink() : tokens.peerBubbleLink();
  if (b.bodyCase == chat::BodyCase::Deleted) {
    drop(text_);
    delete blocks_;
    blocks_ = nullptr;
    if (!deleted_) {
      deleted_ = make<BubbleLabel>(box_, u"bubbleDeleted"_s);
      complete(deleted_);
    }
    QFont italic(theme_ ? theme_->fontFamily() : tsFont(15).family());
    italic.setPixelSize(15);
    italic.setItalic(true);
    QColor muted = tokens.ownBubbleText();
    muted.setAlphaF(0.7f);
    deleted_->setLine(language_
                          ? language_->t(u"This message was deleted"_s, u"این پیام حذف شده است"_s)
                          : u"This message was deleted"_s,
                      italic, b.ownColours ? muted : tokens.textSecondary(), 1, false);
  } else {
    drop(deleted_);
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
    text_->setDangerColor(tokens.danger());
    text_->setMentionHighlightColor(tokens.warningSoft());
    text_->setWidthLimit(maxWidthFor(rowWidth_, widthLimit_, mine_, selecting_));
    if (madeText) {
      complete(text_);
      watchSize(text_);
    }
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
  if (!complete_ || !box_ || !(text_ || deleted_) || !footer_)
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

void PlainBubble::place()
{
  const bool rtl = language_ && language_->rtl();
  maxWidth_ = maxWidthFor(rowWidth_, widthLimit_, mine_, selecting_);
  if (text_)
    text_->setWidthLimit(maxWidth_);
  const qreal footerWidth = footer_->implicitWidth();
  if (chips_)
    chips_->setWrapWidth(maxWidth_ - kChipsGap - footerWidth);

  // As wide as the widest part, at most maxWidth.
  const qreal chipsWidth = chips_ ? chips_->implicitWidth() : 0;
  qreal natural = text_ ? std::ceil(text_->implicitWidth()) : std::ceil(deleted_->naturalWidth());
  if (name_)
    natural = std::max(natural, std::ceil(name_->naturalWidth()));
  natural = std::max(natural, std::ceil((chips_ ? chipsWidth + kChipsGap : 0) + footerWidth));
  const qreal width = std::max<qreal>(0, std::min(natural, maxWidth_));

  // Top to bottom: the name, the text, the spacer, the reactions and the footer on one line.
  qreal y = 0;
  if (name_) {
    const qreal w = std::min(name_->naturalWidth(), width);
    name_->setWidth(w);
    name_->setPosition(QPointF(rtl ? width - w : 0, y));
    y += name_->height();
  }
  QQuickItem* body = text_ ? static_cast<QQuickItem*>(text_) : deleted_;
  body->setWidth(text_ ? width : std::min(deleted_->naturalWidth(), width));
  body->setPosition(QPointF(0, y));
  y += body->height();
  y += kSpacer;
  const qreal footerHeight = footer_->implicitHeight();
  const qreal chipsHeight = chips_ ? chips_->implicitHeight() : 0;
  const qreal line = std::max(chipsHeight, footerHeight);
  if (chips_)
    chips_->setPosition(QPointF(rtl ? width - chipsWidth : 0, y + (line - chipsHeight) / 2));
  footer_->setPosition(QPointF(rtl ? 0 : width - footerWidth, y + (line - footerHeight) / 2));
  y += line;

  const qreal boxWidth = width + 2 * kInsetX;
  const qreal boxHeight = y + kInsetTop + kInsetBottom;
  for (QQuickItem* part : {static_cast<QQuickItem*>(name_), body, static_cast<QQuickItem*>(chips_),
                           static_cast<QQuickItem*>(footer_)})
    if (part)
      part->setPosition(part->position() + QPointF(kInsetX, kInsetTop));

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
  setImplicitSize(slot + boxWidth, height);
}

bool PlainBubble::authorAt(const QPointF& point) const
{
  if (!tapsAuthor_ || !name_ || !box_)
    return false;
  return name_->contains(name_->mapFromItem(this, point));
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
