/*
 * Builds one application window and runs its event loop, returning 1 when loading fails.
 */
#include "main/app_main.h"

#include <QGuiApplication>

int main(int argc, char* argv[])
{
  quorel::initApplication();
  QGuiApplication app(argc, argv);
  quorel::AppWindow window(app.arguments());
  if (!window.load())
    return 1;
  return app.exec();
}
