// The demo's communities by topic, for the topic list of Explore: Persian and English names,
// verified marks, member, online and today's counts, under several topics; "religion" has none,
// so its list shows the empty text. The demo user starts without interests, so For you shows the
// interests card.

#include "demo_workspace.h"

#include "support/worlds/explore_world.h"

#include <QtCore/QJsonObject>

namespace quorel::test {

void installDemoTopics(ExploreWorld& feed)
{
  struct Community
  {
    qint64 id;
    const char* topic;
    QString name;
    QString description;
    qint64 members;
    qint64 online;
    qint64 today;
    const char* verified;
  };
  const Community communities[] = {
      {940, "sports", QStringLiteral("دوندگان تهران"),
       QStringLiteral("دویدن صبح جمعه در پارک‌های شهر."), 2300, 41, 6,
       ""},
      {941, "sports", QStringLiteral("Mountain hikers"),
       QStringLiteral("Weekend climbs around Alborz."), 1500, 0, 0, "blue"},
      {942, "technology", QStringLiteral("Qt developers"),
       QStringLiteral("Questions and answers about Qt and QML."), 12400, 210, 35, "blue"},
      {943, "technology", QStringLiteral("برنامه‌نویسان ایران"), QString(),
       87000, 1200, 140, "gray"},
      {944, "music", QStringLiteral("سه‌تار"),
       QStringLiteral("آموزش و اجرای سه‌تار."), 640, 3, 0, ""},
      {945, "gaming", QStringLiteral("Retro games"), QString(), 98, 0, 2, ""},
      {946, "news", QStringLiteral("اخبار محله"),
       QStringLiteral("آنچه در محله می‌گذرد."), 5100, 12, 20, ""},
  };
  for (const Community& c : communities) {
    QJsonObject room{
        {"id", c.id},      {"type", "community"},       {"category", QString::fromLatin1(c.topic)},
        {"name", c.name},  {"member_count", c.members}, {"online", c.online},
        {"today", c.today}};
    if (!c.description.isEmpty())
      room.insert("description", c.description);
    if (*c.verified)
      room.insert("verified", QString::fromLatin1(c.verified));
    feed.addRoom(room);
  }
}

} // namespace quorel::test
