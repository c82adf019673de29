// Link previews: the first web address of a text (its word boundary, the marks that end it, the
// "www." form, fragments, addresses without a host), in linear time over a mebibyte; what a
// message's preview card shows (big or small pictures, fields of the wrong type, pictures only
// over http and https); and what the composer's bar shows.

#include "features/chat/link_preview.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace quorel;
using namespace quorel::chat;
using namespace Qt::StringLiterals;

namespace {

QString resolveOnServer(const QString& link)
{
  return link.startsWith(u"http"_s) || link.isEmpty() ? link : u"https://chat.example"_s + link;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus "_data". The names
// given to addColumn must match those in QFETCH, in type as well.
class TestLinkPreview : public QObject
{
  Q_OBJECT

private slots:
  void firstLinks_data()
  {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("link"); // "" for none
    QTest::newRow("www and a full stop")
        << u"Look at www.example.com."_s << u"https://www.example.com"_s;
    // The host is lowered but the path keeps its capital A, since paths may be case-sensitive.
    QTest::newRow("WWW in capitals") << u"WWW.Example.com/A"_s << u"https://www.example.com/A"_s;
    QTest::newRow("a Persian question mark")
        << u"این را دیدی https://example.com/page؟"_s << u"https://example.com/page"_s;
    QTest::newRow("Arabic comma and semicolon") << u"https://a.io/x،؛ بعد"_s << u"https://a.io/x"_s;
    QTest::newRow("a run of marks") << u"https://a.io/x?!...)"_s << u"https://a.io/x"_s;
    // Closing parentheses at the end go even when one of them pairs with a parenthesis inside the
    // address: both are dropped from "Tea_(drink))", leaving "Tea_(drink".
    QTest::newRow("a closing parenthesis") << u"(see https://en.wikipedia.org/wiki/Tea_(drink))"_s
                                           << u"https://en.wikipedia.org/wiki/Tea_(drink"_s;
    // The address is cut at the "#", while the query before it stays.
    QTest::newRow("a fragment") << u"https://example.com/a?b=1#section"_s
                                << u"https://example.com/a?b=1"_s;
    // A Latin letter right before the scheme means there is no word boundary, so nothing is found.
    // The next row shows that a Persian letter does not block the match.
    QTest::newRow("http inside a word") << u"foohttps://example.com"_s << QString();
    QTest::newRow("a Persian letter before http")
        << u"سلامhttps://example.com"_s << u"https://example.com"_s;
    QTest::newRow("a no-break space ends it")
        << u"https://example.com/a\u00A0next"_s << u"https://example.com/a"_s;
    QTest::newRow("guillemets") << u"«https://example.com/a»"_s << u"https://example.com/a"_s;
    QTest::newRow("quotes") << u"href=\"https://example.com/q\""_s << u"https://example.com/q"_s;
    QTest::newRow("angle brackets") << u"<https://example.com/r>"_s << u"https://example.com/r"_s;
    QTest::newRow("scheme in capitals")
        << u"HTTP://Example.COM/Path"_s << u"http://example.com/Path"_s;
    // The search ends at the first address even if it has no host: the good one later in the text
    // is not tried.
    QTest::newRow("the first hostless: none")
        << u"http:///nothing then https://example.com"_s << QString();
    QTest::newRow("no address") << u"just words, no link"_s << QString();
    QTest::newRow("a lone surrogate before")
        << u"\xD800 https://example.com/s"_s << u"https://example.com/s"_s;
    // Each of the four Persian letters is two bytes in UTF-8, which gives eight percent escapes.
    QTest::newRow("a Persian path is encoded")
        << u"https://fa.example/سلام"_s << u"https://fa.example/%D8%B3%D9%84%D8%A7%D9%85"_s;
  }
  void firstLinks()
  {
    QFETCH(QString, text);
    QFETCH(QString, link);
    // No link is read as an empty string, which is how rows with an empty second column expect
    // none.
    QCOMPARE(firstLink(text).value_or(QString()), link);
  }

  // Each row is about 2^20 characters long and repeats one pattern that could tempt the scan to go
  // over the same text again.
  void linearOnAMebibyte_data()
  {
    QTest::addColumn<QString>("text");
    const qsizetype mib = 1 << 20;
    QTest::newRow("no address") << QString(mib, u'a');
    QTest::newRow("words of w") << QString(u"www "_s).repeated(mib / 4);
    // The closing "x" makes the million marks part of the address, so they cannot be trimmed; in
    // the next row the whole run of dots is at the end and has to go.
    QTest::newRow("marks before the end")
        << u"https://a.io/"_s + QString(u".,"_s).repeated(mib / 2) + u"x"_s;
    QTest::newRow("marks to the end") << u"https://a.io/x"_s + QString(mib, u'.');
    // The pattern is 21 characters long, hence the division; it offers many word starts that break
    // off before a full scheme.
    QTest::newRow("boundaries without a scheme")
        << QString(u"h ht htt http http:/ "_s).repeated(mib / 21);
  }
  void linearOnAMebibyte()
  {
    QFETCH(QString, text);
    QElapsedTimer timer;
    // Started after the text is fetched, so that only the search is timed. The result is dropped
    // because firstLinks checks the values.
    timer.start();
    (void)firstLink(text);
    // A quadratic scan of a mebibyte would take minutes.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
  }

  // The ratio of a big picture is width by height, held between bounds: 1200 x 400 is 3 and
  // becomes 2.2, 360 x 300 is 1.2 and becomes 1.5, and 1200 x 630 stays at about 1.9. A small
  // picture has ratio 0.
  void bigPictures_data()
  {
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("height");
    QTest::addColumn<bool>("big");
    QTest::addColumn<double>("ratio");
    QTest::newRow("1200 x 630") << 1200.0 << 630.0 << true << 1200.0 / 630.0;
    QTest::newRow("1200 x 400") << 1200.0 << 400.0 << true << 2.2;
    QTest::newRow("360 x 300") << 360.0 << 300.0 << true << 1.5;
    QTest::newRow("200 x 200") << 200.0 << 200.0 << false << 0.0;
    QTest::newRow("300 x 300") << 300.0 << 300.0 << false << 0.0;
    // Without a height there is no ratio to work out, so even a wide picture is shown small.
    QTest::newRow("no height") << 1200.0 << 0.0 << false << 0.0;
  }
  void bigPictures()
  {
    QFETCH(double, width);
    QFETCH(double, height);
    QFETCH(bool, big);
    QFETCH(double, ratio);
    const LinkCard card = linkCard(QJsonObject{{"url", "https://example.com"},
                                               {"image", "/media/p.png"},
                                               {"image_w", width},
                                               {"image_h", height}},
                                   resolveOnServer);
    QCOMPARE(card.image, u"https://chat.example/media/p.png"_s);
    QCOMPARE(card.big, big);
    QCOMPARE(card.ratio, ratio);
    // A small picture leaves room for one more line of description.
    QCOMPARE(card.descriptionLines, big ? 3 : 4);
    // Drawn 360 wide: at most 200 high.
    if (big)
      QCOMPARE(bigPictureHeight(card.ratio, 360), std::min(200.0, 360 / ratio));
  }

  // Covers what linkCard does with input it cannot use: the field is left empty or zero and the
  // rest of the card is still filled, as the description here shows.
  void cardFields()
  {
    // Members of the wrong type count as missing.
    LinkCard card = linkCard(QJsonObject{{"url", 5},
                                         {"site_name", true},
                                         {"title", QJsonArray{}},
                                         {"description", "A page"},
                                         {"image", 7},
                                         {"image_w", "1200"},
                                         {"image_h", 630}},
                             resolveOnServer);
    QCOMPARE(card.url, QString());
    QCOMPARE(card.siteName, QString());
    QCOMPARE(card.title, QString());
    QCOMPARE(card.description, u"A page"_s);
    QCOMPARE(card.image, QString());
    // The string "1200" is not converted to a number, so the width is 0 although the height is
    // valid.
    QCOMPARE(card.imageWidth, 0.0);
    QVERIFY(!card.big);
    // A picture of another scheme is none (signed out, addresses are not made absolute).
    const Resolve asItIs = [](const QString& link) { return link; };
    // The sizes alone would make a big card; once the picture is dropped for its scheme, big must
    // be false too.
    card = linkCard(
        QJsonObject{{"image", "javascript:alert(1)"}, {"image_w", 1200}, {"image_h", 630}}, asItIs);
    QCOMPARE(card.image, QString());
    QVERIFY(!card.big);
    card = linkCard(QJsonObject{{"image", "file:///etc/passwd"}}, asItIs);
    QCOMPARE(card.image, QString());
    // Left relative, the path has no http or https scheme and is dropped, whereas bigPictures gets
    // the same path resolved and keeps it.
    card = linkCard(QJsonObject{{"image", "/media/p.png"}}, asItIs);
    QCOMPARE(card.image, QString());
    card = linkCard(QJsonObject{{"image", "http://cdn.example/p.jpg"}}, resolveOnServer);
    QCOMPARE(card.image, u"http://cdn.example/p.jpg"_s);
    // Nothing at all: a card without texts or picture.
    QCOMPARE(linkCard(QJsonObject{}, resolveOnServer), LinkCard{});
  }

  // The third argument of linkBar says whether the preview is still being fetched. It tells the
  // loading text apart from an address that has no preview, as both come with nullopt.
  void composerBar()
  {
    const SEn en;
    const SFa fa;
    const QString url = u"https://example.com/a"_s;
    LinkBar bar = linkBar(url, std::nullopt, true, resolveOnServer, en);
    QCOMPARE(bar.headline, u"Loading the preview…"_s);
    QCOMPARE(bar.detail, url);
    QVERIFY(!bar.headlineRightToLeft);
    QCOMPARE(linkBar(url, std::nullopt, true, resolveOnServer, fa).headline,
             u"در حال آماده کردن پیش‌نمایش…"_s);
    // Without a preview the address is on both lines.
    bar = linkBar(url, std::nullopt, false, resolveOnServer, en);
    QCOMPARE(bar.headline, url);
    QCOMPARE(bar.detail, url);
    // With no title the site name becomes the headline, and with no description the address fills
    // the second line. Direction follows the text of each line, not the interface language: the
    // headline is right to left under English strings, the address is not.
    bar = linkBar(url, QJsonObject{{"site_name", "خبرگزاری"}, {"image", "/p.png"}}, false,
                  resolveOnServer, en);
    QCOMPARE(bar.headline, u"خبرگزاری"_s);
    QVERIFY(bar.headlineRightToLeft);
    QCOMPARE(bar.detail, url);
    QVERIFY(!bar.detailRightToLeft);
    QCOMPARE(bar.image, u"https://chat.example/p.png"_s);
    // A title takes the headline before the site name, which is then not shown on either line.
    bar = linkBar(url,
                  QJsonObject{{"title", "Title"}, {"site_name", "Site"}, {"description", "Words"}},
                  false, resolveOnServer, en);
    QCOMPARE(bar.headline, u"Title"_s);
    QCOMPARE(bar.detail, u"Words"_s);
    QCOMPARE(bar.image, QString());
  }
};

// The tested functions need no window, so a guiless main is enough and the test runs without a
// display.
QTEST_GUILESS_MAIN(TestLinkPreview)
#include "tst_link_preview.moc"
