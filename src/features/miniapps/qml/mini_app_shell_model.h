#pragma once

// The chrome around a window's open mini apps: the tabs (one row per session, in opening
// order), the session in front with its back or close button, the bar's minimise, full-screen
// and menu buttons, and, for the main window's layer, where the floating panel is drawn and
// how its drag and its six resize handles move it. Decisions are here; MiniAppShell.qml and
// MiniAppLayer.qml only lay them out.
//
//   MiniAppShellModel { id: apps; windowSize: Qt.size(Window.width, Window.height) }
//   Repeater { model: apps.tabs; delegate: Tab { onTapped: apps.show(model.sessionId) } }
//   onDrag: (dx, dy) => apps.dragBy(dx, dy)

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/miniapps/mini_app_chrome.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class MiniAppSession;
class MiniAppsNotifier;

/// One tab: its session and whether it is in front.
struct MiniAppTabRow
{
  std::shared_ptr<MiniAppSession> session;
  QString label;
  bool active = false;
  bool operator==(const MiniAppTabRow&) const = default;
};

/// The tabs of the window's sessions, keyed by session id.
class MiniAppTabsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS
public:
  enum Role
  {
    SessionIdRole = Qt::UserRole + 1,
    SessionRole,
    LabelRole,
    ActiveRole
  };
  explicit MiniAppTabsModel(QObject* parent = nullptr);
  void setTabs(const QList<MiniAppTabRow>& tabs) { rows_.setRows(tabs); }

private:
  KeyedRows<MiniAppTabRow, qint64> rows_;
};

class MiniAppShellModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::MiniAppTabsModel* tabs READ tabs CONSTANT)
  Q_PROPERTY(int count READ count NOTIFY changed)
  /// The MiniAppSession in front (null without sessions).
  Q_PROPERTY(QObject* current READ currentObject NOTIFY changed)
  Q_PROPERTY(qint64 currentId READ currentId NOTIFY changed)
  /// The front session wants its back arrow (else the bar shows the close cross); it follows
  /// the page without the rest of the bar changing.
  Q_PROPERTY(bool backVisible READ backVisible NOTIFY backChanged)
  Q_PROPERTY(bool minimized READ minimized NOTIFY changed)
  Q_PROPERTY(bool fullscreen READ fullscreen NOTIFY changed)
  /// The window's logical size, kept by the view.
  Q_PROPERTY(QSizeF windowSize READ windowSize WRITE setWindowSize NOTIFY changed)
  /// The layer shows a floating panel: a wide window not in full screen.
  Q_PROPERTY(bool floating READ floating NOTIFY changed)
  /// The panel's frame as drawn (the stored one, or the default, fitted into the window).
  Q_PROPERTY(QRectF panel READ panel NOTIFY changed)

public:
  explicit MiniAppShellModel(QObject* parent = nullptr);
  ~MiniAppShellModel() override;

  void attach(Scope& scope) override;

  MiniAppTabsModel* tabs() { return &tabs_; }
  int count() const;
  QObject* currentObject() const;
  qint64 currentId() const;
  bool backVisible() const;
  bool minimized() const;
  bool fullscreen() const;
  QSizeF windowSize() const { return window_; }
  void setWindowSize(const QSizeF& size);
  bool floating() const;
  QRectF panel() const;

  Q_INVOKABLE void show(qint64 sessionId);
  /// A tab's own close: at once, without the page's close flow.
  Q_INVOKABLE void close(qint64 sessionId);
  Q_INVOKABLE void minimize();
  Q_INVOKABLE void toggleFullscreen();
  /// The bar's back arrow: the session's back.
  Q_INVOKABLE void back();
  /// The bar's close cross: the page's close flow (which may ask first).
  Q_INVOKABLE void closeCurrent();
  /// The bar's menu button: the current page's opener at `at` (window coordinates); nothing
  /// when the page registered none.
  Q_INVOKABLE void openMenu(QPointF at);

  /// A gesture that must keep the web views off the pointer starts or ends.
  Q_INVOKABLE void setPointerBusy(bool busy);
  /// The panel dragged by (dx, dy): the drawn frame shifted, fitted and stored.
  Q_INVOKABLE void dragBy(qreal dx, qreal dy);
  /// A resize handle (MiniAppHandle as a number) starts at the drawn frame.
  Q_INVOKABLE void resizeStart();
  /// One movement of the handle: stored (fitted) unless it went below the minimum size.
  Q_INVOKABLE void resizeBy(int handle, qreal dx, qreal dy);
  Q_INVOKABLE void resizeEnd();

signals:
  void changed();
  void backChanged();

private:
  void refresh();
  MiniAppsNotifier* apps() const;
  std::shared_ptr<MiniAppSession> sessionOf(qint64 id) const;

  MiniAppTabsModel tabs_;
  QSizeF window_;
  QRectF working_;
  QList<QPointer<MiniAppSession>> watched_;
};

} // namespace quorel
