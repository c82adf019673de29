#pragma once

// Takes over hashtag taps of the formatted text inside it:
//
//   HashtagTap {
//       anchors.fill: parent
//       onTag: (tag) => search.open("#" + tag)
//       ListView { ... }        // message texts in here hand their hashtags to onTag
//   }
//
// Outside any HashtagTap a hashtag opens its page.

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class HashtagTap : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT

public:
  explicit HashtagTap(QQuickItem* parent = nullptr);

signals:
  /// A hashtag below was tapped; `tag` comes without its "#".
  void tag(const QString& tag);
};

} // namespace quorel
