#pragma once

// The host side of one open mini app: its signed start-up, the address its view loads, the
// state its events set (bottom buttons, back and settings buttons, closing confirmation,
// colours, the ready flag), its close flow and the answers to its requests.
//
//   MiniAppPageModel {
//       id: page
//       session: theSession              // a MiniAppSession of the window's miniAppsProvider
//       inOwnWindow: true
//       onSend: (type, json) => controller.sendJson(type, json)
//   }
//   MiniAppView { url: page.pageAddress; onEvent: (type, data) => page.event(type, data) }
//
// start() runs once: POST /webapp/init, then `pageAddress` is the launch's address without
// its own fragment, "#" and the launch fragment (launchFragment). A launch address the
// application would not open (openableAppAddress) is never requested: the page shows the
// invalid-address text. Every failure of the start-up shows one of three texts for the rest
// of the page's life; nothing is tried again.
//
// What the page asks the person (confirmations, popups, the chat picker) and what it reads
// from the desktop (the clipboard) go through `miniAppAsksProvider`, which tests replace.

#include "base/ordered_json.h"
#include "base/screen_model.h"
#include "features/miniapps/mini_app_chrome.h"
#include "features/miniapps/mini_app_session.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QQuickItem>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace quorel {

class S;
class Tokens;

/// The colours a running app is told of, in this order: bg_color, secondary_bg_color,
/// section_bg_color, header_bg_color, bottom_bar_bg_color, text_color, hint_color,
/// subtitle_text_color, section_header_text_color, link_color, accent_text_color,
/// button_color, button_text_color, destructive_text_color, section_separator_color; each
/// "#rrggbb" in lower case.
OrderedJson miniAppTheme(const Tokens& tokens);

/// "#" and six lower-case hexadecimal digits of the colour's red, green and blue.
QString miniAppHex(const QColor& color);

/// A colour of the app's: its text form without its first "#" must be exactly six hexadecimal
/// digits; none for anything else (three digits, eight with alpha, a missing value).
std::optional<QColor> parseHexColor(const QJsonValue& value);

/// The application's own settings the launch fragment carries.
struct MiniAppSettings
{
  /// "shamsi", "gregorian" or "hijri".
  QString calendar;
  int hijriOffset = 0;
  /// "fa" or "en".
  QString language;
};

/// tgWebAppData, tgWebAppVersion ("8.0"), tgWebAppPlatform ("macos"), tgWebAppThemeParams
/// (`themeJson`), tgWebAppStartParam (only when not empty), quorel_calendar,
/// quorel_hijri_offset and quorel_lang, each "key=" and its value encoded as a URI component,
/// joined with "&".
QString miniAppLaunchFragment(const QString& initData, const QString& startParam,
                              const QByteArray& themeJson, const MiniAppSettings& settings);

/// `url` up to its first "#" (the whole of it when it has none).
QString miniAppBaseAddress(const QString& url);

/// The text a failed start-up shows: the invalid-address text when the server's code or the
/// failure's text holds "invalid_url", the outdated-token text for "bot_token_outdated",
/// else the general one.
QString miniAppStartErrorText(const QString& codeAndText, const S& s);

/// One of the app's bottom buttons, named by the members the app sets.
struct MiniAppButton
{
  bool isVisible = false;
  bool isActive = true;
  bool isProgressVisible = false;
  QString text;
  /// Only for the secondary button: "left" puts it before the main button.
  QString position = QStringLiteral("left");
  std::optional<QColor> color;
  std::optional<QColor> textColor;

  /// Every field from `data` at once: a member left out returns to its default.
  static MiniAppButton apply(const QJsonObject& data);
  /// Active and not spinning.
  bool pressable() const { return isActive && !isProgressVisible; }
  bool operator==(const MiniAppButton&) const = default;
};

/// The bottom bar's buttons in order: "secondary" (when visible and on the left), "main"
/// (when visible), "secondary" (when visible and anywhere else).
QStringList miniAppBottomOrder(const MiniAppButton& main, const MiniAppButton& secondary);

/// One button of an app's popup.
struct MiniAppPopupButton
{
  /// What pressing it answers (the item's `id`, empty when absent).
  QString id;
  QString label;
  bool destructive = false;
  bool operator==(const MiniAppPopupButton&) const = default;
};

/// The popup's buttons of an app's `buttons` list in order (labels of "ok", "close" and
/// "cancel" are the application's own); none when the member is not a list.
std::optional<QList<MiniAppPopupButton>> miniAppPopupButtons(const QJsonValue& buttons, const S& s);

/// The answer to a storage call: `req_id` first, then every member of the reply (a reply
/// member named `req_id` takes its place).
OrderedJson miniAppStorageAnswer(const QJsonValue& reqId, const QJsonObject& reply);

/// What a haptic request would feel like: "heavy", "medium", "light" or "selection".
QString miniAppHapticOf(const QJsonObject& data);

/// What a page asks the person and reads from the desktop; tests put a recording one in its
/// place with Scope::override.
class MiniAppAsks
{
public:
  explicit MiniAppAsks(Scope& scope);
  virtual ~MiniAppAsks() = default;

  /// The kit's confirmation dialog: true only for the confirm button.
  virtual QCoro::Task<bool> confirm(QString message, QString confirmText, bool danger);
  /// The app's popup: the pressed button's id, none when dismissed.
  virtual QCoro::Task<std::optional<QString>> popup(QString title, QString message,
                                                    QList<MiniAppPopupButton> buttons);
  /// The chat picker limited to `allow`: the rooms chosen in order, none when dismissed.
  virtual QCoro::Task<std::optional<QList<qint64>>> pickChats(QSet<QString> allow);
  /// The chat picker with every kind of chat (a share): the rooms chosen in order, none when
  /// dismissed.
  virtual QCoro::Task<std::optional<QList<qint64>>> pickAnyChats();
  /// The system clipboard's plain text; none when it holds none.
  virtual std::optional<QString> clipboardText();
  /// Opens `url` in the system's browser (through the window's text actions).
  virtual void openInBrowser(const QUrl& url);

protected:
  Scope& scope_;
};

extern const Provider<MiniAppAsks> miniAppAsksProvider;

class MiniAppPageModel : public ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The MiniAppSession shown.
  Q_PROPERTY(QObject* session READ sessionObject WRITE setSessionObject NOTIFY sessionChanged)
  Q_PROPERTY(bool inOwnWindow MEMBER inOwnWindow_ NOTIFY sessionChanged)
  /// A room tab's page: its close only emits embeddedClose, it never touches the window's list.
  Q_PROPERTY(bool embedded MEMBER embedded_ NOTIFY sessionChanged)
  Q_PROPERTY(QString pageAddress READ pageAddress NOTIFY changed)
  Q_PROPERTY(QString startError READ startError NOTIFY changed)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(bool ready READ ready NOTIFY changed)
  Q_PROPERTY(bool backButton READ backButton NOTIFY changed)
  Q_PROPERTY(bool settingsButton READ settingsButton NOTIFY changed)
  /// Invalid while the app has set none (the view uses its default).
  Q_PROPERTY(QColor backgroundColor READ backgroundColor NOTIFY changed)
  Q_PROPERTY(QColor bottomBarColor READ bottomBarColor NOTIFY changed)
  /// {visible, pressable, spinning, text, color, textColor} (colours invalid for the default).
  Q_PROPERTY(QVariantMap mainButton READ mainButtonMap NOTIFY changed)
  Q_PROPERTY(QVariantMap secondaryButton READ secondaryButtonMap NOTIFY changed)
  Q_PROPERTY(QStringList bottomOrder READ bottomOrder NOTIFY changed)
  /// The item the page is drawn in: its rectangle is the page's area while its menu shows.
  Q_PROPERTY(QQuickItem* item MEMBER item_ NOTIFY sessionChanged)
  Q_PROPERTY(bool menuOpen READ menuOpen NOTIFY changed)

public:
  explicit MiniAppPageModel(QObject* parent = nullptr);
  ~MiniAppPageModel() override;

  void attach(Scope& scope) override;

  MiniAppSession* session() const { return session_.data(); }
  void setSession(MiniAppSession* session);
  QObject* sessionObject() const { return session_.data(); }
  void setSessionObject(QObject* session) { setSession(qobject_cast<MiniAppSession*>(session)); }
  void setInOwnWindow(bool on) { inOwnWindow_ = on; }
  void setEmbedded(bool on) { embedded_ = on; }

  const QString& pageAddress() const { return pageAddress_; }
  const QString& startError() const { return startError_; }
  const QString& title() const { return title_; }
  bool ready() const { return ready_; }
  bool backButton() const { return backButton_; }
  bool settingsButton() const { return settingsButton_; }
  bool closingConfirmation() const { return closingConfirmation_; }
  QColor backgroundColor() const { return backgroundColor_.value_or(QColor()); }
  QColor bottomBarColor() const { return bottomBarColor_.value_or(QColor()); }
  const MiniAppButton& main() const { return main_; }
  const MiniAppButton& secondary() const { return secondary_; }
  QVariantMap mainButtonMap() const;
  QVariantMap secondaryButtonMap() const;
  QStringList bottomOrder() const { return miniAppBottomOrder(main_, secondary_); }
  /// The theme parameters the start-up built (an empty object before).
  const OrderedJson& theme() const { return theme_; }

  /// The start-up, once; nothing without a signed-in account (the page keeps waiting).
  Q_INVOKABLE void start();
  /// One event of the app (the view's bridge); QObject's own event handling stays as it is.
  using QObject::event;
  Q_INVOKABLE void event(const QString& type, const QJsonObject& data);
  Q_INVOKABLE void pressMain();
  Q_INVOKABLE void pressSecondary();
  /// A back request of the window: false when it may pass (an embedded page); otherwise the
  /// app's back button, or the close flow, and true.
  Q_INVOKABLE bool back();
  /// The close flow: asks first when the app wants it and `force` is false.
  Q_INVOKABLE void close(bool force = false);
  /// The page's laid-out height, which viewport_changed tells (0: not laid out yet).
  Q_INVOKABLE void setViewportHeight(double height) { viewportHeight_ = height; }
  /// Reload: the flags of the loaded page go, the start-up is not run again.
  Q_INVOKABLE void reloaded();
  /// The window's full screen changed: a page not embedded tells the app.
  Q_INVOKABLE void fullscreenChanged(bool on);
  /// viewport_changed with the page's height.
  Q_INVOKABLE void sendViewport();

  // ---- the page menu ----
  /// Where this page runs, for its menu.
  MiniAppPlace place() const;
  bool menuOpen() const { return menuOpen_; }
  /// The page's opener (registered under its session): while its menu shows it closes it;
  /// otherwise the menu becomes the window's open one, the window's web views stop taking the
  /// pointer, and menuWanted asks the view to show the entries at `at` (window coordinates).
  Q_INVOKABLE void openMenu(QPointF at);
  /// The entries to show now: {id, label, icon} in order.
  Q_INVOKABLE QVariantList menuEntries() const;
  /// The menu closed, with the id of the chosen entry (empty when none was chosen): the open
  /// menu and the pointer are released, then the entry's action starts.
  Q_INVOKABLE void menuClosed(const QString& chosen);
  /// The action of a menu entry by its id.
  Q_INVOKABLE void choose(const QString& id);
  /// Share: the chats picked get "Try <app> on Quorel: <link>", then the toast "Sent".
  Q_INVOKABLE void share();
  /// Open in a window: the same app, launched in the mini-app window from a tab.
  Q_INVOKABLE void openInWindow();

signals:
  void sessionChanged();
  /// One event to the app, its data as compact JSON (members in the order written); the view
  /// delivers it.
  void send(const QString& type, const QString& json);
  /// An embedded page's close.
  void embeddedClose();
  /// The view may show the bottom bar or the loading bar differently.
  void viewportWanted();
  /// Show the menu's entries (menuEntries) at `at`, then call menuClosed.
  void menuWanted(QPointF at);
  /// Take the shown menu off the page (the window's open menu was closed from outside).
  void menuDismissWanted();
  /// The web view reloads its current page.
  void reloadWanted();

private:
  QCoro::Task<> startUp();
  QCoro::Task<> closeFlow(bool force);
  void post(const QString& type, const OrderedJson& data);
  void post(const QString& type, const QJsonObject& data = {});
  const MiniAppLaunch* launch() const;
  bool signedIn() const;
  void failStart(const QString& codeAndText);

  QCoro::Task<> popupFlow(QJsonObject data);
  QCoro::Task<> preparedFlow(QString id);
  QCoro::Task<> invoiceFlow(QString slug);
  QCoro::Task<> phoneFlow();
  QCoro::Task<> storageFlow(QJsonValue reqId, QJsonValue method, QJsonObject params);
  QCoro::Task<> dataFlow(QString data);
  void readClipboard(const QJsonValue& reqId);
  QCoro::Task<> shareFlow();
  void registerMenu();
  void setPointerBusy(bool busy);

  QPointer<MiniAppSession> session_;
  bool inOwnWindow_ = false;
  bool embedded_ = false;
  bool started_ = false;
  QString pageAddress_;
  QString startError_;
  QString title_;
  /// The bot's name as the server gave it (the consent questions use it).
  QString serverName_;
  bool ready_ = false;
  bool backButton_ = false;
  bool settingsButton_ = false;
  bool closingConfirmation_ = false;
  std::optional<QColor> backgroundColor_;
  std::optional<QColor> bottomBarColor_;
  MiniAppButton main_;
  MiniAppButton secondary_;
  OrderedJson theme_ = OrderedJson::object();
  double viewportHeight_ = 0;
  /// The window's full screen as last seen.
  bool fullscreen_ = false;
  /// The person's answer to the clipboard question, for the page's life.
  std::optional<bool> clipboardAllowed_;
  /// Set while the clipboard question is open: later reads wait for it.
  bool clipboardAsking_ = false;
  QList<QJsonValue> clipboardWaiting_;
  QPointer<QQuickItem> item_;
  bool menuOpen_ = false;
  /// This page's menu registration (0: none yet) and the session it is under.
  quint64 menuRegistration_ = 0;
  qint64 menuSession_ = 0;
};

} // namespace quorel
