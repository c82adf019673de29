/*
 * Words a system message through rooms::systemText, using the SFa strings for exactly "fa" and SEn
 * for any other language.
 */
#include "features/rooms/qml/room_texts_object.h"

#include "features/rooms/rooms_rules.h"

namespace quorel {

QString RoomTextsObject::systemText(const QString& language, const QString& body,
                                    const QString& actor) const
{
  static const SEn en;
  static const SFa fa;
  return rooms::systemText(language == u"fa" ? static_cast<const S&>(fa) : en, body, actor);
}

} // namespace quorel
