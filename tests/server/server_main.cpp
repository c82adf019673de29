// quorel-test-server: the loopback test server with the demo workspace, for trying the app
// locally. Binds 127.0.0.1 only and runs until killed.

#include "demo_workspace.h"
#include "test_server.h"

#include <QtCore/QCommandLineParser>
#include <QtGui/QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
  // A GUI application for the fonts of the demo's PDF, drawn without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quorel-test-server"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Loopback Quorel server with a seeded demo workspace (127.0.0.1 only)."));
  parser.addHelpOption();
  const QCommandLineOption portOption(QStringLiteral("port"),
                                      QStringLiteral("Port to listen on (default 8787)."),
                                      QStringLiteral("N"), QStringLiteral("8787"));
  parser.addOption(portOption);
  parser.process(app);

  bool ok = false;
  const uint port = parser.value(portOption).toUInt(&ok);
  if (!ok || port > 65535) {
    std::fprintf(stderr, "quorel-test-server: invalid --port value\n");
    return 2;
  }

  quorel::test::TestServer server;
  // Listening first: some of the workspace writes the server's own address into what they serve.
  if (!server.listen(quint16(port))) {
    std::fprintf(stderr, "quorel-test-server: cannot listen on 127.0.0.1:%u\n", port);
    return 1;
  }
  const quorel::test::DemoWorkspace workspace = quorel::test::installDemoWorkspace(server);
  quorel::test::installDemoPhone(server, workspace);
  quorel::test::installDemoRing(server);
  std::printf("quorel-test-server listening on %s\n",
              qPrintable(server.baseUrl().toString(QUrl::StripTrailingSlash)));
  // The defaults only: a value set in the environment is not echoed.
  std::printf("sign in as demo with the password of QUOREL_DEMO_PASSWORD (default demo), or "
              "with any mobile number and the code of QUOREL_DEMO_CODE (default 12345)\n");
  std::fflush(stdout);
  return app.exec();
}
