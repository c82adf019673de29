#pragma once

// The settings list's state: the signed-in user's card, the sections of rows (the operators'
// one only for an operator), the row the wide layout marks and the one-shot request another
// screen made (`settingsOpenProvider`), which the list takes after the frame it is built in.
//
//   SettingsTabModel { id: list; wide: Theme.isWide(tab.Window.width); window: tab.Window.window
//                      onOpenPage: (file, properties) => Nav.push(tab, file, { properties })
//                      onSignOutAsked: Nav.confirm(...).then(yes => { if (yes) list.signOut() }) }
//   Repeater { model: list.sections }         // roles: sectionId, caption, entries
//   list.tap("theme")                          // a row: opens its page, copies the version, ...
//   list.tap("bridges")                        // "Other messengers", while the account has any
//   list.go("profile")                         // the card
//
// Without a session the list has no rows and no card.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"
#include "features/settings/settings_rules.h"

#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class BridgesNotifier;
struct Session;

/// The sections of the list. Roles: sectionId, caption ("" for none), entries (a list of {id,
/// title, icon, chevron, trailingIcon, danger, opensPage}) and size (how many).
class SettingsSectionsModel : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("Made by SettingsTabModel")

public:
  enum Role
  {
    SectionIdRole = Qt::UserRole + 1,
    CaptionRole,
    EntriesRole,
    SizeRole
  };

  explicit SettingsSectionsModel(QObject* parent = nullptr);
  void setSections(const QList<settings::Section>& sections) { rows_.setRows(sections); }
  const QList<settings::Section>& sections() const { return rows_.rows(); }

private:
  KeyedRows<settings::Section, QString> rows_;
};

class SettingsTabModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The layout is wide: the row of the detail pane's settings page is marked.
  Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY changed)
  /// The window the list is drawn in: a request is taken after its next frame.
  Q_PROPERTY(QQuickWindow* window READ window WRITE setWindow NOTIFY changed)
  Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
  // The card: name, phone, "@" + username ("" when there is none) and the absolute picture.
  Q_PROPERTY(QString name READ name NOTIFY changed)
  Q_PROPERTY(QString phone READ phone NOTIFY changed)
  Q_PROPERTY(QString username READ username NOTIFY changed)
  Q_PROPERTY(QString avatarUrl READ avatarUrl NOTIFY changed)
  Q_PROPERTY(quorel::SettingsSectionsModel* sections READ sections CONSTANT)
  /// The key of the row drawn selected ("" for none; always "" when narrow).
  Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)

public:
  explicit SettingsTabModel(QObject* parent = nullptr);
  ~SettingsTabModel() override;

  void attach(Scope& scope) override;

  bool wide() const { return wide_; }
  void setWide(bool wide);
  QQuickWindow* window() const { return window_; }
  void setWindow(QQuickWindow* window);
  bool signedIn() const;
  QString name() const { return card_.name; }
  QString phone() const { return card_.phone; }
  QString username() const { return card_.username; }
  QString avatarUrl() const { return avatarUrl_; }
  SettingsSectionsModel* sections() const { return sections_; }
  QString selectedKey() const;

  /// Opens the page of `key` (openPage), as the card and the keyed rows do.
  Q_INVOKABLE void go(const QString& key);
  /// A row's tap: its page, the version copied, the web site opened, or the sign-out asked.
  Q_INVOKABLE void tap(const QString& id);
  /// Puts the version alone on the clipboard and says so.
  Q_INVOKABLE void copyVersion();
  /// Opens the page of the outside messengers (openPanel).
  Q_INVOKABLE void openBridges();
  /// Opens the service's public web site.
  Q_INVOKABLE void openAbout();
  /// Signs out (after the view's confirmation): at once here, then the server is told.
  Q_INVOKABLE void signOut();

signals:
  /// The view pushes the page onto its nearest navigator.
  void openPage(const QString& file, const QVariantMap& properties);
  /// The view opens the page as a panel (Nav.pushPanel): a dialog over a wide window, unless
  /// the list sits in a side column or a detail pane, else a page.
  void openPanel(const QString& file, const QVariantMap& properties);
  /// The view asks before signing out.
  void signOutAsked();

private:
  const Session* session() const;
  void rebuild();
  /// Watches the networks' list of the scope as it is now.
  void watchBridges();
  /// The account may connect an outside network (the list has come and holds one).
  bool bridgesOffered() const;
  /// Every build that sees a pending request checks it again after the next frame.
  void checkAfterFrame(const QString& seen);
  void checkRequests();
  void toast(const QString& en, const QString& fa);

  SettingsSectionsModel* sections_;
  settings::Card card_;
  QString avatarUrl_;
  bool wide_ = false;
  QPointer<QQuickWindow> window_;
  QPointer<BridgesNotifier> bridges_;
  /// The keys builds saw pending since the last frame, in order.
  QStringList seen_;
  bool checkQueued_ = false;
  QMetaObject::Connection frameWait_;
};

} // namespace quorel
