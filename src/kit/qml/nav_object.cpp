/*
 * Gives QML one object for opening, answering and closing routes and for going back. An opener
 * builds a route, pushes it on the root navigator (pages go on the navigator around the calling
 * item) and returns a NavReply that finishes when the route closes. Closing works the other way,
 * climbing from an item to its route, navigator or pane. Back requests try the routes first, then
 * the registered guards, then the trail. create() stores the engine that each reply is built with,
 * so it has to run before the first opener.
 */
#include "kit/qml/nav_object.h"

#include "base/qml_scope.h"
#include "kit/layout_rules.h"
#include "kit/placement.h"
#include "kit/qml/nav_scope.h"
#include "kit/qml/swipe_back_area.h"
#include "kit/widget_rules.h"
#include "text/qml/text_actions.h"

#include <QJSEngine>
#include <QMetaMethod>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace quorel {

namespace {

QUrl kitView(const char* file)
{
  return QUrl(QStringLiteral("qrc:/Quorel/Kit/") + QLatin1String(file));
}

/// QObject::isSignalConnected is protected; this reaches it for QML handlers too.
struct SignalPeek : QObject
{
  using QObject::isSignalConnected;
};

} // namespace

NavObject::NavObject(Navigator& root, Router& router, NavTrail& trail, Toasts& toasts,
                     Language& language, QObject* parent)
    : QObject(parent)
    , root_(root)
    , router_(router)
    , trail_(trail)
    , toasts_(toasts)
    , language_(language)
{
  // Trail changes are announced from the router's signal; trail_ itself is not listened to.
  connect(&router_, &Router::locationChanged, this, &NavObject::trailChanged);
}

// Reads the dependencies from the scope and wires the text actions to the new object: their toasts
// go to showToast, their links to appGo, which has no use for the bool that navigate carries.
std::unique_ptr<NavObject> makeNavObject(Scope& scope)
{
  auto nav = std::make_unique<NavObject>(scope.read(rootNavigatorProvider),
                                         scope.read(routerProvider), scope.read(navTrailProvider),
                                         scope.read(toastsProvider), scope.read(languageProvider));
  auto& actions = scope.read(textActionsProvider);
  QObject::connect(&actions, &TextActions::toast, nav.get(), &NavObject::showToast);
  // The capture takes the raw pointer because the unique_ptr itself is returned. Passing nav.get()
  // as context ends the connection when the object dies, so the lambda cannot outlive it.
  QObject::connect(&actions, &TextActions::navigate, nav.get(),
                   [nav = nav.get()](const QString& path, bool) { nav->appGo(path); });
  return nav;
}

NavObject* NavObject::create(QQmlEngine* engine, QJSEngine*)
{
  auto* nav = &scopeOf(engine).read(navObjectProvider);
  nav->engine_ = engine;
  // Without this the QML engine would take ownership of what create() returns and could delete an
  // object that the scope hands out by reference.
  QJSEngine::setObjectOwnership(nav, QJSEngine::CppOwnership);
  return nav;
}

void NavObject::setTopBarsBottom(qreal bottom)
{
  // qFuzzyCompare compares relative to the smaller value, so it is of no use next to 0: 0 and
  // 1e-14 would count as different. Adding 1 to both sides makes 0 an ordinary value here.
  if (qFuzzyCompare(topBarsBottom_ + 1, bottom + 1))
    return;
  topBarsBottom_ = bottom;
  emit topBarsBottomChanged();
}

void NavObject::setWindowWidth(qreal width)
{
  if (qFuzzyCompare(windowWidth_, width))
    return;
  windowWidth_ = width;
  emit windowWidthChanged();
}

bool NavObject::isWide() const
{
  // The qualifier is needed here and in the other forwarding methods: the member of the same name
  // hides the free function.
  return quorel::isWide(windowWidth_);
}

// Ties a pushed route to the answer its caller gets. `map`, when given, turns the route's raw
// result into the caller's value; it also runs for a dismissed route, so it has to accept an
// invalid QVariant.
NavReply* NavObject::reply(QQuickItem* context, NavRoute* route, NavReply::Map map)
{
  // What a view that owns its openings opened goes with it, once the view is gone (its answer
  // then finds no view to act on).
  if (QQuickItem* owner = route ? NavScope::findOwner(context) : nullptr)
    connect(
        owner, &QObject::destroyed, route, [route] { route->close(); }, Qt::QueuedConnection);
  auto* answer = new NavReply(engine_, this);
  QJSEngine::setObjectOwnership(answer, QJSEngine::CppOwnership);
  answer->setRoute(route);
  // With `answer` as context the connection ends if the reply is destroyed before the route
  // closes.
  connect(route, &NavRoute::closed, answer,
          [answer, map](const QVariant& result) { answer->finish(map ? map(result) : result); });
  return answer;
}

// The nearest navigator around `context`, so a page pushed or popped inside a detail pane stays in
// that pane; the root navigator when none is found.
Navigator& NavObject::navigatorOf(QQuickItem* context) const
{
  Navigator* nav = NavScope::findNavigator(context);
  return nav ? *nav : root_;
}

// Asks a yes or no question in a dialog on the root navigator. The reply is always a bool:
// dismissing the dialog counts as false.
NavReply* NavObject::confirm(QQuickItem* context, const QString& message,
                             const QVariantMap& options)
{
  const S& s = language_.s();
  QVariantMap properties{
      {QStringLiteral("message"), message},
      {QStringLiteral("title"), options.value(QStringLiteral("title")).toString()},
      {QStringLiteral("confirmText"),
       options.value(QStringLiteral("confirmText"),
                     s.t(QStringLiteral("Yes"), QStringLiteral("بله")))},
      {QStringLiteral("danger"), options.value(QStringLiteral("danger")).toBool()}};
  NavRoute* route =
      root_.push(NavRoute::make(NavRoute::Kind::Dialog, kitView("ConfirmDialog.qml"), properties));
  // The type is checked because toBool() alone is too generous: a non-empty string such as "no"
  // converts to true. Only a real bool that is true confirms.
  return reply(context, route, [](const QVariant& result) {
    return QVariant(result.typeId() == QMetaType::Bool && result.toBool());
  });
}

NavReply* NavObject::promptText(QQuickItem* context, const QString& title,
                                const QVariantMap& options)
{
  const S& s = language_.s();
  // maxLines is held to at least 1: a 0, a negative number or text that toInt() reads as 0 all
  // become 1.
  QVariantMap properties{
      {QStringLiteral("title"), title},
      {QStringLiteral("hint"), options.value(QStringLiteral("hint")).toString()},
      {QStringLiteral("initial"), options.value(QStringLiteral("initial")).toString()},
      {QStringLiteral("maxLines"),
       std::max(1, options.value(QStringLiteral("maxLines"), 1).toInt())},
      {QStringLiteral("confirmText"),
       options.value(QStringLiteral("confirmText"),
                     s.t(QStringLiteral("Save"), QStringLiteral("ذخیره")))},
      {QStringLiteral("leftToRight"), options.value(QStringLiteral("leftToRight")).toBool()},
      {QStringLiteral("submitOnEnter"), options.value(QStringLiteral("submitOnEnter")).toBool()}};
  NavRoute* route =
      root_.push(NavRoute::make(NavRoute::Kind::Dialog, kitView("PromptDialog.qml"), properties));
  // An empty string is still a QString and passes through, so the caller can tell an emptied field
  // from a dismissed dialog, which gives an invalid value.
  return reply(context, route, [](const QVariant& result) {
    return result.typeId() == QMetaType::QString ? result : QVariant();
  });
}

// Splits each script entry in two: the returned options keep the callbacks on the C++ side, while
// `shown`, which must not be null, receives plain values for the view. The key in both is what
// later leads from the chosen row back to its callback.
QList<ActionOption> NavObject::readOptions(const QJSValue& list, QVariantList* shown) const
{
  QList<ActionOption> options;
  // A value without a length reads as 0, so undefined or a non-array gives an empty list.
  const int count = list.property(QStringLiteral("length")).toInt();
  for (int i = 0; i < count; ++i) {
    const QJSValue entry = list.property(quint32(i));
    ActionOption option;
    option.label = entry.property(QStringLiteral("label")).toString();
    const QJSValue icon = entry.property(QStringLiteral("icon"));
    // The check matters because toString() on a missing property gives the text "undefined", which
    // would pass for an icon name.
    option.icon = icon.isString() ? icon.toString() : QString();
    option.danger = entry.property(QStringLiteral("danger")).toBool();
    option.submenu = entry.property(QStringLiteral("submenu")).toBool();
    const QJSValue id = entry.property(QStringLiteral("id"));
    // Tested against undefined and null rather than for truth, so an id of 0 counts and becomes
    // "0".
    if (!id.isUndefined() && !id.isNull())
      option.id = id.toString();
    const QJSValue onTap = entry.property(QStringLiteral("onTap"));
    if (onTap.isCallable()) {
      option.onTap = [onTap]() mutable {
        // A script exception comes back as an error value instead of propagating; it is logged
        // here or it would go unnoticed.
        const QJSValue outcome = onTap.call();
        if (outcome.isError())
          qWarning("%s", qPrintable(outcome.toString()));
      };
    }
    shown->append(QVariantMap{{QStringLiteral("label"), option.label},
                              {QStringLiteral("icon"), option.icon},
                              {QStringLiteral("danger"), option.danger},
                              {QStringLiteral("submenu"), option.submenu},
                              {QStringLiteral("key"), option.key()}});
    // Moved only after `shown` has read the option and its key(), since a moved-from option may be
    // empty.
    options.append(std::move(option));
  }
  return options;
}

// Offers a list of actions: with a point in `at` as a menu there, otherwise as a bottom sheet. The
// reply gives the chosen key, or an invalid value when nothing was chosen.
NavReply* NavObject::showActions(QQuickItem* context, const QJSValue& list,
                                 const QVariantMap& extra)
{
  QVariantList shown;
  // Shared because the closing lambda runs long after this call returns and is copied along with
  // the reply's `map`.
  auto options = std::make_shared<QList<ActionOption>>(readOptions(list, &shown));
  const QVariant at = extra.value(QStringLiteral("at"));
  // Script code may pass null for "no point", which arrives as a valid variant holding null, so
  // both tests are needed.
  const bool menu = at.isValid() && !at.isNull();
  QVariantMap properties{{QStringLiteral("options"), shown}};
  if (const QVariant header = extra.value(QStringLiteral("header")); header.isValid())
    properties.insert(QStringLiteral("header"), header);
  QVariantMap routeOptions;
  if (menu) {
    routeOptions.insert(QStringLiteral("at"), at.toPointF());
    routeOptions.insert(QStringLiteral("rtl"), language_.rightToLeft());
    if (const QVariant clear = extra.value(QStringLiteral("keepClear")); clear.isValid())
      routeOptions.insert(QStringLiteral("keepClear"), clear.toRectF());
  }
  NavRoute* route = root_.push(NavRoute::make(
      menu ? NavRoute::Kind::Menu : NavRoute::Kind::Sheet,
      menu ? kitView("MenuCard.qml") : kitView("ActionSheet.qml"), properties, routeOptions));
  return reply(context, route, [options](const QVariant& result) {
    if (!result.isValid() || result.isNull())
      return QVariant();
    const QString key = result.toString();
    // The callback runs inside `map`, so the action has been carried out before the reply
    // finishes. A key that matches no option still reaches the caller, without a callback.
    const int index = indexOfKey(*options, key);
    if (index >= 0 && (*options)[index].onTap)
      (*options)[index].onTap();
    return QVariant(key);
  });
}

// Opens `page` as a dialog or as a full page; panelForm decides from the window's width, the
// overApp option and whether the caller sits in a detail pane or sidebar.
NavReply* NavObject::pushPanel(QQuickItem* context, const QVariant& page,
                               const QVariantMap& options)
{
  // A caller that is in no window, or null, falls back to the last width given to setWindowWidth.
  const qreal width = context && context->window() ? context->window()->width() : windowWidth_;
  const PanelForm form =
      panelForm(quorel::isWide(width), options.value(QStringLiteral("overApp")).toBool(),
                NavScope::findMarker(context, NavScope::DetailPane) != nullptr,
                NavScope::findMarker(context, NavScope::Sidebar) != nullptr);
  const QVariantMap properties = options.value(QStringLiteral("properties")).toMap();
  // The page form goes through push(), so it lands on the caller's own navigator instead of the
  // root, and the height option is not used.
  if (form == PanelForm::page)
    return push(context, page, options);
  QVariantMap routeOptions{
      {QStringLiteral("height"), options.value(QStringLiteral("height"), 620).toReal()}};
  return reply(context,
               root_.push(NavRoute::make(NavRoute::Kind::Panel, page, properties, routeOptions)));
}

NavReply* NavObject::push(QQuickItem* context, const QVariant& page, const QVariantMap& options)
{
  auto route = NavRoute::make(NavRoute::Kind::Page, page,
                              options.value(QStringLiteral("properties")).toMap());
  // Set before the push, since the name is a CONSTANT property and the view may read it as soon as
  // the route is added. A page named "over" is also closed by closeFloating().
  route->setName(options.value(QStringLiteral("name")).toString());
  return reply(context, navigatorOf(context).push(std::move(route)));
}

NavReply* NavObject::showAnchoredPopup(QQuickItem* context, const QRectF& anchor,
                                       const QVariant& content, const QSizeF& size,
                                       const QVariantMap& options)
{
  QVariantMap routeOptions{{QStringLiteral("anchor"), anchor}, {QStringLiteral("size"), size}};
  return reply(context, root_.push(NavRoute::make(
                            NavRoute::Kind::Popup, content,
                            options.value(QStringLiteral("properties")).toMap(), routeOptions)));
}

NavReply* NavObject::showSheet(QQuickItem* context, const QVariant& content,
                               const QVariantMap& options)
{
  QVariantMap routeOptions;
  // Copied only when given, so that the route's option("maxWidth") stays undefined otherwise and
  // the view can tell.
  if (options.contains(QStringLiteral("maxWidth")))
    routeOptions.insert(QStringLiteral("maxWidth"), options.value(QStringLiteral("maxWidth")));
  return reply(context, root_.push(NavRoute::make(
                            NavRoute::Kind::Sheet, content,
                            options.value(QStringLiteral("properties")).toMap(), routeOptions)));
}

NavReply* NavObject::showDialog(QQuickItem* context, const QVariant& content,
                                const QVariantMap& options)
{
  return reply(context,
               root_.push(NavRoute::make(NavRoute::Kind::Dialog, content,
                                         options.value(QStringLiteral("properties")).toMap())));
}

// Opens a menu of grouped entries at `anchor`. The view gets the groups as nested lists, while the
// callbacks sit in one flat list: groups of 3 and 2 entries make two shown lists and five options.
// A chosen key is therefore looked up across all groups together.
NavReply* NavObject::showTextMenu(QQuickItem* context, const QPointF& anchor,
                                  const QJSValue& groups)
{
  auto options = std::make_shared<QList<ActionOption>>();
  QVariantList shownGroups;
  const int count = groups.property(QStringLiteral("length")).toInt();
  for (int i = 0; i < count; ++i) {
    QVariantList shown;
    *options += readOptions(groups.property(quint32(i)), &shown);
    // The QVariant wrapper keeps the group as one element; a bare list would pick the append()
    // overload that joins lists, and the grouping would be lost.
    shownGroups.append(QVariant(shown));
  }
  QVariantMap properties{{QStringLiteral("groups"), shownGroups}};
  QVariantMap routeOptions{{QStringLiteral("at"), anchor},
                           {QStringLiteral("textMenu"), true},
                           {QStringLiteral("rtl"), language_.rightToLeft()}};
  NavRoute* route = root_.push(
      NavRoute::make(NavRoute::Kind::Menu, kitView("MenuCard.qml"), properties, routeOptions));
  return reply(context, route, [options](const QVariant& result) {
    if (!result.isValid() || result.isNull())
      return QVariant();
    const int index = indexOfKey(*options, result.toString());
    if (index >= 0 && (*options)[index].onTap)
      (*options)[index].onTap();
    return result;
  });
}

// Closes the route that holds `item`, whatever its place in the stack and even when it is blocked,
// as blocking only refuses pop requests and gestures.
bool NavObject::close(QQuickItem* item, const QVariant& result)
{
  NavRoute* route = NavScope::findRoute(item);
  // A route that has closed may still be animating out with its content alive, so a second tap can
  // arrive here; it gets false.
  if (!route || !route->active())
    return false;
  route->close(result);
  return true;
}

// Returns true as well when a blocked route refused: the request was taken, though nothing closed.
bool NavObject::pop(QQuickItem* item, const QVariant& result)
{
  return navigatorOf(item).maybePop(result);
}

// Runs the close action of the detail pane around `item`. False means there is no pane or it has
// no callable action, and nothing happened.
bool NavObject::closePane(QQuickItem* item)
{
  NavScope* pane = NavScope::findMarker(item, NavScope::DetailPane);
  if (!pane || !pane->closeAction().isCallable())
    return false;
  pane->closeAction().call();
  return true;
}

// With no focused item, only the root navigator is asked.
bool NavObject::escape(QQuickItem* focusItem)
{
  return escapeTop(focusItem ? NavScope::findNavigator(focusItem) : nullptr, root_);
}

// Handles Back in a fixed order: an open route, then the guards, then the trail. The first that
// takes the request ends the search, and false tells the caller that nothing did.
bool NavObject::back(QQuickItem* focusItem)
{
  if (escape(focusItem))
    return true;
  // Guards whose owner has been deleted go first, since their functions may refer to that owner.
  backGuards_.removeIf([](const auto& guard) { return guard.first.isNull(); });
  // Newest first, so the guard added last gets its say before the older ones.
  for (qsizetype i = backGuards_.size() - 1; i >= 0; --i) {
    const std::function<bool()> guard = backGuards_.at(i).second; // a copy: it may add or drop
    if (guard && guard())
      return true;
  }
  if (!trail_.canGoBack())
    return false;
  appBack();
  return true;
}

// Registers a function that may take a Back request by returning true. It lasts as long as
// `owner`, and the entry is dropped at a later back() that reaches the guards; a null owner would
// be dropped there uncalled, so it is not stored at all.
void NavObject::addBackGuard(QObject* owner, std::function<bool()> guard)
{
  if (owner)
    backGuards_.append({QPointer<QObject>(owner), std::move(guard)});
}

void NavObject::appBack(const QString& fallback)
{
  quorel::appBack(trail_, router_, fallback);
}

void NavObject::appGo(const QString& location)
{
  quorel::appGo(root_, router_, location);
}

bool NavObject::closeSwipeBack(QQuickItem* item)
{
  // Climbs from `item` itself through its parents and closes the nearest area with the WholePage
  // policy; areas with another policy are passed over.
  for (; item; item = item->parentItem()) {
    auto* area = qobject_cast<SwipeBackArea*>(item);
    if (area && area->policy() == SwipeBackArea::WholePage) {
      area->close();
      return true;
    }
  }
  return false;
}

QPointF NavObject::menuPosition(const QPointF& anchor, const QSizeF& card, const QSizeF& overlay,
                                bool rightToLeft, const QRectF& keepClear) const
{
  return quorel::menuPosition(anchor, card, overlay, rightToLeft, keepClear);
}

qreal NavObject::menuMinWidth(bool hasHeader) const
{
  // The height of 0 affects only maxHeight, which is not used; the result is 220 with a header and
  // 170 without.
  return menuCardBounds(0, hasHeader).minWidth;
}

QRectF NavObject::anchoredPopupRect(const QRectF& anchor, const QSizeF& wanted,
                                    const QSizeF& overlay) const
{
  return quorel::anchoredPopupRect(anchor, wanted, overlay);
}

QPointF NavObject::textMenuPosition(const QPointF& anchor, const QSizeF& card,
                                    const QSizeF& overlay) const
{
  return quorel::textMenuPosition(anchor, card, overlay);
}

int NavObject::pageBarButton(bool hasOnBack, bool close, bool canPop, bool inPane) const
{
  return int(quorel::pageBarButton(hasOnBack, close, canPop, inPane));
}

QString NavObject::textMenuLabel(int item) const
{
  // QML can pass any int, so it is brought into range before the cast: -3 becomes 0, and a number
  // above `other` becomes `other`.
  return quorel::textMenuLabel(TextMenuItem(std::clamp(item, 0, int(TextMenuItem::other))),
                               language_.isFa());
}

QString NavObject::textMenuIcon(int item) const
{
  return quorel::textMenuIcon(TextMenuItem(std::clamp(item, 0, int(TextMenuItem::other))));
}

// Tells whether anything is connected to a signal of `object`, given its signature with parameter
// types. An unknown signal or a null object gives false.
bool NavObject::hasHandler(QObject* object, const QString& signature) const
{
  if (!object)
    return false;
  const QMetaObject* meta = object->metaObject();
  // The meta-object stores signatures in normalized form, so "moved( int )" has to become
  // "moved(int)" before the lookup can match.
  const int index = meta->indexOfSignal(QMetaObject::normalizedSignature(qPrintable(signature)));
  if (index < 0)
    return false;
  // Named through SignalPeek, where the using-declaration makes it public, the function still has
  // the type of a QObject member. It can therefore be called on any QObject, with no cast to
  // SignalPeek.
  bool (QObject::*connected)(const QMetaMethod&) const = &SignalPeek::isSignalConnected;
  return (object->*connected)(meta->method(index));
}

const Provider<NavObject> navObjectProvider{makeNavObject, "nav"};

} // namespace quorel
