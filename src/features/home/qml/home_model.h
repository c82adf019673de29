#pragma once

// The home screen's view model: given the address's arguments and the width, it answers which
// layout shows, what the list column and the detail pane hold and what the tab bar highlights,
// and it carries out the tab bar's taps, the now-playing bar's open action and Back. It also
// keeps the menu-bar item's texts and unread count current (not for the copy drawn behind a
// chat page).
//
//   HomeModel { id: view; roomId: home.roomId; tab: home.tab; explore: home.explore
//              hasSide: home.side !== null; behind: home.behind; width: home.width }
//   Loader { sourceComponent: view.layout === "chatPage" ? chatPage : ... }

#include "base/screen_model.h"
#include "features/home/home_rules.h"

#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ExploreNews;
struct ExploreLocation;
struct Session;

class HomeModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT

  // Arguments.
  Q_PROPERTY(int roomId READ roomId WRITE setRoomId NOTIFY inputsChanged)
  Q_PROPERTY(int jump READ jump WRITE setJump NOTIFY inputsChanged)
  /// -1 when the address fixes no tab.
  Q_PROPERTY(int tab READ tab WRITE setTab NOTIFY inputsChanged)
  /// The explore address ("/communities", "/a/ABCD2345", ...), or a {view, code} map; null or
  /// empty when no explore location is open.
  Q_PROPERTY(QVariant explore READ explore WRITE setExplore NOTIFY inputsChanged)
  Q_PROPERTY(bool hasSide READ hasSide WRITE setHasSide NOTIFY inputsChanged)
  Q_PROPERTY(bool behind READ behind WRITE setBehind NOTIFY inputsChanged)
  /// The width the screen is given.
  Q_PROPERTY(qreal width READ width WRITE setWidth NOTIFY inputsChanged)

  // Decisions.
  // The layout has a signal of its own, sent only when it changes: the screen's loaders make a
  // layout on it, and making one changes other decisions (the tab, the unread count read), which
  // would otherwise ask the loaders again while they load.
  Q_PROPERTY(bool wide READ wide NOTIFY layoutChanged)
  Q_PROPERTY(int effectiveTab READ effectiveTab NOTIFY changed)
  /// "chatPage", "guest", "side", "explorePage" or "tabs".
  Q_PROPERTY(QString layout READ layout NOTIFY layoutChanged)
  /// "chatsList", "apps", "adsPage", "exploreTab", "settingsPane", "ownProfile" or "contacts".
  Q_PROPERTY(QString content READ content NOTIFY changed)
  /// "settingsPage", "chat", "side", "ownProfile", "exploreMain" or "empty".
  Q_PROPERTY(QString detail READ detail NOTIFY changed)
  Q_PROPERTY(bool settingsBack READ settingsBack NOTIFY changed)
  /// The tab bar's selected button (position among Chats, Apps, Explore, Ads, Profile).
  Q_PROPERTY(int selectedButton READ selectedButton NOTIFY changed)
  /// The apps tab has been shown in this window (it is kept alive from then on).
  Q_PROPERTY(bool appsVisited READ appsVisited NOTIFY changed)
  /// The explore location in use (the given one, or the ads list or for you): its place and
  /// its ad code or category.
  Q_PROPERTY(QString exploreView READ exploreView NOTIFY changed)
  Q_PROPERTY(QString exploreCode READ exploreCode NOTIFY changed)
  /// The address of the explore place in use: the given one, else the ads list's ("/a" and
  /// the code or category) on the Ads tab; empty for for you. Told only when it changes: the
  /// page that reads it may change what else the screen shows while it takes it.
  Q_PROPERTY(QString placeAddress READ placeAddress NOTIFY placeAddressChanged)
  /// The screens the placeholders of the list column, the detail pane and the full-screen
  /// explore page stand for (ids of features/home/screen_names.h).
  Q_PROPERTY(QString contentScreen READ contentScreen NOTIFY changed)
  Q_PROPERTY(QString detailScreen READ detailScreen NOTIFY changed)
  /// The list column's stand-in shows its title alone: the pane beside it says what is coming.
  Q_PROPERTY(bool contentTitleOnly READ contentTitleOnly NOTIFY changed)
  Q_PROPERTY(QString exploreScreen READ exploreScreen NOTIFY changed)

  // Watched state.
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
  Q_PROPERTY(bool guestRoom READ guestRoom NOTIFY changed)
  /// The guest's room (0 when the profile is no guest with a room).
  Q_PROPERTY(int guestRoomId READ guestRoomId NOTIFY changed)
  /// The signed-in profile: display name, username and absolute picture address.
  Q_PROPERTY(QString profileName READ profileName NOTIFY changed)
  Q_PROPERTY(QString username READ username NOTIFY changed)
  Q_PROPERTY(QString profileImage READ profileImage NOTIFY changed)
  /// The signed-in profile's user id (0 signed out): the own-profile tab's person.
  Q_PROPERTY(double profileId READ profileId NOTIFY changed)
  Q_PROPERTY(int unread READ unread NOTIFY changed)
  Q_PROPERTY(int exploreNews READ exploreNews NOTIFY changed)
  Q_PROPERTY(QString adsAddress READ adsAddress NOTIFY changed)
  Q_PROPERTY(QString exploreAddress READ exploreAddress NOTIFY changed)
  /// The chat wallpaper of the empty detail pane.
  Q_PROPERTY(QString wallpaper READ wallpaper NOTIFY changed)
  /// The settings page key of the detail pane ("" when it holds none), and that page's file
  /// and properties.
  Q_PROPERTY(QString settingsPageKey READ settingsPageKey NOTIFY changed)
  Q_PROPERTY(QString settingsPageFile READ settingsPageFile NOTIFY changed)
  Q_PROPERTY(QVariantMap settingsPageProperties READ settingsPageProperties NOTIFY changed)

public:
  explicit HomeModel(QObject* parent = nullptr);
  ~HomeModel() override;

  /// Binds the view model to a window's scope (done by the QML engine's scope otherwise).
  void attach(Scope& scope) override;

  int roomId() const { return roomId_; }
  void setRoomId(int v);
  int jump() const { return jump_; }
  void setJump(int v);
  int tab() const { return tab_; }
  void setTab(int v);
  QVariant explore() const { return explore_; }
  void setExplore(const QVariant& v);
  bool hasSide() const { return hasSide_; }
  void setHasSide(bool v);
  bool behind() const { return behind_; }
  void setBehind(bool v);
  qreal width() const { return width_; }
  void setWidth(qreal v);

  bool wide() const;
  int effectiveTab() const { return effective_; }
  QString layout() const;
  QString content() const;
  QString detail() const;
  bool settingsBack() const;
  int selectedButton() const;
  bool appsVisited() const;
  QString exploreView() const;
  QString exploreCode() const;
  QString placeAddress() const;
  QString contentScreen() const;
  QString detailScreen() const;
  bool contentTitleOnly() const;
  QString exploreScreen() const;
  bool signedIn() const;
  bool guestRoom() const { return guestRoomId() > 0; }
  int guestRoomId() const;
  QString profileName() const;
  QString username() const;
  QString profileImage() const;
  double profileId() const;
  int unread() const;
  /// The followed explore rooms with unseen posts (the Explore tab's badge).
  int exploreNews() const;
  QString adsAddress() const;
  QString exploreAddress() const;
  QString wallpaper() const;
  QString settingsPageKey() const;
  QString settingsPageFile() const;
  QVariantMap settingsPageProperties() const;

  /// The tab bar's tap on tab `index`.
  Q_INVOKABLE void select(int index);
  /// The detail pane's settings page closes (its first page's Back).
  Q_INVOKABLE void closeSettingsPage();
  /// The now-playing bar's open action: the room the track came from, at its message.
  Q_INVOKABLE void openTrack(const QVariantMap& track);
  /// The main panel's rows and header: closes nothing itself, goes to `address` (replacing).
  Q_INVOKABLE void go(const QString& address);
  /// Back of the contacts and settings tabs: one address back (the chats tab for an address
  /// that fixes no tab), or, with nothing to go back to (a tab restored at start), the tab it
  /// shows as in the tab bar (settings → Profile, contacts → Chats).
  Q_INVOKABLE void back();
  /// The main panel's Saved Messages: the user's own Saved Messages room; a toast when it
  /// cannot be had.
  Q_INVOKABLE void openSaved();
  /// The narrow layout's side drawer (openMainPanel).
  Q_INVOKABLE void openMainPanel();
  /// The tab bar's badge text for `count` ("" below 1, "99+" from 100) in the window's digits.
  Q_INVOKABLE QString badgeText(int count) const;

signals:
  void inputsChanged();
  /// `wide` or `layout` changed.
  void layoutChanged();
  /// The window asks for the side drawer (the narrow layout opens it).
  void mainPanelAsked();
  void placeAddressChanged();

private:
  std::optional<home::ExplorePlace> explorePlace() const;
  /// The server runs explore in its classic mode (the grid, never the main pane).
  bool classicExplore() const;
  /// The window's explore news; none before the window has its session.
  const ExploreNews* news() const;
  home::DetailInputs detailInputs() const;
  /// The window's session; none while signed out or before the window read its session.
  const Session* session() const;
  void rebuild();
  /// Sends `changed`, and `layoutChanged` when the layout differs from the one last sent.
  void announce();
  void afterBuild();
  /// Sets the stored tab to `to` for Back leaving this tab: at once, or, while the address
  /// fixes this tab, once the address has changed.
  void setTabLeaving(Scope& scope, int to);
  void updateTray(Scope& scope);
  void savedRoomFailed();

  int roomId_ = 0;
  int jump_ = 0;
  int tab_ = -1;
  QVariant explore_;
  bool hasSide_ = false;
  bool behind_ = false;
  qreal width_ = 0;
  int effective_ = 0;
  bool afterBuildQueued_ = false;
  /// The layout last announced.
  bool announcedWide_ = false;
  QString announcedLayout_;
  QString announcedPlace_;
};

} // namespace quorel
