#pragma once

// A slide's style as QML sees it: value types over the C++ records, shared, not copied, so
// that the editor's changes in place reach the layers and a list of 100,000 points passes
// through bindings for the price of a pointer.
//
//   StoryTexts { texts: slide.style.texts; anchors.fill: frame }     // storyStyle.texts
//   StoryStrokes { strokes: slide.style.strokes; anchors.fill: frame }
//   DiagonalGradient { colors: slide.style.background }
//
// A view model hands QML a `storyStyle` (StoryStyleValue(style)); StoryStyles.read(json) reads
// one from a story's style object.

#include "features/stories/story_layout.h"
#include "features/stories/story_style.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

/// A slide's texts and stickers, in drawing order.
class StoryTextsValue
{
  Q_GADGET
  QML_VALUE_TYPE(storyTexts)
  Q_PROPERTY(int count READ count)

public:
  StoryTextsValue();
  explicit StoryTextsValue(std::shared_ptr<const QList<StoryText>> list);

  int count() const { return int(list_->size()); }
  const QList<StoryText>& list() const { return *list_; }
  /// Tells this list from another (the editor's list is the same one after a change).
  const void* identity() const { return list_.get(); }

  bool operator==(const StoryTextsValue& other) const { return list_ == other.list_; }

private:
  std::shared_ptr<const QList<StoryText>> list_;
};

/// A slide's strokes, in drawing order.
class StoryStrokesValue
{
  Q_GADGET
  QML_VALUE_TYPE(storyStrokes)
  Q_PROPERTY(int count READ count)

public:
  StoryStrokesValue();
  explicit StoryStrokesValue(std::shared_ptr<const QList<StoryStroke>> list);

  int count() const { return int(list_->size()); }
  const QList<StoryStroke>& list() const { return *list_; }
  const void* identity() const { return list_.get(); }

  bool operator==(const StoryStrokesValue& other) const { return list_ == other.list_; }

private:
  std::shared_ptr<const QList<StoryStroke>> list_;
};

/// One text of a slide, by value (a text being typed, one picked from a list).
class StoryTextValue
{
  Q_GADGET
  QML_VALUE_TYPE(storyText)
  Q_PROPERTY(QString text READ text WRITE setText)
  Q_PROPERTY(qreal size READ size WRITE setSize)
  Q_PROPERTY(QColor color READ color WRITE setColor)
  Q_PROPERTY(int font READ font WRITE setFont)
  Q_PROPERTY(int align READ align WRITE setAlign)
  Q_PROPERTY(int bg READ bg WRITE setBg)
  Q_PROPERTY(bool sticker READ sticker WRITE setSticker)

public:
  StoryTextValue() = default;
  explicit StoryTextValue(StoryText text)
      : text_(std::move(text))
  {}

  const StoryText& value() const { return text_; }

  QString text() const { return text_.text; }
  void setText(const QString& text) { text_.text = text; }
  qreal size() const { return text_.size; }
  void setSize(qreal size) { text_.size = size; }
  QColor color() const { return QColor::fromRgba(text_.color); }
  void setColor(const QColor& color) { text_.color = color.rgba(); }
  int font() const { return text_.font; }
  void setFont(int font) { text_.font = font; }
  int align() const { return text_.align; }
  void setAlign(int align) { text_.align = align; }
  int bg() const { return text_.bg; }
  void setBg(int bg) { text_.bg = bg; }
  bool sticker() const { return text_.sticker; }
  void setSticker(bool sticker) { text_.sticker = sticker; }

  bool operator==(const StoryTextValue& other) const
  {
    return text_.toJson() == other.text_.toJson();
  }

private:
  StoryText text_;
};

/// A text's look for a Qt Quick text: `Text { font: look.font; color: look.color;
/// lineHeight: look.lineHeight; lineHeightMode: Text.ProportionalHeight }` (its font sized for
/// the screen's dots per inch).
class StoryTextLookValue
{
  Q_GADGET
  QML_VALUE_TYPE(storyTextLook)
  Q_PROPERTY(QFont font READ font)
  Q_PROPERTY(QColor color READ color)
  Q_PROPERTY(qreal pixelSize READ pixelSize)
  Q_PROPERTY(qreal lineHeight READ lineHeight)
  Q_PROPERTY(bool shadow READ shadow)
  Q_PROPERTY(qreal outlineWidth READ outlineWidth)

public:
  StoryTextLookValue() = default;
  explicit StoryTextLookValue(const StoryTextLook& look);

  QFont font() const { return font_; }
  QColor color() const { return look_.color; }
  qreal pixelSize() const { return look_.pixelSize; }
  qreal lineHeight() const { return look_.lineHeight; }
  bool shadow() const { return look_.shadow; }
  qreal outlineWidth() const { return look_.outlineWidth; }

  bool operator==(const StoryTextLookValue& other) const
  {
    return font_ == other.font_ && look_.color == other.look_.color &&
           look_.pixelSize == other.look_.pixelSize && look_.shadow == other.look_.shadow &&
           look_.outlineWidth == other.look_.outlineWidth;
  }

private:
  StoryTextLook look_;
  QFont font_;
};

/// A slide's style.
class StoryStyleValue
{
  Q_GADGET
  QML_VALUE_TYPE(storyStyle)
  Q_PROPERTY(int bg READ bg)
  Q_PROPERTY(QString filter READ filter)
  Q_PROPERTY(bool cover READ cover)
  Q_PROPERTY(bool framed READ framed)
  Q_PROPERTY(bool isEmpty READ isEmpty)
  Q_PROPERTY(quorel::StoryTextsValue texts READ texts)
  Q_PROPERTY(quorel::StoryStrokesValue strokes READ strokes)
  /// The background pair, for a DiagonalGradient.
  Q_PROPERTY(QList<QColor> background READ background)

public:
  /// The style of an empty object: contained, unframed, nothing over it.
  StoryStyleValue();
  explicit StoryStyleValue(std::shared_ptr<StoryStyle> style);

  const std::shared_ptr<StoryStyle>& style() const { return style_; }

  int bg() const { return style_->bg; }
  QString filter() const { return style_->filter; }
  bool cover() const { return style_->cover; }
  bool framed() const { return style_->framed; }
  bool isEmpty() const { return style_->isEmpty(); }
  StoryTextsValue texts() const;
  StoryStrokesValue strokes() const;
  QList<QColor> background() const;

  bool operator==(const StoryStyleValue& other) const { return style_ == other.style_; }

private:
  std::shared_ptr<StoryStyle> style_;
};

} // namespace quorel
