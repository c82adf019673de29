#pragma once

// The posts tabs of a room's profile: their keys and labels in order, the one to open first,
// and whether the bar scrolls at the window's width.
//
//   PostsTabsModel { id: tabs; showReplies: true; initialTab: "media"; windowWidth: 300 }
//   tabs.keys          // ["posts", "replies", "reposts", "media"]
//   tabs.initialIndex  // 3
//   tabs.scrolls       // true: 75 px a tab

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PostsTabsModel : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool showReplies MEMBER showReplies_ NOTIFY changed)
  Q_PROPERTY(bool hideReposts MEMBER hideReposts_ NOTIFY changed)
  Q_PROPERTY(QString initialTab MEMBER initialTab_ NOTIFY changed)
  Q_PROPERTY(double windowWidth MEMBER windowWidth_ NOTIFY changed)
  /// Persian labels.
  Q_PROPERTY(bool fa MEMBER fa_ NOTIFY changed)
  Q_PROPERTY(QStringList keys READ keys NOTIFY changed)
  Q_PROPERTY(QStringList labels READ labels NOTIFY changed)
  Q_PROPERTY(int initialIndex READ initialIndex NOTIFY changed)
  Q_PROPERTY(bool scrolls READ scrolls NOTIFY changed)

public:
  using QObject::QObject;

  QStringList keys() const;
  QStringList labels() const;
  int initialIndex() const;
  bool scrolls() const;

signals:
  void changed();

private:
  bool showReplies_ = false;
  bool hideReposts_ = false;
  QString initialTab_;
  double windowWidth_ = 0;
  bool fa_ = false;
};

} // namespace quorel
