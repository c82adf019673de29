#include "host/host.h"
#include "host/host_ids.h"
#include "host/single_instance.h"
#include "platform/web/web_engine.h"
#include "shell/qml/app_main.h"

#include <QApplication>
#include <QDir>
#include <QSettings>

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
  quorel::initApplication();
  // The web engine (the calls' page) is set up before the application object.
  quorel::initWebEngine();
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(quorel::host::kDesktopId);
  QApplication::setQuitOnLastWindowClosed(false);

  // What the desktop asked this start to open (links of the "quorel" scheme, files).
  const quorel::host::OpenRequest request =
      quorel::host::classifyArguments(app.arguments().mid(1), QDir::currentPath());

  // One running host per user: a later start hands its request over and leaves.
  quorel::host::SingleInstance instance(quorel::host::instanceDirectory());
  if (!instance.becomePrimary())
    return instance.forward(request) ? 0 : 1;

  QSettings settings(QSettings::IniFormat, QSettings::UserScope, u"Quorel"_s, u"host"_s);
  quorel::host::HostOptions options;
  options.settings = &settings;
  quorel::host::Host host(std::move(options));
  QObject::connect(&instance, &quorel::host::SingleInstance::requested, &host,
                   &quorel::host::Host::open);
  // The link this start was opened with waits for the application to ask for it.
  host.links().share(request.files);
  host.links().open(request.links);
  // A pending update handed to its script ends the program before any window shows.
  if (!host.start())
    return host.mainWindow() && host.mainWindow()->exitRequested() ? 0 : 1;
  return app.exec();
}
