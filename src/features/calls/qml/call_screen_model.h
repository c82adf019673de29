#pragma once

// The call page of a room (/call/<id>): the call of the window's controller for that room,
// its title and running time, what the body shows, the controls and the side chat.
//
//   CallScreenModel { roomId: page.roomId; ring: page.ring; video: page.video
//                     outside: page.outside; gridWidth: grid.width }
//   Round { active: model.micActive; onClicked: model.toggleMic() }
//
// Right after it is built (never while QML builds it) the model starts the call of its room
// with its ring and video flags; opening the page of the call that runs changes nothing. A
// page opened from outside the application asks first (`asking`): join() starts the call
// without ringing and with the camera off, cancel() closes the page and asks nothing.
//
// The page closes itself once: after Hang up (leave()), and whenever the call of its own room
// turns into no call (a hang-up elsewhere, a lost connection, the call moved to another
// device). A call of another room that ends leaves it open. Closing goes back to the page
// before the call, else to the room's chat, and only while the call page is still the window's
// address. The tiles go to the media page, which draws them where the view placed it.

#include "base/clock.h"
#include "base/screen_model.h"
#include "chat/chat_providers.h"
#include "features/calls/call_page_rules.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class CallController;

class CallScreenModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  // As an int: the views know no 64-bit type; room ids fit.
  Q_PROPERTY(int roomId READ roomIdValue WRITE setRoomIdValue NOTIFY changed)
  Q_PROPERTY(bool ring READ ring WRITE setRing NOTIFY changed)
  Q_PROPERTY(bool video READ video WRITE setVideo NOTIFY changed)
  /// Opened by a link from outside: the page asks before it joins.
  Q_PROPERTY(bool outside READ outside WRITE setOutside NOTIFY changed)
  /// The width the grid has (it decides the columns).
  Q_PROPERTY(qreal gridWidth READ gridWidth WRITE setGridWidth NOTIFY gridChanged)

  /// The join question is shown.
  Q_PROPERTY(bool asking READ asking NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  /// "<running time> • <n> people", redrawn every second.
  Q_PROPERTY(QString subtitle READ subtitle NOTIFY ticked)
  /// "connecting", "failed" or "grid".
  Q_PROPERTY(QString body READ body NOTIFY changed)
  /// The message of a failed call; "" otherwise.
  Q_PROPERTY(QString message READ message NOTIFY changed)
  Q_PROPERTY(bool hasState READ hasState NOTIFY changed)
  Q_PROPERTY(bool listenOnly READ listenOnly NOTIFY changed)
  Q_PROPERTY(bool audioBlocked READ audioBlocked NOTIFY changed)
  Q_PROPERTY(bool micActive READ micActive NOTIFY changed)
  Q_PROPERTY(bool cameraActive READ cameraActive NOTIFY changed)
  Q_PROPERTY(bool screenActive READ screenActive NOTIFY changed)
  Q_PROPERTY(int people READ people NOTIFY changed)
  Q_PROPERTY(int columns READ columns NOTIFY gridChanged)
  Q_PROPERTY(bool sideChat READ sideChat NOTIFY changed)

public:
  explicit CallScreenModel(QObject* parent = nullptr);
  ~CallScreenModel() override;

  void attach(Scope& scope) override;

  qint64 roomId() const { return roomId_; }
  void setRoomId(qint64 roomId);
  int roomIdValue() const { return int(roomId_); }
  void setRoomIdValue(int roomId) { setRoomId(roomId); }
  bool ring() const { return ring_; }
  void setRing(bool ring);
  bool video() const { return video_; }
  void setVideo(bool video);
  bool outside() const { return outside_; }
  void setOutside(bool outside);
  qreal gridWidth() const { return gridWidth_; }
  void setGridWidth(qreal width);

  bool asking() const { return asking_; }
  QString title() const { return title_; }
  QString subtitle() const;
  QString body() const;
  QString message() const;
  bool hasState() const;
  bool listenOnly() const;
  bool audioBlocked() const;
  bool micActive() const;
  bool cameraActive() const;
  bool screenActive() const;
  int people() const { return int(tiles_.size()); }
  int columns() const { return calls::callGridColumns(people(), gridWidth_); }
  bool sideChat() const { return sideChat_; }
  const QList<calls::CallTile>& tiles() const { return tiles_; }

  Q_INVOKABLE void toggleMic();
  Q_INVOKABLE void toggleCamera();
  Q_INVOKABLE void toggleScreen();
  Q_INVOKABLE void enableAudio();
  /// Chat: on a wide window shows or hides the side chat, else goes to the room's chat.
  Q_INVOKABLE void chat(bool wide);
  /// Back to chat: the room's chat in place of the page; the call goes on.
  Q_INVOKABLE void toChat();
  /// Hang up: ends the call, then closes the page if it still shows.
  Q_INVOKABLE void leave();
  /// The join question's answers.
  Q_INVOKABLE void join();
  Q_INVOKABLE void cancel();

signals:
  void ticked();
  /// The grid's width or its columns changed (apart from `changed`: the width follows the
  /// layout that the other properties decide).
  void gridChanged();

private:
  void inputsChanged();
  void scheduleStart();
  void startCall();
  void watchRoom();
  void readTitle();
  void callChanged();
  void sendTiles();
  void close();
  QCoro::Task<> switchCamera(QPointer<CallScreenModel> self, QPointer<CallController> call,
                             bool on);
  QCoro::Task<> leaveCall(QPointer<CallScreenModel> self, QPointer<CallController> call);
  const std::optional<CallState>* state() const;
  const S* texts() const;

  qint64 roomId_ = 0;
  bool ring_ = false;
  bool video_ = false;
  bool outside_ = false;
  qreal gridWidth_ = 0;
  bool attached_ = false;
  bool startQueued_ = false;
  bool asking_ = false;
  bool closing_ = false;
  bool sideChat_ = false;
  /// The call of this page's room was running at the last change.
  bool ownCall_ = false;
  qint64 watchedRoom_ = 0;
  QString title_;
  QList<calls::CallTile> tiles_;
  std::optional<QJsonObject> sentLayout_;
  /// The call's state the view was last told of.
  std::optional<CallState> shownState_;
  bool shownOnce_ = false;
  QPointer<CallController> call_;
  std::shared_ptr<Watched<std::optional<db::Room>>> row_;
  std::unique_ptr<ClockTimer> tick_;
};

} // namespace quorel
