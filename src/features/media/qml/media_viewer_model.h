#pragma once

// The media viewer's state: the items paged through, the current page, full mode, what the top
// bar shows of the current item (title, date line, counter, Forward), the arrows in both
// reading directions, the keys, Download and Forward.
//
//   MediaViewerModel { id: vm; items: viewer.items; initial: viewer.initial; rtl: viewer.rtl }
//   onCurrentIndexChanged: vm.index = currentIndex     // the pager reports its page
//   const target = vm.target(vm.rightStep)             // -1 past the ends

#include "base/screen_model.h"
#include "features/media/media_item.h"
#include "features/media/media_viewer.h"

#include <QHash>
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("features/media/media_viewer.h")

namespace quorel {

class MediaViewerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// A list of MediaItem (as pushed by openMediaViewer); never empty once set.
  Q_PROPERTY(QVariant items READ items WRITE setItems NOTIFY itemsChanged)
  Q_PROPERTY(int initial READ initial WRITE setInitial NOTIFY itemsChanged)
  Q_PROPERTY(bool rtl READ rtl WRITE setRtl NOTIFY itemsChanged)
  Q_PROPERTY(quorel::MediaItemsModel* model READ model CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY itemsChanged)
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY stateChanged)
  Q_PROPERTY(bool full READ full NOTIFY stateChanged)
  Q_PROPERTY(QString title READ title NOTIFY stateChanged)
  Q_PROPERTY(QString dateLine READ dateLine NOTIFY stateChanged)
  Q_PROPERTY(QString counter READ counter NOTIFY stateChanged)
  Q_PROPERTY(bool forwardable READ forwardable NOTIFY stateChanged)
  Q_PROPERTY(int leftStep READ leftStep NOTIFY itemsChanged)
  Q_PROPERTY(int rightStep READ rightStep NOTIFY itemsChanged)
  Q_PROPERTY(bool hasLeft READ hasLeft NOTIFY stateChanged)
  Q_PROPERTY(bool hasRight READ hasRight NOTIFY stateChanged)
  Q_PROPERTY(QString leftTooltip READ leftTooltip NOTIFY stateChanged)
  Q_PROPERTY(QString rightTooltip READ rightTooltip NOTIFY stateChanged)

public:
  explicit MediaViewerModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QVariant items() const { return QVariant::fromValue(items_); }
  void setItems(const QVariant& items);
  int initial() const { return initial_; }
  void setInitial(int initial);
  bool rtl() const { return rtl_; }
  void setRtl(bool rtl);
  MediaItemsModel* model() { return &model_; }
  int count() const { return int(items_.size()); }
  int index() const { return index_; }
  void setIndex(int index);
  bool full() const { return full_; }
  /// The item of the top bar: the one at the current page, the page clamped to the list.
  const MediaItem* current() const;
  QString title() const;
  QString dateLine() const;
  QString counter() const;
  bool forwardable() const;
  int leftStep() const;
  int rightStep() const;
  bool hasLeft() const;
  bool hasRight() const;
  QString leftTooltip() const;
  QString rightTooltip() const;

  /// The page a step leads to, -1 past either end.
  Q_INVOKABLE int target(int step) const;
  /// A key going down: the page to go to (0 or more), -2 to close the viewer, -1 for nothing
  /// (Escape in full mode leaves it, Space plays or pauses the current video).
  Q_INVOKABLE int key(int key, bool autoRepeat);
  Q_INVOKABLE void toggleFull();
  /// "Downloading…", and the current item's file downloads.
  Q_INVOKABLE void download();
  /// The forward sheet for the current item's message.
  Q_INVOKABLE void forward();

signals:
  void itemsChanged();
  void stateChanged();

private:
  void learnRoom(qint64 roomId);

  QList<MediaItem> items_;
  int initial_ = 0;
  bool rtl_ = false;
  int index_ = 0;
  bool full_ = false;
  MediaItemsModel model_;
  /// Rooms known to be secret (true) or not (false); unknown rooms offer no Forward yet.
  QHash<qint64, bool> secret_;
};

} // namespace quorel
