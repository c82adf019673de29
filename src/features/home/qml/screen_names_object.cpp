/*
 * Gives QML the names from the screen table as {en, fa} maps, and reduces a side page's map to a
 * screen id that of() can look up.
 */
#include "features/home/qml/screen_names_object.h"

#include "features/home/screen_names.h"

using namespace Qt::StringLiterals;

namespace quorel {

QVariantMap ScreenNamesObject::of(const QString& screen) const
{
  const home::ScreenName name = home::screenName(screen);
  return {{u"en"_s, name.en}, {u"fa"_s, name.fa}};
}

QString ScreenNamesObject::sideScreen(const QVariantMap& side) const
{
  const QString kind = side.value(u"kind"_s).toString();
  if (kind == u"systemRoom")
    return home::systemRoomScreen(side.value(u"systemKind"_s).toString());
  if (kind == u"profile" || kind == u"preview")
    return kind;
  // Other kinds get an empty id, for which of() returns two empty texts.
  return {};
}

} // namespace quorel
