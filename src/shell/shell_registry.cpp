/*
 * Collects the pages and window services that features add, and works out the properties a page's
 * screen gets. The free functions build the entries and the functions that map arguments to
 * properties; propertiesOf runs that mapping later, for the arguments at hand.
 */
#include "shell/shell_registry.h"

using namespace Qt::StringLiterals;

namespace quorel {

std::function<QVariantMap(const QVariantMap&)>
passArgs(std::vector<std::pair<QString, QString>> names)
{
  return [names = std::move(names)](const QVariantMap& args) {
    QVariantMap properties;
    for (const auto& [property, argument] : names)
      properties.insert(property, args.value(argument));
    return properties;
  };
}

std::function<QVariantMap(const QVariantMap&)> allArgsAs(const QString& name)
{
  return [name](const QVariantMap& args) { return QVariantMap{{name, args}}; };
}

PageEntry screenPage(PageSpec::Kind kind, QString key, QUrl content,
                     std::function<QVariantMap(const QVariantMap&)> properties)
{
  return {kind, std::move(key), std::move(content), std::move(properties), QString()};
}

PageEntry placeholderPage(PageSpec::Kind kind, QString key, QString screen)
{
  // The screen's id is not among the mapped arguments; propertiesOf adds it as "screen" beside
  // "args".
  return {kind, std::move(key), QUrl(u"qrc:/Quorel/Shell/PlaceholderPage.qml"_s),
          allArgsAs(u"args"_s), std::move(screen)};
}

void ShellRegistry::addPage(PageEntry entry)
{
  pages_.push_back(std::move(entry));
}

void ShellRegistry::addMainWindowService(QString name,
                                         std::function<std::shared_ptr<void>(Scope&)> start)
{
  services_.push_back({std::move(name), std::move(start)});
}

// The pointer leads into pages_, so a later addPage may leave it dangling.
const PageEntry* ShellRegistry::page(PageSpec::Kind kind) const
{
  for (const PageEntry& entry : pages_) {
    if (entry.kind == kind)
      return &entry;
  }
  return nullptr;
}

QVariantMap ShellRegistry::propertiesOf(const PageEntry& entry, const QVariantMap& args)
{
  // An empty std::function throws when called, hence the test; such an entry gives an empty map.
  QVariantMap properties = entry.properties ? entry.properties(args) : QVariantMap();
  if (!entry.placeholder.isEmpty())
    properties.insert(u"screen"_s, entry.placeholder);
  return properties;
}

} // namespace quorel
