/*
 * Forwards QML calls to the style, layout and filter functions and wraps their results in types
 * that bindings can hold. It keeps nothing between calls, so the arguments alone decide each
 * answer. A filter's four rows of five numbers go out in two parts, filterMatrix() and
 * filterOffset(), which belong together only when asked for under the same name.
 */
#include "features/stories/qml/story_styles_object.h"

#include "features/stories/story_frame.h"

namespace quorel {

StoryStyleValue StoryStylesObject::read(const QJsonValue& json) const
{
  return StoryStyleValue(std::make_shared<StoryStyle>(StoryStyle::fromJson(json)));
}

StoryTextLookValue StoryStylesObject::textStyle(const StoryTextValue& text, qreal unit) const
{
  return StoryTextLookValue(storyTextStyle(text.value(), unit));
}

StoryTextValue StoryStylesObject::textAt(const StoryTextsValue& texts, int index) const
{
  // QList::at() needs a valid index: with 3 texts, both -1 and 3 end here.
  if (index < 0 || index >= texts.count())
    return StoryTextValue();
  return StoryTextValue(texts.list().at(index));
}

bool StoryStylesObject::hasFilter(const QString& name) const
{
  return storyFilterMatrix(name).has_value();
}

QMatrix4x4 StoryStylesObject::filterMatrix(const QString& name) const
{
  const std::optional<StoryColorMatrix> m = storyFilterMatrix(name);
  if (!m)
    return QMatrix4x4();
  const StoryColorMatrix& v = *m;
  // QMatrix4x4 takes its numbers row by row; 4, 9, 14 and 19 are left to filterOffset().
  return QMatrix4x4(v[0], v[1], v[2], v[3], v[5], v[6], v[7], v[8], v[10], v[11], v[12], v[13],
                    v[15], v[16], v[17], v[18]);
}

QVector4D StoryStylesObject::filterOffset(const QString& name) const
{
  const std::optional<StoryColorMatrix> m = storyFilterMatrix(name);
  if (!m)
    return QVector4D();
  const StoryColorMatrix& v = *m;
  // An offset of 51 becomes 0.2.
  return QVector4D(v[4], v[9], v[14], v[19]) / 255.0f;
}

QRectF StoryStylesObject::frameRect(qreal width, qreal height, bool framed) const
{
  return storyFrameRect(QSizeF(width, height), framed);
}

QRectF StoryStylesObject::videoRect(qreal width, qreal height, qreal aspect, bool cover) const
{
  return storyVideoRect(QSizeF(width, height), aspect, cover);
}

QString StoryStylesObject::coverLetter(const QString& title) const
{
  return quorel::coverLetter(title);
}

} // namespace quorel
