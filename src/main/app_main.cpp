/*
 * Sets up one application window: a provider scope, a QML engine bound to it and the root view
 * loaded from the resources. The constructor makes just the scope; load() makes the engine, so
 * window() is null before it and engine() must not be called.
 */
#include "main/app_main.h"

#include "core/local_time.h"
#include "core/prefs_store.h"
#include "core/qml_scope.h"
#include "core/scope.h"
#include "l10n/language.h"
#include "ui/bidi_arrow_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

// In a static build these macros link the QML modules' plugins into the program; without them the
// imports in Main.qml could not be resolved.
Q_IMPORT_QML_PLUGIN(Quorel_MainPlugin)
Q_IMPORT_QML_PLUGIN(Quorel_UiPlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Ui_TextPlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Ui_KitPlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Ui_VoicePlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Features_GuestPlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Features_HomePlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Features_LoginPlugin)
Q_IMPORT_QML_PLUGIN(Quorel_Features_StandbyPlugin)

namespace quorel {

void initApplication()
{
  // Runs ahead of the application names, at the start of the process-wide set-up.
  cacheLocalTimeZone();
  QCoreApplication::setOrganizationName(QStringLiteral("Quorel"));
  QCoreApplication::setApplicationName(QStringLiteral("Quorel"));
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Quorel"));
}

AppWindow::AppWindow(const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , arguments_(arguments)
    , scope_(std::make_unique<Scope>())
{}

AppWindow::~AppWindow()
{
  // The view goes first: it may still hold objects of the scope.
  engine_.reset();
  scope_.reset();
}

bool AppWindow::load()
{
  // The process's one preferences store, unless the caller gave the window another.
  if (!scope_->has(sharedPrefsProvider))
    scope_->override(sharedPrefsProvider,
                     std::make_unique<SharedPrefs>(PrefsStore::open(PrefsStore::defaultPath())));
  engine_ = std::make_unique<QQmlApplicationEngine>();
  // The scope is attached before load(), because the root view's bindings are evaluated while it
  // is being created.
  attachScope(engine_.get(), scope_.get());
  engine_->addImportPath(QStringLiteral("qrc:/"));
  engine_->load(QUrl(QStringLiteral("qrc:/Quorel/Main/Main.qml")));
  QQuickWindow* root = window();
  if (!root)
    return false;
  // Visual arrow keys in right-to-left fields; the window owns the filter.
  new BidiArrowKeys(root,
                    [scope = scope_.get()] { return scope->read(languageProvider).rightToLeft(); });
  return true;
}

QQuickWindow* AppWindow::window() const
{
  if (!engine_ || engine_->rootObjects().isEmpty())
    return nullptr;
  // A root object that is not a QQuickWindow gives null here, which load() reports as a failure.
  return qobject_cast<QQuickWindow*>(engine_->rootObjects().constFirst());
}

QQmlApplicationEngine& AppWindow::engine()
{
  return *engine_;
}

// Valid from construction on, so a caller can override providers before load() reads them.
Scope& AppWindow::scope()
{
  return *scope_;
}

} // namespace quorel
