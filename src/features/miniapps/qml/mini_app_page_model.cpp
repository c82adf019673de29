/*
 * Runs a mini app's page for the host: it starts the app with the server, builds the address the
 * page loads and answers the page's JSON events. start() leads through startUp() to that address;
 * from then on event() takes what the page sends, changes the model's state or starts a coroutine,
 * and replies leave through post() and the send signal. Questions to the user go through
 * MiniAppAsks. attach() and setSession() may come in either order, as start() does nothing until
 * both a scope and a session are there. A coroutine may outlive the page, so after a wait it looks
 * at a QPointer before touching members.
 */
#include "features/miniapps/qml/mini_app_page_model.h"

#include "account/session_notifier.h"
#include "base/method_channel.h"
#include "base/preferences.h"
#include "chat/api/messages_api.h"
#include "chat/api/mini_apps_api.h"
#include "chat/api/users_api.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/chat/inline_keyboard.h"
#include "features/chat/keyboard_stand_ins.h"
#include "features/chatpicker/qml/pick_chats.h"
#include "features/composer/bot_apps.h"
#include "features/miniapps/mini_app_menus.h"
#include "features/miniapps/mini_app_pointer.h"
#include "features/miniapps/mini_apps.h"
#include "features/resolve/deep_links.h"
#include "kit/navigator.h"
#include "kit/route_answer.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"
#include "shell/windows/windows_io.h"
#include "text/link_target.h"
#include "text/qml/text_actions.h"
#include "ui/qml/theme_object.h"
#include "ui/qml/tokens.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The text form of a member: a text as it is, a number or a boolean written out, anything
/// else (absent, null, a list or an object) empty.
QString miniAppTextOf(const QJsonValue& value)
{
  // Pages are loose about types, so event() reads its text members through here: a text "5" and a
  // number 5 both come out as "5".
  switch (value.type()) {
  case QJsonValue::String:
    return value.toString();
  case QJsonValue::Bool:
    return value.toBool() ? u"true"_s : u"false"_s;
  case QJsonValue::Double: {
    const double d = value.toDouble();
    // A whole number is written without a fraction or an exponent, so 5.0 gives "5"; other numbers
    // get up to 17 significant digits, enough to read back the same double, so 2.5 gives "2.5".
    if (d == double(qint64(d)))
      return QString::number(qint64(d));
    return QString::number(d, 'g', 17);
  }
  // Lists and objects come out as compact JSON, so a page that sends a structure where a text is
  // expected gets its JSON text used, not an empty one.
  case QJsonValue::Array:
  case QJsonValue::Object: {
    const QJsonDocument doc =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
  }
  // Null and absent members end here, so callers that must tell "absent" from "empty" have to look
  // at the value before calling.
  default:
    return {};
  }
}

// The form QML reads a button in. A colour the page did not give, or gave in a form
// parseHexColor() refuses, is handed over as an invalid QColor under its key, so the keys are the
// same for every button.
QVariantMap miniAppButtonMap(const MiniAppButton& b)
{
  return {{u"visible"_s, b.isVisible},
          {u"pressable"_s, b.pressable()},
          {u"spinning"_s, b.isProgressVisible},
          {u"text"_s, b.text},
          {u"color"_s, b.color.value_or(QColor())},
          {u"textColor"_s, b.textColor.value_or(QColor())}};
}

} // namespace

// ---- values ----

QString miniAppHex(const QColor& color)
{
  // The mask drops the alpha byte that rgb() carries, and the padding keeps six digits: pure blue
  // is 0x0000FF and gives "#0000ff", not "#ff".
  return u"#%1"_s.arg(uint(color.rgb() & 0xFFFFFFu), 6, 16, QChar(u'0')).toLower();
}

// The page's colours, made from the window's tokens. Several keys share one token, so a change to
// the accent, for one, moves links, accent text and buttons together. The button text is white in
// every theme.
OrderedJson miniAppTheme(const Tokens& t)
{
  OrderedJson theme = OrderedJson::object();
  const QString surface = miniAppHex(t.background());
  const QString secondary = miniAppHex(t.backgroundAlt());
  const QString accent = miniAppHex(t.accent());
  const QString subtitle = miniAppHex(t.textSecondary());
  theme.insert(u"bg_color"_s, surface)
      .insert(u"secondary_bg_color"_s, secondary)
      .insert(u"section_bg_color"_s, surface)
      .insert(u"header_bg_color"_s, surface)
      .insert(u"bottom_bar_bg_color"_s, secondary)
      .insert(u"text_color"_s, miniAppHex(t.text()))
      .insert(u"hint_color"_s, miniAppHex(t.textHint()))
      .insert(u"subtitle_text_color"_s, subtitle)
      .insert(u"section_header_text_color"_s, subtitle)
      .insert(u"link_color"_s, accent)
      .insert(u"accent_text_color"_s, accent)
      .insert(u"button_color"_s, accent)
      .insert(u"button_text_color"_s, u"#ffffff"_s)
      .insert(u"destructive_text_color"_s, miniAppHex(t.danger()))
      .insert(u"section_separator_color"_s, miniAppHex(t.separator()));
  return theme;
}

// Reads a colour of exactly six hex digits, with or without a '#'. Anything else, short forms such
// as "#abc" and names included, gives nullopt, which callers store as "no colour given".
std::optional<QColor> parseHexColor(const QJsonValue& value)
{
  if (value.isUndefined() || value.isNull())
    return std::nullopt;
  // The text form lets a plain number through as well: 123456 is read as the digits "123456".
  QString text = miniAppTextOf(value);
  if (const qsizetype hash = text.indexOf(u'#'); hash >= 0)
    text.remove(hash, 1);
  // The digits are checked one by one because toUInt() alone is laxer than a colour may be: it
  // would take a sign or surrounding blanks, as in "+12345", which is also six characters long.
  if (text.size() != 6 || !std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c.toLower() >= u'a' && c.toLower() <= u'f');
      }))
    return std::nullopt;
  bool ok = false;
  const uint rgb = text.toUInt(&ok, 16);
  if (!ok)
    return std::nullopt;
  // "#1a2b3c" is 0x1A2B3C here and splits into red 26, green 43 and blue 60. The colour is fully
  // opaque.
  return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// Builds what follows the '#' of the page's address, as key=value pairs joined with '&'. It is a
// pure function of its arguments; startUp() collects them and joins the result to the base
// address.
QString miniAppLaunchFragment(const QString& initData, const QString& startParam,
                              const QByteArray& themeJson, const MiniAppSettings& settings)
{
  QStringList parts;
  // Only the value is encoded: the init data and the theme's JSON hold characters such as '&', '='
  // and '"' that would otherwise break the pairs apart. Keys go in as written, so a new key must
  // need no encoding.
  const auto add = [&parts](const QString& key, const QString& value) {
    parts.append(key + u'=' + text::encodeUriComponent(value));
  };
  add(u"tgWebAppData"_s, initData);
  add(u"tgWebAppVersion"_s, u"8.0"_s);
  add(u"tgWebAppPlatform"_s, u"macos"_s);
  add(u"tgWebAppThemeParams"_s, QString::fromUtf8(themeJson));
  // An empty start parameter is left out altogether, so the page sees no key instead of an empty
  // one.
  if (!startParam.isEmpty())
    add(u"tgWebAppStartParam"_s, startParam);
  add(u"quorel_calendar"_s, settings.calendar);
  add(u"quorel_hijri_offset"_s, QString::number(settings.hijriOffset));
  add(u"quorel_lang"_s, settings.language);
  return parts.join(u'&');
}

// Cuts at the first '#', so "app?x=1#old" gives "app?x=1". startUp() puts its own fragment there,
// and two fragments in one address would hide the launch data from the page.
QString miniAppBaseAddress(const QString& url)
{
  const qsizetype hash = url.indexOf(u'#');
  return hash < 0 ? url : url.left(hash);
}

// Looks for a known code anywhere in the text, since startUp() passes the server's code and
// message joined by a space, while its own refusal passes a bare "invalid_url". An unknown code
// falls through to the general sentence.
QString miniAppStartErrorText(const QString& codeAndText, const S& s)
{
  if (codeAndText.contains(u"invalid_url"))
    return s.t(u"This app's address is not valid (it must be https)."_s,
               u"نشانی این برنامه درست نیست (باید https باشد)."_s);
  if (codeAndText.contains(u"bot_token_outdated"))
    return s.t(u"This app is not ready for Quorel yet: the bot's maker needs a new token from "
               "@BotFather once."_s,
               u"این برنامه هنوز برای کورل آماده نشده است؛ سازنده\u200Cی ربات باید یک بار از "
               "@BotFather توکن تازه بگیرد."_s);
  return s.t(u"Something went wrong"_s, u"مشکلی پیش آمد"_s);
}

// Builds the whole button anew from one event and merges nothing: a member the page leaves out
// falls back to its default. An empty object gives a hidden, active button without a spinner, with
// no text and no colours, placed "left".
MiniAppButton MiniAppButton::apply(const QJsonObject& data)
{
  MiniAppButton b;
  // Flags are compared with the JSON literal, not converted: 1 or "true" does not make a button
  // visible. The active flag leans the other way, and only a literal false turns it off.
  b.isVisible = data.value(u"is_visible") == QJsonValue(true);
  b.isActive = data.value(u"is_active") != QJsonValue(false);
  b.isProgressVisible = data.value(u"is_progress_visible") == QJsonValue(true);
  b.text = miniAppTextOf(data.value(u"text"));
  const QJsonValue position = data.value(u"position");
  b.position = position.isUndefined() || position.isNull() ? u"left"_s : miniAppTextOf(position);
  b.color = parseHexColor(data.value(u"color"));
  b.textColor = parseHexColor(data.value(u"text_color"));
  return b;
}

// The bottom buttons' keys from left to right, without the hidden ones. With both visible,
// position "left" gives secondary, main; every other position, "right" or "top" alike, gives main,
// secondary.
QStringList miniAppBottomOrder(const MiniAppButton& main, const MiniAppButton& secondary)
{
  QStringList order;
  const bool left = secondary.position == u"left";
  if (secondary.isVisible && left)
    order << u"secondary"_s;
  if (main.isVisible)
    order << u"main"_s;
  if (secondary.isVisible && !left)
    order << u"secondary"_s;
  return order;
}

// Three outcomes: an absent or null list gives an empty list, a value that is not a list gives
// nullopt and popupFlow() then shows nothing, and a list gives one button for each entry.
std::optional<QList<MiniAppPopupButton>> miniAppPopupButtons(const QJsonValue& buttons, const S& s)
{
  if (buttons.isUndefined() || buttons.isNull())
    return QList<MiniAppPopupButton>();
  if (!buttons.isArray())
    return std::nullopt;
  QList<MiniAppPopupButton> out;
  for (const QJsonValue item : buttons.toArray()) {
    // An entry that is not an object reads as an empty one and still becomes a button, with an
    // empty id and label, so the count matches the page's list.
    const QJsonObject o = item.toObject();
    const QString type = miniAppTextOf(o.value(u"type"));
    QString label;
    // The three standard types get the application's own words in the user's language, and a text
    // the page sent with them is ignored. Only the other types show the page's text.
    if (type == u"ok")
      label = s.t(u"OK"_s, u"باشه"_s);
    else if (type == u"close")
      label = s.t(u"Close"_s, u"بستن"_s);
    else if (type == u"cancel")
      label = s.t(u"Cancel"_s, u"انصراف"_s);
    else
      label = miniAppTextOf(o.value(u"text"));
    out.append({.id = miniAppTextOf(o.value(u"id")),
                .label = label,
                .destructive = type == u"destructive"});
  }
  return out;
}

// Puts the page's request id on the server's reply, so that the page can match the answer to its
// question. For id 7 and a reply of {"result": "x"} the answer is {"req_id": 7, "result": "x"}.
OrderedJson miniAppStorageAnswer(const QJsonValue& reqId, const QJsonObject& reply)
{
  OrderedJson answer = OrderedJson::object();
  // An id in the reply itself wins over the one asked with; the loop below then skips that key so
  // that it is not inserted a second time.
  answer.insert(u"req_id"_s,
                OrderedJson(reply.contains(u"req_id") ? reply.value(u"req_id") : reqId));
  for (auto it = reply.begin(); it != reply.end(); ++it) {
    if (it.key() != u"req_id")
      answer.insert(it.key(), OrderedJson(it.value()));
  }
  return answer;
}

// Folds the page's haptic request into four strengths. An impact style that is not "heavy",
// "rigid" or "medium" counts as "light", and a type that is neither "impact" nor "notification"
// counts as "selection".
QString miniAppHapticOf(const QJsonObject& data)
{
  const QString type = miniAppTextOf(data.value(u"type"));
  if (type == u"impact") {
    const QString style = miniAppTextOf(data.value(u"impact_style"));
    if (style == u"heavy" || style == u"rigid")
      return u"heavy"_s;
    return style == u"medium" ? u"medium"_s : u"light"_s;
  }
  return type == u"notification" ? u"medium"_s : u"selection"_s;
}

// ---- what the page asks ----

MiniAppAsks::MiniAppAsks(Scope& scope)
    : scope_(scope)
{}

// Shows the dialog on the root navigator and waits until its route is answered. Only a boolean
// true counts as a yes: a route that ends with any other answer, or with none, reads as a no.
QCoro::Task<bool> MiniAppAsks::confirm(QString message, QString confirmText, bool danger)
{
  QPointer<NavRoute> route =
      scope_.read(rootNavigatorProvider)
          .push(NavRoute::make(
              NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s),
              {{u"message"_s, message}, {u"confirmText"_s, confirmText}, {u"danger"_s, danger}}));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

// The result keeps two cases apart: the text is the id of the pressed button, which may be empty,
// and nullopt means the popup ended without one. popupFlow() passes the second on to the page as
// null.
QCoro::Task<std::optional<QString>> MiniAppAsks::popup(QString title, QString message,
                                                       QList<MiniAppPopupButton> buttons)
{
  QVariantList list;
  for (const MiniAppPopupButton& b : std::as_const(buttons))
    list.append(
        QVariantMap{{u"id"_s, b.id}, {u"label"_s, b.label}, {u"destructive"_s, b.destructive}});
  QPointer<NavRoute> route =
      scope_.read(rootNavigatorProvider)
          .push(NavRoute::make(
              NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Features/MiniApps/MiniAppPopup.qml"_s),
              {{u"title"_s, title}, {u"message"_s, message}, {u"buttons"_s, list}}));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  // The type is checked before the text is taken, because toString() on an empty QVariant would
  // give "" and look like a button with an empty id.
  if (answer.typeId() != QMetaType::QString)
    co_return std::nullopt;
  co_return answer.toString();
}

QCoro::Task<std::optional<QList<qint64>>> MiniAppAsks::pickChats(QSet<QString> allow)
{
  return pickChatsToSend(scope_, std::move(allow));
}

QCoro::Task<std::optional<QList<qint64>>> MiniAppAsks::pickAnyChats()
{
  return pickChatsToSend(scope_);
}

// An empty text is reported like a missing clipboard, so the page gets null in both cases. Content
// without a text form, such as a picture, ends the same way.
std::optional<QString> MiniAppAsks::clipboardText()
{
  const QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard)
    return std::nullopt;
  const QString text = clipboard->text();
  if (text.isEmpty())
    return std::nullopt;
  return text;
}

// Hands the address on in fully encoded form to the application's own link opening. The checks on
// scheme and path are event()'s work, done before this call.
void MiniAppAsks::openInBrowser(const QUrl& url)
{
  scope_.read(textActionsProvider).openLink(url.toString(QUrl::FullyEncoded));
}

const Provider<MiniAppAsks> miniAppAsksProvider{
    [](Scope& s) { return std::make_unique<MiniAppAsks>(s); }, "miniAppAsks"};

// ---- the page ----

MiniAppPageModel::MiniAppPageModel(QObject* parent)
    : ScreenModel(parent)
{}

// Takes back what the page left in the window's shared objects. Without a live scope nothing can
// be read any more, and without a registration there is nothing to take back.
MiniAppPageModel::~MiniAppPageModel()
{
  Scope* scope = scope_.get();
  if (!scope || !scope->isLive() || !menuRegistration_)
    return;
  MiniAppMenus& menus = scope->read(miniAppMenusProvider);
  // A page may go while its menu is still open. The menu is then ended and the busy mark cleared
  // here, since no menuClosed() will come to do it, and both must happen before the registration
  // they name is removed.
  if (menuOpen_) {
    menus.menuEnded(menuRegistration_);
    scope->read(miniAppPointerBusyProvider).setBusy(false);
  }
  menus.removePageMenu(menuSession_, menuRegistration_);
}

void MiniAppPageModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Does nothing if the session has not been set yet; setSession() calls it again, so the menu is
  // registered whichever comes first.
  registerMenu();
  // The window's full screen, followed: the app hears of every change.
  MiniAppsNotifier& apps = scope.read(miniAppsProvider);
  // The present state is taken before connecting, so the page is told of later changes only and
  // not of the state it opened in.
  fullscreen_ = apps.state().fullscreen;
  // The notifier's signal covers its whole state, so a change of the app list also lands here; the
  // comparison lets only a real change of full screen through to the page.
  connect(&apps, &MiniAppsNotifier::changed, this, [this, &apps] {
    if (apps.state().fullscreen == fullscreen_)
      return;
    fullscreen_ = apps.state().fullscreen;
    fullscreenChanged(fullscreen_);
  });
}

// Binds the page to a session: takes the title, registers the menu under the session's id and
// gives the session its Back and Close handlers. Setting the same session again changes nothing.
void MiniAppPageModel::setSession(MiniAppSession* session)
{
  if (session_ == session)
    return;
  session_ = session;
  title_ = session ? session->launch().botName : QString();
  registerMenu();
  if (session) {
    // The handlers stay with the session, which can outlive this page, so they hold a QPointer and
    // do nothing once the page is gone.
    QPointer<MiniAppPageModel> self(this);
    session->setOnBack([self] {
      if (self)
        self->post(u"back_button_pressed"_s);
    });
    session->setOnClose([self] {
      if (self)
        self->close(false);
    });
  }
  emit sessionChanged();
  emit changed();
}

// Points into the session, so it is good only until the session goes. Coroutines copy the launch,
// or the part they need, before their first wait.
const MiniAppLaunch* MiniAppPageModel::launch() const
{
  return session_ ? &session_->launch() : nullptr;
}

// Also false before attach(), so a true answer means that the scope is there as well; several
// callers use scope_ on the strength of it.
bool MiniAppPageModel::signedIn() const
{
  Scope* scope = scope_.get();
  return scope && scope->read(repositoryProvider).get();
}

QVariantMap MiniAppPageModel::mainButtonMap() const
{
  return miniAppButtonMap(main_);
}

QVariantMap MiniAppPageModel::secondaryButtonMap() const
{
  return miniAppButtonMap(secondary_);
}

// The one way out to the page, together with its overload below: the data is turned into JSON text
// and the send signal carries it to the view. This form keeps the OrderedJson's own writing; the
// other takes a plain QJsonObject.
void MiniAppPageModel::post(const QString& type, const OrderedJson& data)
{
  emit send(type, QString::fromUtf8(data.toJson()));
}

void MiniAppPageModel::post(const QString& type, const QJsonObject& data)
{
  emit send(type, QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact)));
}

// May be called as often as the view likes: it runs once, and a call that comes before the session
// or the scope leaves no mark, so a later one still works.
void MiniAppPageModel::start()
{
  if (started_ || !session_ || !scope_.get())
    return;
  started_ = true;
  startUp();
}

// Turns an error into the sentence the page shows in place of the app. Without a language there is
// no text to show, and the state stays as it was.
void MiniAppPageModel::failStart(const QString& codeAndText)
{
  const S* s = language();
  if (!s)
    return;
  startError_ = miniAppStartErrorText(codeAndText, *s);
  emit changed();
}

// Asks the server to start the app and then sets the page address, which is what lets the view
// load. The theme, settings and launch are read before the request, so the address describes the
// moment of the start even if they change during the wait.
QCoro::Task<> MiniAppPageModel::startUp()
{
  Scope* scope = scope_.get();
  ChatRepository* repo = scope->read(repositoryProvider).get();
  if (!repo) {
    // Without an account the page keeps waiting; a later start may try.
    started_ = false;
    co_return;
  }
  // Kept as a member because event() sends the same theme again when the page asks for it.
  theme_ = miniAppTheme(scope->read(themeProvider).tokens());
  const MiniAppLaunch launch = session_->launch();
  // A bot names the address; only one the application would open is asked for or loaded.
  const std::optional<QString> address = composer::openableAppAddress(launch.url, repo->server());
  if (!address) {
    failStart(u"invalid_url"_s);
    co_return;
  }
  const Preferences prefs = scope->read(preferencesProvider).state();
  const MiniAppSettings settings{.calendar = enumName(prefs.calendar),
                                 .hijriOffset = prefs.hijriOffset,
                                 .language = prefs.language};
  const QByteArray themeJson = theme_.toJson();
  QPointer<MiniAppPageModel> self(this);
  MiniAppStart started;
  try {
    auto request = scope->read(miniAppsApiProvider).init(launch, this);
    started = co_await std::move(request);
  } catch (const ApiError& e) {
    // A cancelled request shows no error. For other failures the code and the message are joined
    // so that miniAppStartErrorText() can find its keywords in either.
    if (self && !e.isCancelled())
      self->failStart(e.code() + u' ' + e.message());
    co_return;
  }
  if (!self)
    co_return;
  // The server's name for the bot is kept apart from the title: the title may be the opener's
  // wording, while the permission questions prefer this one.
  serverName_ = started.botName;
  if (title_.isEmpty())
    title_ = started.botName;
  // The session may have been taken away during the request even though the page is still there,
  // so it is looked at again.
  if (session_) {
    session_->setTitle(title_);
    if (!embedded_ && scope_.get())
      scope_.get()->read(miniAppsProvider).retitle();
  }
  // Uses the address that passed the check above, not the launch's raw one, and replaces a
  // fragment it came with by the launch data.
  pageAddress_ = miniAppBaseAddress(*address) + u'#' +
                 miniAppLaunchFragment(started.initData, launch.startParam, themeJson, settings);
  emit changed();
}

// A press is passed on only while the button is shown and pressable, whatever the view lets
// through; pressSecondary() keeps the same rule.
void MiniAppPageModel::pressMain()
{
  if (main_.isVisible && main_.pressable())
    post(u"main_button_pressed"_s);
}

void MiniAppPageModel::pressSecondary()
{
  if (secondary_.isVisible && secondary_.pressable())
    post(u"secondary_button_pressed"_s);
}

// The result says whether Back was used up. An embedded page leaves it to its surroundings;
// otherwise the app gets it if it asked for a back button, and if not, Back closes the app, with
// the usual question.
bool MiniAppPageModel::back()
{
  if (embedded_)
    return false;
  if (backButton_)
    post(u"back_button_pressed"_s);
  else
    close(false);
  return true;
}

void MiniAppPageModel::close(bool force)
{
  closeFlow(force);
}

// Closes the app in one of three ways: an embedded page only signals its host, a page in the
// shared layer closes its session, and the last app of an own window takes the window along.
// `force` skips the question, as when the app itself asked to close.
QCoro::Task<> MiniAppPageModel::closeFlow(bool force)
{
  if (embedded_) {
    emit embeddedClose();
    co_return;
  }
  Scope* scope = scope_.get();
  if (!scope || !session_)
    co_return;
  if (closingConfirmation_ && !force) {
    const S* s = language();
    QPointer<MiniAppPageModel> self(this);
    auto asking = scope->read(miniAppAsksProvider)
                      .confirm(s->t(u"Changes you made may be lost. Close the app?"_s,
                                    u"تغییرهایی که داده\u200Cاید ممکن است از بین بروند. برنامه "
                                    "بسته شود؟"_s),
                               s->t(u"Close"_s, u"بستن"_s), true);
    const bool yes = co_await std::move(asking);
    // The dialog may stay open for long, so the page, its session and the scope are all checked
    // again, and the scope is read anew below.
    if (!yes || !self || !self->session_ || !self->scope_.get())
      co_return;
    scope = scope_.get();
  }
  MiniAppsNotifier& apps = scope->read(miniAppsProvider);
  // Counted before the close, while this session is still in the list: 1 means that this is the
  // window's last app.
  const qsizetype count = apps.state().apps.size();
  const bool own = inOwnWindow_;
  // The session may go with the close, and this page with it.
  WindowsIo* io = own && count <= 1 ? &scope->read(windowsIoProvider) : nullptr;
  // From here on only locals are used. `io` was fetched beforehand because the members may be gone
  // once close() returns.
  apps.close(*session_);
  if (io)
    io->closeOwnWindow();
}

// Forgets what the old document had set up: its buttons, its closing question and its readiness.
// The new document starts with none of them and sends its own setup events. The user's clipboard
// answer is kept.
void MiniAppPageModel::reloaded()
{
  ready_ = false;
  backButton_ = false;
  settingsButton_ = false;
  closingConfirmation_ = false;
  main_ = {};
  secondary_ = {};
  if (session_)
    session_->setBackVisible(false);
  emit changed();
}

// ---- the page menu ----

void MiniAppPageModel::registerMenu()
{
  Scope* scope = scope_.get();
  if (!scope || !session_)
    return;
  MiniAppMenus& menus = scope->read(miniAppMenusProvider);
  // The old registration is removed under menuSession_, the id it was made with, since session_
  // may already point to another session.
  if (menuRegistration_)
    menus.removePageMenu(menuSession_, menuRegistration_);
  QPointer<MiniAppPageModel> self(this);
  menuSession_ = session_->id();
  // The registry holds this handler, so it goes through a QPointer like the session's handlers do.
  menuRegistration_ = menus.setPageMenu(menuSession_, [self](QPointF at) {
    if (self)
      self->openMenu(at);
  });
}

// Embedding is looked at first and wins over the own-window flag. The menu's entries and the
// commands choose() accepts both depend on this answer.
MiniAppPlace MiniAppPageModel::place() const
{
  if (embedded_)
    return MiniAppPlace::embedded;
  return inOwnWindow_ ? MiniAppPlace::ownWindow : MiniAppPlace::layer;
}

void MiniAppPageModel::setPointerBusy(bool busy)
{
  if (Scope* scope = scope_.get())
    scope->read(miniAppPointerBusyProvider).setBusy(busy);
}

// Opens the menu at a point, or asks for the open one to close when called a second time. The QML
// side shows the menu on menuWanted and must report its end through menuClosed(), which undoes the
// marks set here.
void MiniAppPageModel::openMenu(QPointF at)
{
  Scope* scope = scope_.get();
  if (!scope || !menuRegistration_)
    return;
  MiniAppMenus& menus = scope->read(miniAppMenusProvider);
  if (menuOpen_) {
    menus.closeOpenMenu();
    return;
  }
  menuOpen_ = true;
  QPointer<MiniAppPageModel> self(this);
  menus.menuOpened(
      menuRegistration_,
      [self]() -> std::optional<QRectF> {
        // The menu's page area is worked out when it is asked for, in scene coordinates, so it
        // follows a moved or resized item. An item without a size has no area to give.
        if (!self || !self->item_ || self->item_->width() <= 0 || self->item_->height() <= 0)
          return std::nullopt;
        return QRectF(self->item_->mapToScene(QPointF(0, 0)), self->item_->size());
      },
      [self] {
        if (self && self->menuOpen_)
          emit self->menuDismissWanted();
      });
  setPointerBusy(true);
  emit changed();
  emit menuWanted(at);
}

// The entries for the page's present place and state, built anew on each call. Without a language
// the list is empty.
QVariantList MiniAppPageModel::menuEntries() const
{
  QVariantList list;
  const S* s = language();
  if (!s)
    return list;
  const MiniAppMenuFacts facts{
      .place = place(), .settingsButton = settingsButton_, .fullscreen = fullscreen_};
  for (const ActionOption& entry : miniAppMenuEntries(facts, *s))
    list.append(
        QVariantMap{{u"id"_s, entry.key()}, {u"label"_s, entry.label}, {u"icon"_s, entry.icon}});
  return list;
}

void MiniAppPageModel::menuClosed(const QString& chosen)
{
  // Lets a second report of the same closing pass without ending the menu twice in the registry.
  if (!menuOpen_)
    return;
  menuOpen_ = false;
  if (Scope* scope = scope_.get())
    scope->read(miniAppMenusProvider).menuEnded(menuRegistration_);
  setPointerBusy(false);
  emit changed();
  // Comes last, with the menu's state already cleared, because the chosen command may close the
  // app and take this page with it. An empty id means that the menu was closed without a choice.
  if (!chosen.isEmpty())
    choose(chosen);
}

// Each command is checked against the present state again, as that may have changed while the menu
// was open: settings needs the app's settings button, open-window an embedded page, and the last
// three the shared layer.
void MiniAppPageModel::choose(const QString& id)
{
  Scope* scope = scope_.get();
  if (!scope || !session_)
    return;
  if (id == u"settings"_s) {
    if (settingsButton_)
      post(u"settings_button_pressed"_s);
  } else if (id == u"reload"_s) {
    // The state is cleared before the view is told to reload, so nothing the new document sets up
    // can be wiped by it.
    reloaded();
    emit reloadWanted();
  } else if (id == u"share"_s) {
    share();
  } else if (id == u"open-window"_s) {
    if (embedded_)
      openInWindow();
  } else if (place() == MiniAppPlace::layer) {
    MiniAppsNotifier& apps = scope->read(miniAppsProvider);
    if (id == u"fullscreen"_s)
      apps.setFullscreen(!apps.state().fullscreen);
    else if (id == u"minimize"_s)
      apps.minimize();
    else if (id == u"close"_s)
      close(false);
  }
}

// Starts the same app again through the normal opening path, from a copy of the launch marked as
// coming from a tab. The start parameter is dropped, so the new page does not repeat what the
// first one was opened for.
void MiniAppPageModel::openInWindow()
{
  Scope* scope = scope_.get();
  if (!scope || !session_)
    return;
  MiniAppLaunch launch = session_->launch();
  launch.from = MiniAppFrom::tab;
  launch.startParam.clear();
  openMiniApp(*scope, std::move(launch));
}

void MiniAppPageModel::share()
{
  shareFlow();
}

QCoro::Task<> MiniAppPageModel::shareFlow()
{
  Scope* scope = scope_.get();
  if (!scope || !session_)
    co_return;
  ChatRepository* repo = scope->read(repositoryProvider).get();
  SessionNotifier& account = scope->read(sessionProvider);
  if (!repo || !account.session())
    co_return;
  QPointer<MiniAppPageModel> self(this);
  // The sends go on after the page has closed, so the repository is watched by a pointer of its
  // own, and the text, label and author are held as copies.
  QPointer<ChatRepository> repository(repo);
  const MiniAppLaunch launch = session_->launch();
  const QString label = session_->label();
  const QString author = account.session()->profile.displayName;
  // The bot's public handle: the stored user first, then the server's record.
  QString handle;
  // A failed lookup is not an error for the user: it leaves the handle empty, and the server is
  // asked next. If that fails too, the link is made with an empty handle.
  try {
    auto stored =
        repo->db().users().selectOne(db::Query(u"\"id\" = ?"_s, QVariantList{launch.botId}));
    const std::optional<db::User> row = co_await std::move(stored);
    if (row)
      handle = row->username;
  } catch (const std::exception&) {
  }
  if (!self || !self->scope_.get())
    co_return;
  if (handle.isEmpty()) {
    try {
      auto fetching = self->scope_.get()->read(usersApiProvider).user(launch.botId, this);
      const UserRecord record = co_await std::move(fetching);
      handle = record.record.value(u"username"_s).toString();
    } catch (const ApiError&) {
    }
    if (!self || !self->scope_.get())
      co_return;
  }
  auto picking = self->scope_.get()->read(miniAppAsksProvider).pickAnyChats();
  const std::optional<QList<qint64>> rooms = co_await std::move(picking);
  if (!self || !self->scope_.get() || !rooms || rooms->isEmpty())
    co_return;
  const S* s = self->language();
  if (!s)
    co_return;
  const QString text = miniAppShareText(label, miniAppShareLink(handle, launch.url), *s);
  // Taken before the sends, so that showing it later needs nothing but the scope.
  const QString sent = s->t(u"Sent"_s, u"ارسال شد"_s);
  // The chats are served one after another, each waiting for the last. If the repository goes in
  // between, as with the end of the account's session, the remaining chats are left out.
  for (const qint64 room : *rooms) {
    if (!repository)
      co_return;
    try {
      auto sending = repository->send(room, text, author);
      co_await std::move(sending);
    } catch (const std::exception&) {
      // The message's delivery is the message layer's; a failed write skips that chat.
    }
  }
  if (self && self->scope_.get())
    self->scope_.get()->read(toastsProvider).show(sent);
}

// Tells the app of a change that came from the window and then has the view report its size, as
// the page's height changes along with it. An embedded page does not follow the window's full
// screen.
void MiniAppPageModel::fullscreenChanged(bool on)
{
  if (embedded_)
    return;
  post(u"fullscreen_changed"_s, QJsonObject{{u"is_fullscreen"_s, on}});
  emit viewportWanted();
}

// Sends the height the view has measured. Before there is one, the focused window's height stands
// in, and 0 if no window has the focus.
void MiniAppPageModel::sendViewport()
{
  double height = viewportHeight_;
  if (height <= 0) {
    const QWindow* window = QGuiApplication::focusWindow();
    height = window ? window->height() : 0;
  }
  OrderedJson data = OrderedJson::object();
  data.insert(u"height"_s, height)
      .insert(u"is_expanded"_s, true)
      .insert(u"is_state_stable"_s, true);
  post(u"viewport_changed"_s, data);
}

// ---- the app's events ----

void MiniAppPageModel::event(const QString& type, const QJsonObject& data)
{
  const auto themeChanged = [this] {
    OrderedJson d = OrderedJson::object();
    d.insert(u"theme_params"_s, theme_);
    post(u"theme_changed"_s, d);
  };
  // Only a literal true turns a setup flag on; a missing member, 1 or "true" turns it off.
  const auto setupOf = [&data](QStringView key) { return data.value(key) == QJsonValue(true); };
  if (type == u"web_app_ready") {
    ready_ = true;
    emit changed();
  } else if (type == u"web_app_expand" || type == u"web_app_request_viewport") {
    sendViewport();
  } else if (type == u"web_app_request_theme") {
    themeChanged();
  } else if (type == u"iframe_ready") {
    themeChanged();
    sendViewport();
  } else if (type == u"web_app_close" || type == u"web_app_switch_inline_query") {
    close(true);
  } else if (type == u"web_app_setup_main_button") {
    main_ = MiniAppButton::apply(data);
    emit changed();
  } else if (type == u"web_app_setup_secondary_button") {
    secondary_ = MiniAppButton::apply(data);
    emit changed();
  } else if (type == u"web_app_setup_back_button") {
    backButton_ = setupOf(u"is_visible");
    emit changed();
    // The session keeps its own mark for the back button, so it has to be told whenever the page
    // changes it.
    if (session_)
      session_->setBackVisible(backButton_);
  } else if (type == u"web_app_setup_settings_button") {
    settingsButton_ = setupOf(u"is_visible");
    emit changed();
  } else if (type == u"web_app_setup_closing_behavior") {
    closingConfirmation_ = setupOf(u"need_confirmation");
  } else if (type == u"web_app_set_header_color") {
    // No view shows a header colour.
  } else if (type == u"web_app_set_background_color") {
    backgroundColor_ = parseHexColor(data.value(u"color"));
    emit changed();
  } else if (type == u"web_app_set_bottom_bar_color") {
    bottomBarColor_ = parseHexColor(data.value(u"color"));
    emit changed();
  } else if (type == u"web_app_open_link") {
    const QUrl url(miniAppTextOf(data.value(u"url")));
    // Only web addresses with a host get out to the browser. Files, scripts and other schemes are
    // dropped without an answer to the page.
    if (scope_.get() && url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == u"https" || url.scheme() == u"http"))
      scope_.get()->read(miniAppAsksProvider).openInBrowser(url);
  } else if (type == u"web_app_open_tg_link") {
    // Only a path of the public site: "@host/x" or "//host/x" would lead elsewhere.
    const QString path = miniAppTextOf(data.value(u"path_full"));
    if (scope_.get() && path.startsWith(u'/') && !path.startsWith(u"//"))
      scope_.get()->read(miniAppAsksProvider).openInBrowser(QUrl(siteLink(path)));
  } else if (type == u"web_app_data_send") {
    // Only an app opened from a keyboard button may send data back to the chat. The check also
    // covers the launch and the scope that dataFlow() uses without looking: a QCoro task runs at
    // once up to its first wait, so both still hold there.
    if (launch() && launch()->from == MiniAppFrom::keyboard && signedIn())
      dataFlow(miniAppTextOf(data.value(u"data")));
  } else if (type == u"web_app_open_popup") {
    popupFlow(data);
  } else if (type == u"web_app_send_prepared_message") {
    preparedFlow(miniAppTextOf(data.value(u"id")));
  } else if (type == u"web_app_open_invoice") {
    invoiceFlow(miniAppTextOf(data.value(u"slug")));
  } else if (type == u"web_app_read_text_from_clipboard") {
    readClipboard(data.value(u"req_id"));
  } else if (type == u"web_app_request_write_access") {
    post(u"write_access_requested"_s, QJsonObject{{u"status"_s, u"allowed"_s}});
  } else if (type == u"web_app_request_phone") {
    phoneFlow();
  } else if (type == u"web_app_trigger_haptic_feedback") {
    // Linux desktops have no haptics: the request is read and felt nowhere.
    (void)miniAppHapticOf(data);
  } else if (type == u"web_app_invoke_custom_method") {
    // signedIn() also answers for the scope, which storageFlow() reads without a check. Parameters
    // that are not an object are sent as an empty one.
    if (signedIn()) {
      const QJsonValue params = data.value(u"params");
      storageFlow(data.value(u"req_id"), data.value(u"method"),
                  params.isObject() ? params.toObject() : QJsonObject());
    }
  } else if (type == u"web_app_request_fullscreen") {
    // An embedded page has no full screen of its own, so the request is refused with an event the
    // app can react to.
    if (embedded_) {
      post(u"fullscreen_failed"_s, QJsonObject{{u"error"_s, u"UNSUPPORTED"_s}});
    } else {
      if (scope_.get())
        scope_.get()->read(miniAppsProvider).setFullscreen(true);
      // Posted even when the window was full screen already: the notifier's signal leads to
      // fullscreenChanged() only on a change, and the app would otherwise wait for an answer.
      post(u"fullscreen_changed"_s, QJsonObject{{u"is_fullscreen"_s, true}});
    }
  } else if (type == u"web_app_exit_fullscreen") {
    if (!embedded_) {
      if (scope_.get())
        scope_.get()->read(miniAppsProvider).setFullscreen(false);
      post(u"fullscreen_changed"_s, QJsonObject{{u"is_fullscreen"_s, false}});
    }
  } else if (type == u"web_app_open_scan_qr_popup") {
    post(u"scan_qr_popup_closed"_s);
  }
}

QCoro::Task<> MiniAppPageModel::dataFlow(QString data)
{
  // A copy, because the session behind launch() may go during the request.
  const MiniAppLaunch l = *launch();
  QPointer<MiniAppPageModel> self(this);
  try {
    auto request = scope_.get()->read(miniAppsApiProvider).sendData(l.botId, data, l.buttonText);
    co_await std::move(request);
  } catch (const ApiError&) {
    // The app closes whatever the server said.
  }
  // Forced, so an app that asked for a closing question does not raise it after its work is done.
  if (self)
    self->close(true);
}

QCoro::Task<> MiniAppPageModel::popupFlow(QJsonObject data)
{
  const S* s = language();
  Scope* scope = scope_.get();
  if (!s || !scope)
    co_return;
  const std::optional<QList<MiniAppPopupButton>> buttons =
      miniAppPopupButtons(data.value(u"buttons"), *s);
  if (!buttons)
    co_return;
  // The popup may outlast the page, and then there is nobody to tell which button was pressed.
  QPointer<MiniAppPageModel> self(this);
  auto asking = scope->read(miniAppAsksProvider)
                    .popup(miniAppTextOf(data.value(u"title")),
                           miniAppTextOf(data.value(u"message")), *buttons);
  const std::optional<QString> pressed = co_await std::move(asking);
  if (!self)
    co_return;
  self->post(
      u"popup_closed"_s,
      QJsonObject{{u"button_id"_s, pressed ? QJsonValue(*pressed) : QJsonValue(QJsonValue::Null)}});
}

// Fetches a message the bot prepared, lets the user pick chats and has the server send it there.
// Each failure has its own code for the app: MESSAGE_EXPIRED when the message cannot be had,
// USER_DECLINED when no chat was picked, UNKNOWN_ERROR when the sending failed.
QCoro::Task<> MiniAppPageModel::preparedFlow(QString id)
{
  QPointer<MiniAppPageModel> self(this);
  // Holds a reference to the coroutine's own `self`, which lives as long as the coroutine, and
  // does nothing once the page is gone.
  const auto failed = [&self](const QString& error) {
    if (self)
      self->post(u"prepared_message_failed"_s, QJsonObject{{u"error"_s, error}});
  };
  if (!signedIn()) {
    failed(u"MESSAGE_EXPIRED"_s);
    co_return;
  }
  Scope* scope = scope_.get();
  QJsonObject message;
  try {
    auto request = scope->read(miniAppsApiProvider).prepared(id);
    message = co_await std::move(request);
  } catch (const ApiError&) {
    failed(u"MESSAGE_EXPIRED"_s);
    co_return;
  }
  if (!self || !self->scope_.get()) {
    co_return;
  }
  const QJsonValue allowValue = message.value(u"allow");
  if (!allowValue.isUndefined() && !allowValue.isNull() && !allowValue.isArray())
    co_return;
  // The kinds of chat the message may go to; an absent or null list leaves the set empty.
  QSet<QString> allow;
  for (const QJsonValue kind : allowValue.toArray())
    allow.insert(kind.toString());
  scope = self->scope_.get();
  auto picking = scope->read(miniAppAsksProvider).pickChats(allow);
  const std::optional<QList<qint64>> rooms = co_await std::move(picking);
  if (!self || !self->scope_.get())
    co_return;
  if (!rooms || rooms->isEmpty()) {
    failed(u"USER_DECLINED"_s);
    co_return;
  }
  try {
    auto sending = self->scope_.get()->read(miniAppsApiProvider).sendPrepared(id, *rooms);
    co_await std::move(sending);
  } catch (const ApiError&) {
    failed(u"UNKNOWN_ERROR"_s);
    co_return;
  }
  if (self)
    self->post(u"prepared_message_sent"_s);
}

// Fetches the invoice by its slug, shows the payment sheet and reports how it ended. The slug goes
// back with every answer so that the app knows which invoice is meant.
QCoro::Task<> MiniAppPageModel::invoiceFlow(QString slug)
{
  QPointer<MiniAppPageModel> self(this);
  const auto closed = [&self, slug](const QString& status) {
    if (self)
      self->post(u"invoice_closed"_s, QJsonObject{{u"slug"_s, slug}, {u"status"_s, status}});
  };
  if (!signedIn() || slug.isEmpty()) {
    closed(u"failed"_s);
    co_return;
  }
  QJsonObject invoice;
  try {
    auto request = scope_.get()->read(miniAppsApiProvider).invoice(slug);
    invoice = co_await std::move(request);
  } catch (const ApiError&) {
    // Only a failure to fetch the invoice shows a toast, since no sheet has appeared by then to
    // tell the user anything.
    if (self && self->scope_.get() && self->language())
      self->scope_.get()
          ->read(toastsProvider)
          .show(self->language()->t(u"The payment could not start."_s, u"پرداخت شروع نشد."_s));
    closed(u"failed"_s);
    co_return;
  }
  if (!self || !self->scope_.get()) {
    // Nobody is left to answer.
    co_return;
  }
  QString status;
  try {
    // The amount and the title come from the invoice the server returned; the page's event
    // contributes nothing but the slug.
    auto paying =
        self->scope_.get()
            ->read(keyboardStandInsProvider)
            .payInvoiceSheet(MiniAppsApi::invoicePayPath(slug), chat::invoiceRials(invoice),
                             miniAppTextOf(invoice.value(u"title")));
    status = co_await std::move(paying);
  } catch (const ApiError&) {
    status = u"failed"_s;
  }
  closed(status);
}

// Asks the user and, on a yes, has the server share the contact with the bot. The app hears only
// "sent" or "cancelled": a refusal, a failed request and a missing account look alike to it.
QCoro::Task<> MiniAppPageModel::phoneFlow()
{
  QPointer<MiniAppPageModel> self(this);
  const auto answer = [&self](const QString& status) {
    if (self)
      self->post(u"phone_requested"_s, QJsonObject{{u"status"_s, status}});
  };
  const S* s = language();
  Scope* scope = scope_.get();
  if (!s || !scope || !launch()) {
    answer(u"cancelled"_s);
    co_return;
  }
  // The question names the bot as the server knows it, not as the opener called it.
  const QString name = serverName_.isEmpty() ? title_ : serverName_;
  // Copied before the question, so the number goes to the bot the user was asked about even if the
  // session changes while the dialog is open.
  const qint64 bot = launch()->botId;
  auto asking =
      scope->read(miniAppAsksProvider)
          .confirm(s->t(u"Share your phone number with "_s, u"شماره\u200Cی موبایلتان با "_s) +
                       name + s->t(u"?"_s, u" به اشتراک گذاشته شود؟"_s),
                   s->t(u"Share"_s, u"اشتراک\u200Cگذاری"_s), false);
  const bool yes = co_await std::move(asking);
  if (!self)
    co_return;
  // The account may have ended while the dialog was open. signedIn() is also false without a
  // scope, which makes the read below possible.
  if (!yes || !self->signedIn()) {
    answer(u"cancelled"_s);
    co_return;
  }
  try {
    auto sharing = self->scope_.get()->read(messagesApiProvider).shareContact(bot);
    co_await std::move(sharing);
  } catch (const ApiError&) {
    answer(u"cancelled"_s);
    co_return;
  }
  answer(u"sent"_s);
}

// Passes a storage request on to the server and answers under the page's own request id. A failure
// is answered too, with an error member in place of the result, so the app's pending call comes to
// an end.
QCoro::Task<> MiniAppPageModel::storageFlow(QJsonValue reqId, QJsonValue method, QJsonObject params)
{
  QPointer<MiniAppPageModel> self(this);
  const qint64 bot = launch() ? launch()->botId : 0;
  OrderedJson answer;
  try {
    auto request = scope_.get()->read(miniAppsApiProvider).storage(bot, method, params);
    answer = miniAppStorageAnswer(reqId, co_await std::move(request));
  } catch (const ApiError&) {
    answer = OrderedJson::object();
    answer.insert(u"req_id"_s, OrderedJson(reqId)).insert(u"error"_s, u"UNKNOWN_ERROR"_s);
  }
  if (self)
    self->post(u"custom_method_invoked"_s, answer);
}

void MiniAppPageModel::readClipboard(const QJsonValue& reqId)
{
  Scope* scope = scope_.get();
  // The permission is looked at when the answer is made, not when the read was asked for. A
  // refusal, an empty clipboard and a missing scope all give null data, so the app cannot tell
  // them apart.
  const auto answer = [this, scope](const QJsonValue& id) {
    std::optional<QString> text;
    if (clipboardAllowed_.value_or(false) && scope)
      text = scope->read(miniAppAsksProvider).clipboardText();
    OrderedJson data = OrderedJson::object();
    data.insert(u"req_id"_s, OrderedJson(id))
        .insert(u"data"_s, text ? OrderedJson(*text) : OrderedJson(nullptr));
    post(u"clipboard_text_received"_s, data);
  };
  // Once the user has answered, every read is served at once. Without a scope or a language the
  // question cannot be put, and as no permission is set then, the page gets null.
  if (clipboardAllowed_ || !scope || !language()) {
    answer(reqId);
    return;
  }
  // Reads that arrive while the question is open wait for the same answer: three reads with the
  // ids 1, 2 and 3 give one dialog and then three replies in that order.
  clipboardWaiting_.append(reqId);
  if (clipboardAsking_)
    return;
  clipboardAsking_ = true;
  // The first read asks once; the answer holds for the page's life.
  [](QPointer<MiniAppPageModel> self, Scope* scope, QString message,
     QString allow) -> QCoro::Task<> {
    // What the question needs comes in as parameters, which are copied into the coroutine.
    // Captures would belong to the lambda object, and that is gone once the call returns at the
    // first wait.
    auto asking = scope->read(miniAppAsksProvider).confirm(message, allow, false);
    const bool yes = co_await std::move(asking);
    if (!self)
      co_return;
    // Set before the waiting reads are run again, so that each takes the direct way in
    // readClipboard() instead of joining the queue once more.
    self->clipboardAllowed_ = yes;
    self->clipboardAsking_ = false;
    // The queue is emptied before it is worked through, so the loop runs over a list that nothing
    // else changes.
    const QList<QJsonValue> waiting = std::exchange(self->clipboardWaiting_, {});
    for (const QJsonValue& id : waiting)
      self->readClipboard(id);
  }(this, scope,
                    language()
                        ->t(u"Allow %1 to read your clipboard?"_s,
                            u"به %1 اجازه می\u200Cدهید متن کلیپ\u200Cبورد را بخواند؟"_s)
                        .arg(serverName_.isEmpty() ? title_ : serverName_),
                    language()->t(u"Allow"_s, u"اجازه"_s));
}

} // namespace quorel
