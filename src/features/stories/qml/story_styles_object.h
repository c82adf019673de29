#pragma once

// StoryStyles (a QML singleton): reading a story's style object and what the layers and the
// editor's fields need of it.
//
//   readonly property storyStyle style: StoryStyles.read(story.style)
//   TextEdit { readonly property storyTextLook look: StoryStyles.textStyle(draft, frame.width /
//   400)
//              font: look.font; color: look.color }
//   StoryFilter { filter: style.filter; VideoOutput { ... } }   // uses filterMatrix/filterOffset

#include "features/stories/qml/story_values.h"

#include <QJsonValue>
#include <QMatrix4x4>
#include <QObject>
#include <QRectF>
#include <QVector4D>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class StoryStylesObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(StoryStyles)
  QML_SINGLETON

public:
  using QObject::QObject;

  /// The style of a story's style object (StoryStyle::fromJson): what is not an object, or an
  /// object with a member of the wrong type, is the style of an empty one.
  Q_INVOKABLE quorel::StoryStyleValue read(const QJsonValue& json) const;
  /// The text style of `text` at `unit` pixels per style unit (storyTextStyle).
  Q_INVOKABLE quorel::StoryTextLookValue textStyle(const quorel::StoryTextValue& text,
                                                   qreal unit) const;
  /// The text at `index` of a list; an empty text out of range.
  Q_INVOKABLE quorel::StoryTextValue textAt(const quorel::StoryTextsValue& texts, int index) const;
  /// The filter has a matrix (not "none", and a name it knows).
  Q_INVOKABLE bool hasFilter(const QString& name) const;
  /// The filter's matrix on channels of 0 to 1 (its rows' first four numbers): the identity
  /// without one.
  Q_INVOKABLE QMatrix4x4 filterMatrix(const QString& name) const;
  /// The rows' fifth numbers on channels of 0 to 1 (divided by 255).
  Q_INVOKABLE QVector4D filterOffset(const QString& name) const;

  /// Where a story lies in a `width` by `height` area: a framed one a centred 9:16 card.
  Q_INVOKABLE QRectF frameRect(qreal width, qreal height, bool framed) const;
  /// Where a video of `aspect` lies in the area: covering it or contained.
  Q_INVOKABLE QRectF videoRect(qreal width, qreal height, qreal aspect, bool cover) const;
  /// The first whole grapheme of a highlight's title.
  Q_INVOKABLE QString coverLetter(const QString& title) const;
};

} // namespace quorel
