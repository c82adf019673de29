// The send-files sheet's rules: which body shows, the title in both languages, extension
// badges, the picture that previews an upload, names with bidi controls, sizes, and which key
// presses send under each send-key setting.
#include "features/composer/send_files.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// The single byte of content and the missing path stay the same for each caller, so results differ
// only by name and type. Without a mime the kind has to come from the name's extension.
Upload named(const QString& name, std::optional<QString> mime = std::nullopt)
{
  return Upload{.name = name, .bytes = QByteArray("x"), .mime = std::move(mime)};
}

} // namespace

// The test tables carry both types through Qt's meta-type system. The macro specialises a global
// Qt template, so it stands outside any namespace and spells the types in full.
Q_DECLARE_METATYPE(quorel::FilesBody)
Q_DECLARE_METATYPE(quorel::SendKey)

class TestSendFiles : public QObject
{
  Q_OBJECT

private Q_SLOTS:
  void bodies_data()
  {
    QTest::addColumn<QList<Upload>>("uploads");
    QTest::addColumn<FilesBody>("body");
    QTest::addColumn<QString>("en");
    QTest::addColumn<QString>("fa");
    QTest::newRow("one PNG: its name, a big preview")
        << QList{named(u"shot.png"_s)} << FilesBody::SingleMedium << u"shot.png"_s << u"shot.png"_s;
    // "clip" has no extension, so only the given video/mp4 can make it a medium.
    QTest::newRow("one video by its type") << QList{named(u"clip"_s, u"video/mp4"_s)}
                                           << FilesBody::SingleMedium << u"clip"_s << u"clip"_s;
    QTest::newRow("three photos and a video: tiles")
        << QList{named(u"a.jpg"_s), named(u"b.jpg"_s), named(u"c.webp"_s), named(u"d.mp4"_s)}
        << FilesBody::Media << u"4 files"_s << u"4 فایل"_s;
    // One file that is neither picture nor video turns the whole list into rows, though a.jpg
    // alone would get the big preview.
    QTest::newRow("a photo and a PDF: rows") << QList{named(u"a.jpg"_s), named(u"report.pdf"_s)}
                                             << FilesBody::Files << u"2 files"_s << u"2 فایل"_s;
    QTest::newRow("one PDF: a row")
        << QList{named(u"report.pdf"_s)} << FilesBody::Files << u"report.pdf"_s << u"report.pdf"_s;
  }

  void bodies()
  {
    QFETCH(QList<Upload>, uploads);
    QFETCH(FilesBody, body);
    QFETCH(QString, en);
    QFETCH(QString, fa);
    QCOMPARE(filesBodyOf(uploads), body);
    // A single upload is titled by its own name in both languages; from two on the title is a
    // count, with the digit 4 kept Latin in the Persian text.
    QCOMPARE(filesTitle(uploads, SEn()), en);
    QCOMPARE(filesTitle(uploads, SFa()), fa);
  }

  void badges_data()
  {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("badge"); // empty: the file icon
    QTest::newRow("pdf") << u"report.pdf"_s << u"PDF"_s;
    QTest::newRow("archive.tar.gz: the last") << u"archive.tar.gz"_s << u"GZ"_s;
    QTest::newRow("notes: no extension") << u"notes"_s << QString();
    // Five letters still make a badge, as XHTML shows below; "backup" has six and falls back to
    // the icon.
    QTest::newRow("data.backup: six letters") << u"data.backup"_s << QString();
    QTest::newRow("five letters") << u"page.xhtml"_s << u"XHTML"_s;
    QTest::newRow("trailing dot") << u"odd."_s << QString();
    QTest::newRow("leading dot only") << u".bashrc"_s << QString();
    // U+202E makes the text after it display reversed, so the name looks like "invoiceexe.jpg".
    // The badge follows the stored order, where the last dot precedes "exe".
    QTest::newRow("the real extension behind a right-to-left override")
        << u"invoice\u202Egpj.exe"_s << u"EXE"_s;
  }

  void badges()
  {
    QFETCH(QString, name);
    QFETCH(QString, badge);
    // A missing badge becomes an empty string here, to match the rows that expect the icon.
    QCOMPARE(badgeText(name).value_or(QString()), badge);
  }

  void shownNames()
  {
    // The override is replaced by visible text, and the name is wrapped in a left-to-right isolate
    // (U+2066 to U+2069), so it cannot reorder the text around it.
    QCOMPARE(shownFileName(u"invoice\u202Egpj.exe"_s), u"\u2066invoice<U+202E>gpj.exe\u2069"_s);
    // Plain names are wrapped too, so a shown name never equals the raw one and must not serve as
    // a file name.
    QCOMPARE(shownFileName(u"plain.txt"_s), u"\u2066plain.txt\u2069"_s);
  }

  void previews()
  {
    QTemporaryDir dir;
    QImage image(8, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString path = dir.filePath(u"p.png"_s);
    QVERIFY(image.save(path));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    const QString uri = u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());

    // A picture: its bytes, else its file.
    QCOMPARE(uploadImageOf(Upload{.name = u"a.png"_s, .bytes = png}), std::optional(png));
    // The file is compared by decoded size, not by bytes; data that fails to decode would give an
    // empty size instead of 8 by 4.
    QCOMPARE(QImage::fromData(*uploadImageOf(Upload{.name = u"p.png"_s, .path = path})).size(),
             QSize(8, 4));
    // A video: its preview.
    QCOMPARE(uploadImageOf(Upload{.name = u"v.mp4"_s, .path = path, .preview = uri}),
             std::optional(png));
    // A picture with neither: its preview too.
    QCOMPARE(uploadImageOf(Upload{.name = u"x.jpg"_s, .preview = uri}), std::optional(png));
    // A video without a preview, a preview that is no data URI, a PDF: none.
    QVERIFY(!uploadImageOf(Upload{.name = u"v.mp4"_s, .path = path}));
    QVERIFY(!uploadImageOf(Upload{.name = u"v.mp4"_s, .preview = u"https://x/y.png"_s}));
    // The path leads to a real PNG, yet the name says PDF: the name decides, not the content.
    QVERIFY(!uploadImageOf(Upload{.name = u"r.pdf"_s, .path = path}));

    // The sheet's items: sizes now, none for a file that is gone.
    SendFilesState state({Upload{.name = u"p.png"_s, .path = path},
                          Upload{.name = u"gone.pdf"_s, .path = dir.filePath(u"gone.pdf"_s)}},
                         u"hi"_s, SEn(), {});
    const QVariantList items = state.items();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items[0].toMap()[u"image"_s].toString(), QUrl::fromLocalFile(path).toString());
    QVERIFY(!items[0].toMap()[u"size"_s].toString().isEmpty());
    QCOMPARE(items[1].toMap()[u"size"_s].toString(), QString());
    // The badge comes from the name alone, so it stays when the file is gone.
    QCOMPARE(items[1].toMap()[u"badge"_s].toString(), u"PDF"_s);
    QCOMPARE(state.body(), u"files"_s);
    QCOMPARE(state.title(), u"2 files"_s);
    QCOMPARE(state.initialCaption(), u"hi"_s);
    // A caption of nothing but spaces counts as no caption.
    QCOMPARE(state.captionOf(u"   "_s), QString());
    QCOMPARE(state.captionOf(u"  see you\n"_s), u"see you"_s);
  }

  void sendKeys_data()
  {
    QTest::addColumn<SendKey>("mode");
    QTest::addColumn<int>("key");
    // Keys and modifiers are plain ints, as sendsOnKey takes them. A row's values must match the
    // column types exactly, hence the int() casts in the rows.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("sends");
    const int enter = Qt::Key_Return;
    QTest::newRow("enter: Enter sends") << SendKey::enter << enter << 0 << true;
    QTest::newRow("enter: Shift+Enter breaks the line")
        << SendKey::enter << enter << int(Qt::ShiftModifier) << false;
    QTest::newRow("ctrlEnter: Enter breaks the line") << SendKey::ctrlEnter << enter << 0 << false;
    QTest::newRow("ctrlEnter: Ctrl+Enter sends")
        << SendKey::ctrlEnter << enter << int(Qt::ControlModifier) << true;
    QTest::newRow("a letter never") << SendKey::enter << int(Qt::Key_A) << 0 << false;
  }

  void sendKeys()
  {
    QFETCH(SendKey, mode);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, sends);
    SendKey current = SendKey::enter;
    // The setting is passed as a function that reads current by reference. Had the state copied it
    // here, the row "ctrlEnter: Enter breaks the line" would still see enter and send.
    SendFilesState state({named(u"a.pdf"_s)}, {}, SEn(), [&] { return current; });
    current = mode; // read at the key press
    QCOMPARE(state.sendsOnKey(key, modifiers, false), sends);
    QVERIFY(!state.sendsOnKey(key, modifiers, true)); // auto-repeat never sends
  }
};

// QImage works without a GUI application, so a core application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestSendFiles)
#include "tst_send_files.moc"
