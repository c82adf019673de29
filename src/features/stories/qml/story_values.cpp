/*
 * Builds the values through which QML reads a slide's style, sharing the C++ record instead of
 * copying its lists. Texts and strokes are handed out as pointers into the style, and each of them
 * keeps the whole style alive. A null list or style is replaced by an empty one, so the accessors
 * can dereference without a check.
 */
#include "features/stories/qml/story_values.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorel {

namespace {

template <class T> std::shared_ptr<const QList<T>> emptyList()
{
  // One list per element type: equality compares pointers, so two default values are equal only
  // because they share it.
  static const auto empty = std::make_shared<const QList<T>>();
  return empty;
}

} // namespace

StoryTextsValue::StoryTextsValue()
    : list_(emptyList<StoryText>())
{}

StoryTextsValue::StoryTextsValue(std::shared_ptr<const QList<StoryText>> list)
    : list_(list ? std::move(list) : emptyList<StoryText>())
{}

StoryStrokesValue::StoryStrokesValue()
    : list_(emptyList<StoryStroke>())
{}

StoryStrokesValue::StoryStrokesValue(std::shared_ptr<const QList<StoryStroke>> list)
    : list_(list ? std::move(list) : emptyList<StoryStroke>())
{}

StoryTextLookValue::StoryTextLookValue(const StoryTextLook& look)
    : look_(look)
    , font_(look.font)
{
  // Qt Quick resolves a point size against the screen, the renderer against its own device.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  // At 96 dots per inch, 32 pixels become 24 points. The minimum is there because QFont needs a
  // size above zero.
  font_.setPointSizeF(std::max(look.pixelSize, 0.01) * 72.0 / dpi);
}

StoryStyleValue::StoryStyleValue()
    : style_(std::make_shared<StoryStyle>(StoryStyle::fromJson(QJsonObject())))
{}

StoryStyleValue::StoryStyleValue(std::shared_ptr<StoryStyle> style)
    : style_(style ? std::move(style)
                   : std::make_shared<StoryStyle>(StoryStyle::fromJson(QJsonObject())))
{}

StoryTextsValue StoryStyleValue::texts() const
{
  // Shares the style: the list stays what the style holds, changes in place included.
  return StoryTextsValue(std::shared_ptr<const QList<StoryText>>(style_, &style_->texts));
}

StoryStrokesValue StoryStyleValue::strokes() const
{
  return StoryStrokesValue(std::shared_ptr<const QList<StoryStroke>>(style_, &style_->strokes));
}

QList<QColor> StoryStyleValue::background() const
{
  const StoryBackground pair = storyBackground(style_->bg);
  return {QColor::fromRgba(pair.first), QColor::fromRgba(pair.second)};
}

} // namespace quorel
