#pragma once

// The home of the mini-app window: it opens the window's first launch after the first frame,
// takes further launches from the window's socket (each line a launch as JSON: opened, then the
// window brought to the front; a line that does not decode is dropped), keeps the window's
// title on the app in front, and closes the window when its last app closes.
//
//   MiniAppWindowModel { id: home; launch: Shell.miniAppLaunch }
//   Component.onCompleted: frameDrawn.connect(home.firstFrame)

#include "base/screen_model.h"

#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class MiniAppSession;

class MiniAppWindowModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The window's first launch as JSON (its window argument, decoded and written again).
  Q_PROPERTY(QString launch MEMBER launch_ NOTIFY launchChanged)
  /// The title given to the window (without the product's name).
  Q_PROPERTY(QString title READ title NOTIFY titleChanged)
  /// Whether the socket listens (false: later launches open windows of their own).
  Q_PROPERTY(bool listening READ listening NOTIFY launchChanged)

public:
  explicit MiniAppWindowModel(QObject* parent = nullptr);
  ~MiniAppWindowModel() override;

  void attach(Scope& scope) override;

  const QString& title() const { return title_; }
  bool listening() const { return listening_; }

  /// The first frame is drawn: the first launch opens (once).
  Q_INVOKABLE void firstFrame();
  /// One line of the socket.
  void received(const QString& line);

signals:
  void launchChanged();
  void titleChanged();

private:
  void followApps();
  void retitle();

  QString launch_;
  QString title_;
  bool titleSet_ = false;
  bool opened_ = false;
  bool listening_ = false;
  bool hadApps_ = false;
  QPointer<MiniAppSession> titled_;
};

} // namespace quorel
