// What a bot's profile gives its introduction card: the bio as trimmed text, the description
// picture from bot_info, and nothing at all without either.

#include "features/composer/bot_intro.h"

#include <QJsonDocument>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

// Each row is a profile as JSON text, parsed and given to BotIntro::fromProfile, whose empty
// optional means that no card is shown.
class TestBotIntro : public QObject
{
  Q_OBJECT

private slots:
  void fromProfile_data()
  {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("bio");
    QTest::addColumn<QString>("picture");

    QTest::newRow("not loaded") << u"{}"_s << false << QString() << QString();
    // The bio is judged after trimming, so two spaces count as no bio.
    QTest::newRow("neither") << uR"({"id":38,"bio":"  ","bot_info":{}})"_s << false << QString()
                             << QString();
    QTest::newRow("bio only") << uR"({"bio":"  I fetch the weather.\n"})"_s << true
                              << u"I fetch the weather."_s << QString();
    // The address is handed on as the profile has it; no host is put before a relative one.
    QTest::newRow("picture only") << uR"({"bot_info":{"description_photo_url":"/media/bot.png"}})"_s
                                  << true << QString() << u"/media/bot.png"_s;
    QTest::newRow("both, address already absolute")
        << uR"({"bio":"Hi","bot_info":{"description_photo_url":"https://x.example/a.jpg"}})"_s
        << true << u"Hi"_s << u"https://x.example/a.jpg"_s;
    // A number is accepted and becomes text, while an object, as in the last row, counts as no
    // bio.
    QTest::newRow("a number as bio") << uR"({"bio":42})"_s << true << u"42"_s << QString();
    QTest::newRow("bot_info no object")
        << uR"({"bot_info":"/media/bot.png"})"_s << false << QString() << QString();
    // A field of the wrong type costs only itself: the picture is dropped and the bio still makes
    // a card.
    QTest::newRow("address no text")
        << uR"({"bio":"Hi","bot_info":{"description_photo_url":{"u":1}}})"_s << true << u"Hi"_s
        << QString();
    QTest::newRow("bio an object")
        << uR"({"bio":{"text":"x"}})"_s << false << QString() << QString();
  }
  void fromProfile()
  {
    QFETCH(QString, profile);
    QFETCH(bool, shown);
    QFETCH(QString, bio);
    QFETCH(QString, picture);
    // Text that does not parse gives an empty object, the same as the "not loaded" row, so a
    // typing slip in a row's JSON shows up as a missing card.
    const auto intro = BotIntro::fromProfile(QJsonDocument::fromJson(profile.toUtf8()).object());
    QCOMPARE(intro.has_value(), shown);
    if (intro) {
      QCOMPARE(intro->bio, bio);
      QCOMPARE(intro->picture, picture);
    }
  }
};

QTEST_GUILESS_MAIN(TestBotIntro)
#include "tst_bot_intro.moc"
