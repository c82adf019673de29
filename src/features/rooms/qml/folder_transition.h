#pragma once

// The sideways switch between chat folders and the folders' scroll positions, for QML.
//
// FolderTransition follows the current folder: when it changes, `forward` says whether the new
// folder stands at or after the old one in the bar, and `switched` tells the view to slide.
// RoomsListScroll (singleton) is the process's store of the folders' scroll offsets.
//
//   FolderTransition {
//       id: transition
//       folderIds: rooms.folderIds
//       current: rooms.currentFolder
//       onSwitched: (from, to) => slide.start(transition.offset(width, S.rtl))
//   }
//   RoomsListScroll.keep(rooms.currentFolder, view.contentY - view.originY + view.topMargin)

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class FolderTransition : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  /// The ids of the visible folders in bar order.
  Q_PROPERTY(QStringList folderIds READ folderIds WRITE setFolderIds NOTIFY folderIdsChanged)
  /// The folder shown; a change to another id is a switch.
  Q_PROPERTY(QString current READ current WRITE setCurrent NOTIFY switched)
  /// Whether the last switch went forward along the bar (true before any switch).
  Q_PROPERTY(bool forward READ forward NOTIFY switched)

public:
  using QObject::QObject;

  QStringList folderIds() const { return folderIds_; }
  void setFolderIds(const QStringList& ids);
  QString current() const { return current_; }
  void setCurrent(const QString& id);
  bool forward() const { return forward_; }

  /// Where the incoming content starts sideways for a content `width` wide; the outgoing
  /// content leaves to the opposite side by the same amount.
  Q_INVOKABLE double offset(double width, bool rightToLeft) const;
  /// The folder a horizontal fling of `velocity` (logical pixels per second) moves to, or ""
  /// when it moves nowhere.
  Q_INVOKABLE QString flingTarget(double velocity, bool rightToLeft) const;

signals:
  void folderIdsChanged();
  /// The current folder changed from `from` (empty for the first folder) to `to`.
  void switched(const QString& from, const QString& to);

private:
  QStringList folderIds_;
  QString current_;
  bool forward_ = true;
};

class RoomsListScrollObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(RoomsListScroll)
  QML_SINGLETON

public:
  using QObject::QObject;

  /// Keeps the offset below the top of the list of folder `folderId`.
  Q_INVOKABLE void keep(const QString& folderId, double offset);
  /// The offset kept for the folder; 0 for a folder never kept.
  Q_INVOKABLE double offset(const QString& folderId) const;
};

} // namespace quorel
