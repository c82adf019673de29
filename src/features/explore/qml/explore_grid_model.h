#pragma once

// The explore grid on screen: ExploreGridModel, its tiles (one row per post of the window's
// explore feed, keyed by post and occurrence), and ExploreTabModel, the tab's view model over
// the feed (`exploreProvider`): which of the grid, the progress indicator and the empty or
// failed text shows, pull-to-refresh, the next page near the end and a tile's tap.
//
//   ExploreTabModel { id: tab; reels: true }
//   GridView { model: tab.tiles; onContentYChanged: tab.scrolled(contentY, contentHeight - height)
//   } onClicked: tab.open(index)
//
// A short video's tap goes to its reel address; a tile of the classic grid opens the
// full-screen explore viewer at that post.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/explore/explore_tiles.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ExploreNotifier;

class ExploreGridModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the tiles of an ExploreTabModel")

public:
  enum Role
  {
    KindRole = Qt::UserRole + 1,
    VideoRole,
    PictureRole,
    PreviewRole,
    TintFirstRole,
    TintSecondRole,
    TextRole,
    RightToLeftRole,
    ViewsRole,
    KeyRole,
  };

  explicit ExploreGridModel(QObject* parent = nullptr);

  void setTiles(QList<ExploreTile> tiles) { rows_.setRows(std::move(tiles)); }
  const QList<ExploreTile>& tiles() const { return rows_.rows(); }

private:
  KeyedRows<ExploreTile, QString> rows_;
};

class ExploreTabModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The short-video grid (9:16 tiles, taps go to the reel) rather than the classic one.
  Q_PROPERTY(bool reels READ reels WRITE setReels NOTIFY changed)
  Q_PROPERTY(quorel::ExploreGridModel* tiles READ tiles CONSTANT)
  /// "grid" while posts are held, "loading" before the first page, "empty" when there are none
  /// (the feed ended or failed).
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  /// The empty screen's text: the failure, or what comes here.
  Q_PROPERTY(QString emptyText READ emptyText NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  /// A pull-to-refresh is under way.
  Q_PROPERTY(bool refreshing READ refreshing NOTIFY changed)
  /// The server asks for the classic explore grid.
  Q_PROPERTY(bool classic READ classic NOTIFY changed)

public:
  explicit ExploreTabModel(QObject* parent = nullptr);
  ~ExploreTabModel() override;

  void attach(Scope& scope) override;

  bool reels() const { return reels_; }
  void setReels(bool reels);
  ExploreGridModel* tiles() { return &tiles_; }
  QString phase() const;
  QString emptyText() const;
  QString title() const;
  bool refreshing() const { return refreshing_; }
  bool classic() const;

  /// The grid scrolled: the next page once per approach to the end (within 600 pixels).
  Q_INVOKABLE void scrolled(double offset, double maxExtent);
  /// Pull-to-refresh: the seen report first, then the list from its first page.
  Q_INVOKABLE void refresh();
  /// The tile at `index` was tapped.
  Q_INVOKABLE void open(int index);

private:
  void rebuild();
  ExploreNotifier* feed() const;
  bool fa() const;

  ExploreGridModel tiles_;
  QPointer<ExploreNotifier> feed_;
  bool reels_ = false;
  bool refreshing_ = false;
  /// Inside the last 600 pixels at the last scroll; cleared when tiles come.
  bool nearEnd_ = false;
  qsizetype tileCount_ = 0;
};

/// The server's classic explore switch for the views: the explore tab shows the classic grid
/// while it is on.
class ExploreClassicFlag : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool value READ value NOTIFY changed)

public:
  using ScreenModel::ScreenModel;

  void attach(Scope& scope) override;
  bool value() const;
};

} // namespace quorel
