#pragma once

// The kit's dialogs, sheets, menus, panels, pages and toasts for QML: the singleton `Nav` of
// module Quorel.Kit, one per window. Every call takes the calling item first (it tells
// which navigator, pane or panel the caller sits in) and answers through a NavReply:
//
//   import Quorel.Kit
//   Nav.showToast(S.t("Link copied", "پیوند کپی شد"))
//   Nav.confirm(row, S.t("Leave the group?", "از گروه خارج می‌شوید؟"),
//               { title: S.t("Leave", "خروج"), confirmText: S.t("Leave", "خروج"), danger: true })
//      .then(yes => { if (yes) model.leave() })
//   Nav.promptText(row, S.t("Rename", "تغییر نام"), { initial: name }).then(text => ...)
//   Nav.showActions(row, [ { label: S.t("Mute", "بی‌صدا"), icon: "notifications_off",
//                            onTap: () => model.mute() },
//                          { label: S.t("Delete", "حذف"), icon: "delete", danger: true,
//                            id: "delete" } ], { at: Qt.point(x, y) })   // no `at`: a sheet
//   Nav.pushPanel(row, profilePage, { properties: { userId: 4 } })       // a Component or URL
//   Nav.push(row, detailsPage)                                           // always a page
//   Nav.close(page, result)                                              // a page or dialog leaves
//
// What is opened from inside an item marked `NavScope.ownsOpened` closes when that item goes.
//   Nav.appGo("/rooms/12"); Nav.appBack()

#include "base/scope.h"
#include "kit/action_option.h"
#include "kit/nav_trail.h"
#include "kit/navigator.h"
#include "kit/qml/nav_reply.h"
#include "kit/router.h"
#include "kit/toasts.h"
#include "l10n/language.h"

#include <QJSValue>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <functional>

class QQmlEngine;
class QJSEngine;

namespace quorel {

class NavObject : public QObject
{
  Q_OBJECT
  QML_NAMED_ELEMENT(Nav)
  QML_SINGLETON
  Q_PROPERTY(quorel::Navigator* navigator READ navigator CONSTANT)
  Q_PROPERTY(quorel::Toasts* toasts READ toasts CONSTANT)
  Q_PROPERTY(quorel::Router* router READ router CONSTANT)
  /// The window's width, kept by the root view; `isWide` follows it.
  Q_PROPERTY(qreal windowWidth READ windowWidth WRITE setWindowWidth NOTIFY windowWidthChanged)
  Q_PROPERTY(bool isWide READ isWide NOTIFY windowWidthChanged)
  Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY trailChanged)
  /// Where the bars fixed at the top of the page on show end (window coordinates; 0: it has
  /// none), kept by that page: notices floating over the pages (the connection pill) stand
  /// below them.
  Q_PROPERTY(
      qreal topBarsBottom READ topBarsBottom WRITE setTopBarsBottom NOTIFY topBarsBottomChanged)

public:
  NavObject(Navigator& root, Router& router, NavTrail& trail, Toasts& toasts, Language& language,
            QObject* parent = nullptr);
  static NavObject* create(QQmlEngine* engine, QJSEngine*);

  Navigator* navigator() const { return &root_; }
  Toasts* toasts() const { return &toasts_; }
  Router* router() const { return &router_; }
  qreal windowWidth() const { return windowWidth_; }
  qreal topBarsBottom() const { return topBarsBottom_; }
  void setTopBarsBottom(qreal bottom);
  void setWindowWidth(qreal width);
  bool isWide() const;
  bool canGoBack() const { return trail_.canGoBack(); }

  Q_INVOKABLE void showToast(const QString& message) { toasts_.show(message); }
  /// Options: title, confirmText, danger. Answers true only for the confirm button.
  Q_INVOKABLE quorel::NavReply* confirm(QQuickItem* context, const QString& message,
                                        const QVariantMap& options = {});
  /// Options: hint, initial, maxLines, confirmText, leftToRight (an address: written left to
  /// right), submitOnEnter (Enter answers the text). Answers the text, or undefined.
  Q_INVOKABLE quorel::NavReply* promptText(QQuickItem* context, const QString& title,
                                           const QVariantMap& options = {});
  /// `options`: a list of { label, icon, danger, onTap, id, submenu }. `extra`: at (a point
  /// in window coordinates: a menu there; without it a bottom sheet), header (a Component),
  /// keepClear (a rect in window coordinates: what the menu is for, left uncovered).
  /// Answers the chosen entry's key after running its onTap, or undefined.
  Q_INVOKABLE quorel::NavReply* showActions(QQuickItem* context, const QJSValue& options,
                                            const QVariantMap& extra = {});
  /// A page as a panel dialog on a wide window, else as a page of the nearest navigator.
  /// Options: height (620), overApp, properties.
  Q_INVOKABLE quorel::NavReply* pushPanel(QQuickItem* context, const QVariant& page,
                                          const QVariantMap& options = {});
  /// A page on the nearest navigator. Options: properties, name ("over": closed by appGo).
  Q_INVOKABLE quorel::NavReply* push(QQuickItem* context, const QVariant& page,
                                     const QVariantMap& options = {});
  /// A small panel of `size` beside `anchor` (window coordinates). Options: properties.
  Q_INVOKABLE quorel::NavReply* showAnchoredPopup(QQuickItem* context, const QRectF& anchor,
                                                  const QVariant& content, const QSizeF& size,
                                                  const QVariantMap& options = {});
  /// A modal bottom sheet with a drag handle holding `content` (a Component or a file).
  /// Options: properties, maxWidth (the sheet's widest, 640 by default). Answers what the
  /// content closes its route with, or undefined.
  Q_INVOKABLE quorel::NavReply* showSheet(QQuickItem* context, const QVariant& content,
                                          const QVariantMap& options = {});
  /// A dialog holding `content` at its own width (within the window's). Options: properties.
  /// Answers what the content closes its route with, or undefined.
  Q_INVOKABLE quorel::NavReply* showDialog(QQuickItem* context, const QVariant& content,
                                           const QVariantMap& options = {});
  /// The text menu: `groups` of entries at `anchor` (window coordinates); a chosen entry runs
  /// its onTap.
  Q_INVOKABLE quorel::NavReply* showTextMenu(QQuickItem* context, const QPointF& anchor,
                                             const QJSValue& groups);

  /// Closes the route that holds `item` with `result`. Returns whether there was one.
  Q_INVOKABLE bool close(QQuickItem* item, const QVariant& result = {});
  /// Asks the navigator that holds `item` to pop (the page may refuse).
  Q_INVOKABLE bool pop(QQuickItem* item, const QVariant& result = {});
  /// Closes the detail pane that holds `item` through its close action.
  Q_INVOKABLE bool closePane(QQuickItem* item);
  /// Escape: closes the top route of the focused item's navigator, else of the window's.
  Q_INVOKABLE bool escape(QQuickItem* focusItem);
  /// The system Back: like Escape, then a guard's own step back (the newest first), then one
  /// address back along the trail.
  Q_INVOKABLE bool back(QQuickItem* focusItem);
  /// While `owner` lives, the system Back asks `guard` before it leaves the address; a guard
  /// that answers true took the request (a screen's own state to close first).
  void addBackGuard(QObject* owner, std::function<bool()> guard);
  Q_INVOKABLE void appBack(const QString& fallback = QStringLiteral("/"));
  Q_INVOKABLE void appGo(const QString& location);
  /// Closes the nearest whole-page swipe-back above `item` with its animation.
  Q_INVOKABLE bool closeSwipeBack(QQuickItem* item);

  // Layout rules for the views.
  /// `keepClear`: what the menu is for (window overlay coordinates), left uncovered where
  /// there is room; an empty one: the menu at the anchor.
  Q_INVOKABLE QPointF menuPosition(const QPointF& anchor, const QSizeF& card, const QSizeF& overlay,
                                   bool rightToLeft, const QRectF& keepClear = {}) const;
  /// The menu card's narrowest width (wider with a header); its widest is 300.
  Q_INVOKABLE qreal menuMinWidth(bool hasHeader) const;
  Q_INVOKABLE QRectF anchoredPopupRect(const QRectF& anchor, const QSizeF& wanted,
                                       const QSizeF& overlay) const;
  Q_INVOKABLE QPointF textMenuPosition(const QPointF& anchor, const QSizeF& card,
                                       const QSizeF& overlay) const;
  /// 0 none, 1 the caller's back handler, 2 pop, 3 close the pane.
  Q_INVOKABLE int pageBarButton(bool hasOnBack, bool close, bool canPop, bool inPane) const;
  /// The label and icon of a text menu entry (0 cut, 1 copy, 2 paste, 3 select all, ...).
  Q_INVOKABLE QString textMenuLabel(int item) const;
  Q_INVOKABLE QString textMenuIcon(int item) const;
  /// Whether `object` has a handler for its signal `signature` ("back()").
  Q_INVOKABLE bool hasHandler(QObject* object, const QString& signature) const;

signals:
  void windowWidthChanged();
  void topBarsBottomChanged();
  void trailChanged();

private:
  /// The answer of `route`, opened from `context`.
  NavReply* reply(QQuickItem* context, NavRoute* route, NavReply::Map map = {});
  Navigator& navigatorOf(QQuickItem* context) const;
  QList<ActionOption> readOptions(const QJSValue& list, QVariantList* shown) const;

  Navigator& root_;
  Router& router_;
  NavTrail& trail_;
  Toasts& toasts_;
  Language& language_;
  QJSEngine* engine_ = nullptr;
  qreal windowWidth_ = 0;
  qreal topBarsBottom_ = 0;
  QList<QPair<QPointer<QObject>, std::function<bool()>>> backGuards_;
};

/// The window's `Nav`; it also takes up the text views' toasts and links (TextActions).
std::unique_ptr<NavObject> makeNavObject(Scope& scope);

extern const Provider<NavObject> navObjectProvider;

} // namespace quorel
