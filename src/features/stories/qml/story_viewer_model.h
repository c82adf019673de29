#pragma once

// The full-screen story player behind StoryViewer.qml: one page per author (group), the
// author's stories one after another, each on its own time, with the next two stories made
// ready ahead. The rules it applies are story_viewer_rules.h's; this class keeps the state.
//
//   StoryViewerModel viewer;
//   viewer.attach(scope);
//   viewer.setUp(groups, initialGroup, highlight);   // fixed for the viewer's life
//   viewer.open();                                   // after the first frame: the story starts
//   viewer.next(); viewer.pause(true); viewer.press(); viewer.tap(x, width); ...
//   connect(&viewer, &StoryViewerModel::closeRequested, ...); // pop the viewer's route
//
// A story runs 6 s (a picture, once it arrived or after 20 s, or a text), or as long as its
// video, cut at 60 s; a video that cannot be played shows its loading indicator for 5 s. The
// end of the last story of the last author closes the viewer. Stories of others are marked
// seen once shown (on the server and in the window's feed); one's own never are. At most three
// players live at once: the current one and the two made ready ahead.

#include "audio/media_focus.h"
#include "base/screen_model.h"
#include "chat/api/highlights_api.h"
#include "features/media/video_controller.h"
#include "features/stories/story_open.h"
#include "features/stories/story_viewer_rules.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <map>
#include <memory>
#include <optional>

namespace quorel {

class Clock;
class ClockTimer;

class StoryViewerModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The author shown (the pager's page) and the story shown of that author.
  Q_PROPERTY(int group READ group NOTIFY changed)
  Q_PROPERTY(int index READ index NOTIFY changed)
  Q_PROPERTY(int groupCount READ groupCount NOTIFY changed)
  Q_PROPERTY(int storyCount READ storyCount NOTIFY changed)
  /// The current story's progress, 0 to 1, as of the last change; while `progressRunning` it
  /// moves on to 1 over `progressRemainingMs` (the view animates it).
  Q_PROPERTY(double progress READ progress NOTIFY progressChanged)
  Q_PROPERTY(bool progressRunning READ progressRunning NOTIFY progressChanged)
  Q_PROPERTY(int progressRemainingMs READ progressRemainingMs NOTIFY progressChanged)
  Q_PROPERTY(bool paused READ paused NOTIFY changed)
  Q_PROPERTY(bool typing READ typing NOTIFY changed)
  Q_PROPERTY(bool zooming READ zooming NOTIFY changed)
  Q_PROPERTY(bool closed READ closed NOTIFY changed)
  Q_PROPERTY(bool mine READ mine NOTIFY changed)
  Q_PROPERTY(bool highlightMode READ highlightMode CONSTANT)
  /// The current video's player; null for other stories and before one exists.
  Q_PROPERTY(QObject* player READ player NOTIFY changed)
  Q_PROPERTY(bool playerReady READ playerReady NOTIFY changed)
  /// The current video's width over its height; 0 while unknown.
  Q_PROPERTY(double videoAspect READ videoAspect NOTIFY progressChanged)
  /// How far the viewer is dragged down (0 to 400) and its opacity for it.
  Q_PROPERTY(double dragDistance READ dragDistance NOTIFY dragChanged)
  Q_PROPERTY(double dragOpacity READ dragOpacity NOTIFY dragChanged)
  /// The route's StoryViewerInput (QML hands it over as it came).
  Q_PROPERTY(QVariant input READ input WRITE setInput NOTIFY changed)
  /// Moves on whenever anything shown changes (bindings that call storyAt read it).
  Q_PROPERTY(int revision READ revision NOTIFY changed)
  /// The top bar: the title, the author's name and picture, the badge and the story's time.
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString authorName READ authorName NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(QString verified READ verified NOTIFY changed)
  Q_PROPERTY(QString stamp READ stamp NOTIFY changed)
  /// The highlight played, for its cover: {"title", "coverUrl", "coverPreview", "coverStyle"}.
  Q_PROPERTY(QVariantMap highlightCover READ highlightCover CONSTANT)
  /// The bottom bar: the reply field's text, a reply on its way, the story's replies closed,
  /// and the views of one's own story ("12 views").
  Q_PROPERTY(QString replyText READ replyText WRITE setReplyText NOTIFY replyTextChanged)
  Q_PROPERTY(bool sending READ sending NOTIFY changed)
  Q_PROPERTY(bool ended READ ended NOTIFY changed)
  Q_PROPERTY(QString viewsText READ viewsText NOTIFY changed)
  /// The quick reactions, in their order.
  Q_PROPERTY(QStringList reactions READ reactions CONSTANT)

public:
  explicit StoryViewerModel(QObject* parent = nullptr);
  /// Disposal: the media focus let go (when still held), every player freed.
  ~StoryViewerModel() override;

  void attach(Scope& scope) override;
  /// The authors to play (each with at least one story), the one to begin with and, when a
  /// highlight plays, that highlight. Before open().
  void setUp(QList<StoryGroup> groups, int initialGroup,
             std::optional<StoryHighlight> highlight = std::nullopt);
  /// Takes the media focus and starts the current story.
  Q_INVOKABLE void open();

  int group() const { return group_; }
  int index() const;
  int groupCount() const { return int(groups_.size()); }
  int storyCount() const;
  double progress() const;
  bool progressRunning() const { return running_; }
  int progressRemainingMs() const;
  bool paused() const { return paused_; }
  bool typing() const { return typing_; }
  bool zooming() const { return zooming_; }
  bool closed() const { return closed_; }
  bool mine() const;
  bool highlightMode() const { return highlight_.has_value(); }
  QObject* player() const { return current_.get(); }
  VideoController* videoPlayer() const { return current_.get(); }
  bool playerReady() const { return currentReady_; }
  double videoAspect() const { return current_ ? current_->aspectRatio() : 0; }
  /// Where the current video is drawn; every later player draws there too.
  Q_INVOKABLE void setVideoOutput(QObject* output);
  double dragDistance() const { return drag_; }
  double dragOpacity() const { return story_viewer::dragOpacity(drag_); }

  QVariant input() const { return {}; }
  void setInput(const QVariant& input);
  int revision() const { return revision_; }
  QString title() const;
  QString authorName() const;
  QString avatarUrl() const;
  QString verified() const;
  QString stamp() const;
  QVariantMap highlightCover() const;
  /// The viewer's width on a `width` by `height` screen.
  Q_INVOKABLE double columnWidth(double width, double height) const
  {
    return story_viewer::viewerWidth(width, height);
  }

  const QList<StoryGroup>& groups() const { return groups_; }
  const std::optional<StoryHighlight>& highlight() const { return highlight_; }
  /// The story shown; none for an author without stories.
  const StoryItem* story() const;
  /// Where `group` stands (the story a neighbouring page shows).
  Q_INVOKABLE int indexOf(int group) const { return positions_.index(group); }
  /// Players alive: the current one and those made ready ahead.
  int players() const { return (current_ ? 1 : 0) + int(preloads_.size()); }
  /// The stories whose players are made ready ahead.
  QList<qint64> preloadedStories() const;

  Q_INVOKABLE void next();
  Q_INVOKABLE void prev();
  Q_INVOKABLE void close();
  /// True: stop the time and the video (a hold, an action, scrubbing, another player);
  /// false: lift that and go on unless typing or sending.
  Q_INVOKABLE void pause(bool on);
  Q_INVOKABLE void resume();
  /// The reply field gained or lost the keyboard.
  Q_INVOKABLE void setTyping(bool on);
  /// A reply or reaction is on its way.
  void setSending(bool on);
  /// A pointer went down or up (or was cancelled) on the story.
  Q_INVOKABLE void press();
  Q_INVOKABLE void release();
  /// A tap at `x` of the story's `width`: back on the left two fifths, else forward; nothing
  /// when the press lasted 300 ms or more.
  Q_INVOKABLE void tap(double x, double width);
  /// Escape closes, the right arrow goes forward, the left one back (in every language).
  /// True when the key was used.
  Q_INVOKABLE bool key(int key);
  /// The pager settled on `page` (a swipe, or the slide next() and prev() start).
  Q_INVOKABLE void pageSettled(int page);
  /// A vertical drag has come `distance` down; it ended at `speed` pixels per second.
  Q_INVOKABLE void dragMoved(double distance);
  Q_INVOKABLE void dragEnded(double speed);
  /// The pinch zoom started or ended.
  Q_INVOKABLE void setZooming(bool on);

  /// A story of any page, for the frames: what they draw of it.
  Q_INVOKABLE QVariantMap storyAt(int group, int index) const;

  // ---- answering someone else's story, and the owner's actions (story_viewer_actions.cpp) ----
  QString replyText() const { return replyText_; }
  void setReplyText(const QString& text);
  bool sending() const { return sending_; }
  bool ended() const;
  QString viewsText() const;
  static QStringList reactions();
  /// Sends the field's text as it was typed, unless it is blank: the field empties and typing
  /// ends at once; a failed send puts the text back when the field is still empty.
  Q_INVOKABLE void submitReply();
  /// A quick reaction: the view is reported with `emoji` and `emoji` goes to the author as the
  /// reply; typing ends once it is over. Nothing while a reply is on its way.
  Q_INVOKABLE void react(const QString& emoji);
  /// Sends `text` (not blank) to the author's direct chat with the story it answers, after the
  /// view with `reaction` when one is given; "Sent" or "Something went wrong" while the viewer
  /// is open. The message is posted and stored even when the viewer closes meanwhile.
  QCoro::Task<> sendReply(QString text, QString reaction = {});
  /// One's own story: who has seen it, in a sheet (the story paused meanwhile).
  Q_INVOKABLE void showViewers();
  /// One's own story, once confirmed: deleted, the feed reloaded, the viewer closed.
  Q_INVOKABLE void deleteStory();
  /// One's own story (not in a highlight): the sheet of one's highlights to add it to.
  Q_INVOKABLE void addToHighlight();
  /// One's own story in a highlight, once confirmed: out of the highlight, the viewer closed.
  Q_INVOKABLE void removeFromHighlight();

signals:
  void replyTextChanged();
  /// The reply field should give up the keyboard.
  void typingEndRequested();
  void progressChanged();
  void dragChanged();
  /// The pager should slide to `page` over `ms`.
  void slideRequested(int page, int ms);
  /// The viewer is done: its route should be popped.
  void closeRequested();

private:
  struct Preload
  {
    std::unique_ptr<VideoController> player;
    /// 0 while it opens, 1 ready, -1 failed.
    int state = 0;
  };

  void start();
  void markSeen(qint64 storyId);
  void preloadNext();
  void startVideo(std::unique_ptr<VideoController> player, int state);
  void videoReady(bool ok);
  void videoFailed();
  void playCurrent();
  void followVideo();
  void waitForImage(const QString& url);
  void runProgress(int durationMs);
  void continueProgress();
  void stopProgress();
  void complete();
  void dispose(std::unique_ptr<VideoController> player);
  /// sendReply, and with `restore` the text back into an empty field after a failure.
  QCoro::Task<> sendReplyTask(QString text, QString reaction, bool restore);
  void sendReplyAs(QString text, QString reaction, bool restore);
  std::unique_ptr<VideoController> makePlayer(const QString& url);

  Clock* clock_ = nullptr;
  MediaFocus* focus_ = nullptr;
  QList<StoryGroup> groups_;
  std::optional<StoryHighlight> highlight_;
  story_viewer::StoryPositions positions_;
  int group_ = 0;
  bool opened_ = false;
  /// The stories this viewer marked seen (the groups themselves are left as they came).
  QSet<qint64> seenHere_;
  int revision_ = 0;
  bool closed_ = false;

  // The current story's time.
  std::unique_ptr<ClockTimer> timer_;
  int durationMs_ = 0;
  double base_ = 0;
  qint64 runningSince_ = 0;
  bool running_ = false;
  /// Counts story starts: a late answer for a story left behind is dropped.
  quint64 epoch_ = 0;

  std::unique_ptr<VideoController> current_;
  QPointer<QObject> output_;
  bool currentReady_ = false;
  bool mutedRetry_ = false;
  QMetaObject::Connection follow_;
  std::map<qint64, Preload> preloads_;

  std::unique_ptr<ClockTimer> imageWait_;
  quint64 imageTicket_ = 0;
  std::unique_ptr<ClockTimer> slide_;
  int slideTo_ = -1;

  bool paused_ = false;
  bool typing_ = false;
  bool sending_ = false;
  QString replyText_;
  bool holding_ = false;
  bool zooming_ = false;
  bool dragging_ = false;
  bool dragBlocked_ = false;
  double drag_ = 0;
  qint64 pressedAt_ = 0;
};

} // namespace quorel
