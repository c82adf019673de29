#pragma once

// The web engine of the process: what must happen before the QApplication is made, and the
// profiles that the windows' web views share.
//
//   int main(int argc, char* argv[]) {
//     quorel::initWebEngine();          // before QApplication
//     QApplication app(argc, argv);
//
//   QQuickWebEngineProfile* profile = quorel::webProfile(accountPrefKey(u"web", session));
//
// initWebEngine() registers the application's page scheme (a secure scheme, local to the
// application: no outside page can load from it), adds the engine switches the process needs
// (pages keep their timers and renderers while the window is hidden in the tray) and
// initialises Qt WebEngine for Qt Quick. `extraSwitches` are further engine switches of this
// run (tests give fake media devices).
//
// A profile is made on its first ask and kept for the life of the process: one per account
// (its storage under that name, shared by every window), off the record for the empty name.
// Each has the application's request interceptor (web_rules.h: admitsRequest) and the page
// scheme's handler; a download nobody accepts is cancelled by the engine.

#include <QString>
#include <QStringList>

class QObject;
class QQuickWebEngineProfile;

namespace quorel {

void initWebEngine(const QStringList& extraSwitches = {});

QQuickWebEngineProfile* webProfile(const QString& storageName);

/// A profile like webProfile()'s (the interceptor and the page scheme's handler), kept by
/// `parent` rather than by the process: its owner deletes it (the bridges' sign-in pages).
QQuickWebEngineProfile* newWebProfile(const QString& storageName, QObject* parent);

} // namespace quorel
