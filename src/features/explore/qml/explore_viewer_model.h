#pragma once

// The full-screen explore viewer: the posts of an explore feed one per screen in a vertical
// pager, over ExploreViewerModel, and its pager's spring (ExploreSnap).
//
//   ExploreViewerModel { id: viewer; feed: null /* the window's */; index: 3
//                        onPage: post => reel.shown(post); onCloseRequested: route.close() }
//   ListView { model: viewer.pages; onMovementStarted: viewer.scrollStarted() ... }
//
// The view reports what its pager does (scrolls start and end, the page it settled on, its
// overshoot while dragged) and asks for keys and wheel steps; the model answers with the page
// to go to (stepTo), the drag offset of a pull-to-close and closeRequested. Settling on a page
// reports it seen, fetches the pictures of the next two posts ahead, asks the next page of the
// feed from the third post from the end and, half a second later (only for the last of a quick
// run of pages), tells `page`. The viewer never moves to another post by itself.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class ClockTimer;
class CommentsSheetFull;
class ExploreCommentsOpen;
class ExploreNotifier;
class Post;

/// One page of the viewer: a post and its key ("12/340#0": a post twice in the feed is two
/// pages).
struct ExploreViewerPage
{
  QSharedPointer<Post> post;
  QString key;
  bool operator==(const ExploreViewerPage&) const = default;
};

class ExploreViewerPagesModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the pages of an ExploreViewerModel")

public:
  enum Role
  {
    PostRole = Qt::UserRole + 1,
    KeyRole,
  };

  explicit ExploreViewerPagesModel(QObject* parent = nullptr);

  void setPages(QList<ExploreViewerPage> pages) { rows_.setRows(std::move(pages)); }
  const QList<ExploreViewerPage>& pages() const { return rows_.rows(); }

private:
  KeyedRows<ExploreViewerPage, QString> rows_;
};

class ExploreViewerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The feed the viewer pages through: an ExploreNotifier, or null for the window's own.
  Q_PROPERTY(QObject* feed READ feed WRITE setFeed NOTIFY feedChanged)
  /// The page it opens at.
  Q_PROPERTY(int index READ index WRITE setIndex NOTIFY changed)
  Q_PROPERTY(quorel::ExploreViewerPagesModel* pages READ pages CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)
  /// The page the pager settled on last.
  Q_PROPERTY(int current READ current NOTIFY changed)
  /// The pager is scrolling (at most 1.5 s after it started, whatever it reports).
  Q_PROPERTY(bool moving READ moving NOTIFY changed)
  /// A page is pinch-zoomed: the pager neither pages nor pulls.
  Q_PROPERTY(bool zoomed READ zoomed WRITE setZoomed NOTIFY changed)
  /// The buttons and texts over the pages show.
  Q_PROPERTY(bool chrome READ chrome NOTIFY changed)
  /// The width limit is lifted.
  Q_PROPERTY(bool fullScreen READ fullScreen NOTIFY changed)
  /// How far the pager has been pulled down to close, 0 to 400.
  Q_PROPERTY(double dragOffset READ dragOffset NOTIFY changed)
  /// The pager's opacity while pulled: 1 − offset / 500, within 0.4 and 1.
  Q_PROPERTY(double pagerOpacity READ pagerOpacity NOTIFY changed)
  /// The comments of a page stand at full height (the page's video pauses): the sheet keeps
  /// `commentsSheet` told.
  Q_PROPERTY(bool commentsFull READ commentsFull NOTIFY changed)
  /// The comments of a viewer's page are open (one flag for the window).
  Q_PROPERTY(bool commentsOpen READ commentsOpen NOTIFY changed)
  /// The top bar shows: chrome, no comments, no pull.
  Q_PROPERTY(bool topBar READ topBar NOTIFY changed)
  /// The menu button shows: the current page is a post of the list.
  Q_PROPERTY(bool hasMenu READ hasMenu NOTIFY changed)
  /// The pager's position in pages (contentY / height), as the view last reported it.
  Q_PROPERTY(double position READ position WRITE setPosition NOTIFY positionChanged)
  /// The pager is attached and laid out: steps go through.
  Q_PROPERTY(bool attached READ attached WRITE setAttached NOTIFY changed)
  /// The pages' width and the screen's pixel ratio: pictures fetched ahead are decoded as a
  /// page decodes them (decodeWidth), so they are the same memory-cache entry.
  Q_PROPERTY(double pageWidth READ pageWidth WRITE setPageWidth NOTIFY decodeWidthChanged)
  Q_PROPERTY(double pixelRatio READ pixelRatio WRITE setPixelRatio NOTIFY decodeWidthChanged)

public:
  static constexpr int stepMs = 350;
  static constexpr int movingMs = 1'500;
  static constexpr int pageMs = 500;
  static constexpr double maxDrag = 400;
  static constexpr double closeDrag = 110;
  static constexpr double wheelThreshold = 12;

  explicit ExploreViewerModel(QObject* parent = nullptr);
  ~ExploreViewerModel() override;

  void attach(Scope& scope) override;

  QObject* feed() const;
  void setFeed(QObject* feed);
  /// The feed in use (the given one, else the window's); null without a scope.
  ExploreNotifier* notifier() const;
  int index() const { return index_; }
  void setIndex(int index);
  ExploreViewerPagesModel* pages() { return &pages_; }
  int count() const { return int(pages_.pages().size()); }
  int current() const { return current_; }
  bool moving() const { return moving_; }
  bool zoomed() const { return zoomed_; }
  void setZoomed(bool zoomed);
  bool chrome() const { return chrome_; }
  bool fullScreen() const { return fullScreen_; }
  double dragOffset() const { return dragOffset_; }
  double pagerOpacity() const;
  bool commentsFull() const;
  /// The flag the comments sheet of a page sets while it stands at full height.
  CommentsSheetFull* commentsSheet() const { return commentsSheet_; }
  bool commentsOpen() const;
  bool topBar() const;
  bool hasMenu() const { return current_ >= 0 && current_ < count(); }
  double position() const { return position_; }
  void setPosition(double position);
  bool attached() const { return attached_; }
  void setAttached(bool attached);
  double pageWidth() const { return pageWidth_; }
  void setPageWidth(double width);
  double pixelRatio() const { return pixelRatio_; }
  void setPixelRatio(double ratio);

  /// The post of page `i`, or null.
  QSharedPointer<Post> postAt(int i) const;
  /// The page is the current one and the pager is still.
  Q_INVOKABLE bool isActive(int page) const { return page == current_ && !moving_; }
  /// Within two pages of the current one: its player is kept.
  Q_INVOKABLE bool isNear(int page) const { return std::abs(page - current_) < 3; }

  /// A key went down: Down and Page Down step on, Up and Page Up back, Escape closes. True
  /// when the key was one of those.
  Q_INVOKABLE bool key(int key);
  /// A wheel turned by `dy` pixels (positive: on): a step when it is more than 12 pixels.
  Q_INVOKABLE void wheel(double dy);
  /// One page on (+1) or back (−1), at most one step per 350 ms.
  Q_INVOKABLE void step(int by);
  /// The pager started or stopped scrolling.
  Q_INVOKABLE void scrollStarted();
  Q_INVOKABLE void scrollEnded();
  /// The pager settled on `page`.
  Q_INVOKABLE void settled(int page);
  /// While dragged, the pager is `overshoot` pixels past its start (negative: pulled down
  /// past the first page).
  Q_INVOKABLE void pulled(double overshoot);
  /// The drag ended: a pull of more than 110 pixels closes, a shorter one snaps back.
  Q_INVOKABLE void dragEnded();
  /// A tap on a page: the chrome goes or comes back.
  Q_INVOKABLE void tap();
  Q_INVOKABLE void toggleFullScreen();
  /// The post menu of the current post; a post deleted or hidden through it closes the viewer.
  Q_INVOKABLE void menu();
  /// Back (the top bar's arrow, Escape, a long pull); once.
  Q_INVOKABLE void close();

signals:
  void feedChanged();
  void positionChanged();
  void decodeWidthChanged();
  /// The pager goes to `page` (a step): over 200 ms.
  void stepTo(int page);
  /// The viewer settled on `post` half a second ago (the last of a quick run of pages).
  void page(const QVariant& post);
  /// The viewer asks to be closed.
  void closeRequested();

private:
  void rebuild();
  void follow();
  void preloadAfter(int page);
  void firePage();

  ExploreViewerPagesModel pages_;
  QPointer<ExploreNotifier> givenFeed_;
  QPointer<ExploreNotifier> followed_;
  QPointer<ExploreCommentsOpen> commentsOpen_;
  CommentsSheetFull* commentsSheet_;
  std::unique_ptr<ClockTimer> movingTimer_;
  std::unique_ptr<ClockTimer> pageTimer_;
  QSharedPointer<Post> pagePost_;
  int index_ = 0;
  int current_ = 0;
  bool moving_ = false;
  bool zoomed_ = false;
  bool chrome_ = true;
  bool fullScreen_ = false;
  bool attached_ = false;
  bool closing_ = false;
  double pageWidth_ = 640;
  double pixelRatio_ = 1;
  double dragOffset_ = 0;
  double position_ = 0;
  /// Monotonic time of the last accepted step; none yet.
  qint64 lastStep_ = -1;
};

/// The pager's settle as the view animates it: a spring driven frame by frame.
class ExploreSnap : public QObject
{
  Q_OBJECT
  QML_ELEMENT

public:
  using QObject::QObject;

  /// Starts a settle from `from` to `to` at `velocity` (pixels a second).
  Q_INVOKABLE void start(double from, double to, double velocity);
  /// The position `ms` after the start.
  Q_INVOKABLE double at(double ms) const;
  /// The settle is over `ms` after the start.
  Q_INVOKABLE bool done(double ms) const;
  /// The page a release at `position` (pages) with `velocity` (pages a second) settles on.
  Q_INVOKABLE int target(double position, double velocity, int count) const;

private:
  double from_ = 0;
  double to_ = 0;
  double velocity_ = 0;
};

} // namespace quorel
