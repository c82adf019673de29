// The plugin of the Quorel.Ui module. Besides registering the module's types, it loads the
// bundled fonts when an engine first imports the module: that is before the engine makes any
// window, so no window has to lay its texts out again for fonts that arrive after it.

#include "ui/qml/text_style.h"

#include <QtQml/qqmlextensionplugin.h>

extern void qml_register_types_Quorel_Ui();
Q_GHS_KEEP_REFERENCE(qml_register_types_Quorel_Ui)

class Quorel_UiPlugin : public QQmlEngineExtensionPlugin
{
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QQmlEngineExtensionInterface_iid)

public:
  explicit Quorel_UiPlugin(QObject* parent = nullptr)
      : QQmlEngineExtensionPlugin(parent)
  {
    volatile auto registration = &qml_register_types_Quorel_Ui;
    Q_UNUSED(registration)
  }

  void initializeEngine(QQmlEngine*, const char*) override { quorel::loadBundledFonts(); }
};

#include "ui_plugin.moc"
