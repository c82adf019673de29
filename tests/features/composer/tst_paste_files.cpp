// Pasted files: the window's clipboard channel served by the host's own reader over real
// clipboard contents (two files of a file manager, a picture, both, plain text, a web address,
// a folder, a file that cannot be read), and answers of another shape, each giving the uploads
// the composer sends or none (the text paste goes on).

#include "base/method_channel.h"
#include "base/scope.h"
#include "features/composer/paste_files.h"
#include "host/clipboard_read.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

// Encodes in memory so that the picture row can expect the same number of bytes the host's reader
// produces. The rows compare sizes, not pixels.
QByteArray pngOf(const QImage& image)
{
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return png;
}

QImage redSquare()
{
  QImage image(8, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  return image;
}

/// "name|path-or-memory|mime" of each upload.
QStringList described(const QList<Upload>& uploads, const QString& folder)
{
  QStringList out;
  for (const Upload& u : uploads) {
    // The temporary folder has another name on each run, so it is replaced by <dir> to let the
    // rows hold fixed strings. An upload without a path shows its byte count, or -1 if it holds no
    // bytes either.
    const QString where = u.path ? QString(*u.path).replace(folder, u"<dir>"_s)
                                 : u"memory:%1"_s.arg(u.bytes ? u.bytes->size() : -1);
    out << u"%1|%2|%3"_s.arg(u.name, where, u.mime.value_or(u"none"_s));
  }
  return out;
}

} // namespace

class TestPasteFiles : public QObject
{
  Q_OBJECT

private slots:
  // Runs once, before the rows are built. The readable files hold the same single byte, so the
  // different types expected for clip.mov and notes.txt can only come from their names.
  void initTestCase()
  {
    QVERIFY(dir.isValid());
    for (const char* name : {"clip.mov", "IMG_1.HEIC", "notes.txt"}) {
      QFile file(dir.filePath(QString::fromLatin1(name)));
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("x");
    }
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    QFile locked(dir.filePath(u"locked.pdf"_s));
    QVERIFY(locked.open(QIODevice::WriteOnly));
    locked.close();
    // With all permissions cleared the file still exists but an ordinary user cannot open it,
    // which sets it apart from the missing gone.zip.
    QVERIFY(locked.setPermissions(QFileDevice::Permissions()));
  }

  // QMimeData is a QObject and cannot be copied, so the rows carry shared pointers. They keep each
  // clipboard alive until fromTheHost has read it through a raw pointer.
  void fromTheHost_data()
  {
    QTest::addColumn<std::shared_ptr<QMimeData>>("data");
    QTest::addColumn<QStringList>("uploads");
    const auto local = [this](const QString& name) {
      return QUrl::fromLocalFile(dir.filePath(name));
    };
    // Measured with the same image the clipboard gets, so the expected size follows the PNG
    // encoder in use and is not a fixed number.
    const int pngSize = int(pngOf(redSquare()).size());

    auto files = std::make_shared<QMimeData>();
    files->setUrls({local(u"clip.mov"_s), local(u"IMG_1.HEIC"_s)});
    QTest::newRow("two files") << files
                               << QStringList{u"clip.mov|<dir>/clip.mov|video/quicktime"_s,
                                              u"IMG_1.HEIC|<dir>/IMG_1.HEIC|none"_s};

    auto picture = std::make_shared<QMimeData>();
    picture->setImageData(redSquare());
    QTest::newRow("a picture") << picture
                               << QStringList{u"pasted.png|memory:%1|image/png"_s.arg(pngSize)};

    auto both = std::make_shared<QMimeData>();
    both->setUrls({local(u"notes.txt"_s)});
    both->setImageData(redSquare());
    QTest::newRow("files win over a picture")
        << both << QStringList{u"notes.txt|<dir>/notes.txt|text/plain"_s};

    auto text = std::make_shared<QMimeData>();
    text->setText(u"hello"_s);
    QTest::newRow("plain text") << text << QStringList{};

    auto web = std::make_shared<QMimeData>();
    web->setUrls({QUrl(u"https://example.org/a.png"_s)});
    QTest::newRow("a web address") << web << QStringList{};

    auto folder = std::make_shared<QMimeData>();
    // Three addresses go in and one upload comes out: the folder is no file, gone.zip was not
    // created by initTestCase, and clip.mov remains.
    folder->setUrls({local(u"folder"_s), local(u"clip.mov"_s), local(u"gone.zip"_s)});
    QTest::newRow("folders and missing files left out")
        << folder << QStringList{u"clip.mov|<dir>/clip.mov|video/quicktime"_s};

    // This return leaves out whatever follows it, so the unreadable row has to stay the last one.
    if (QFileInfo(dir.filePath(u"locked.pdf"_s)).isReadable())
      return; // running as a user who reads everything: no unreadable file to try
    auto locked = std::make_shared<QMimeData>();
    locked->setUrls({local(u"locked.pdf"_s)});
    QTest::newRow("an unreadable file only") << locked << QStringList{};
  }
  void fromTheHost()
  {
    QFETCH(std::shared_ptr<QMimeData>, data);
    QFETCH(QStringList, uploads);
    Scope scope;
    // The handler must be in place before clipboardFiles asks over the channel. It passes the call
    // to the host's reader with the row's data in place of the system clipboard.
    scope.read(methodChannelsProvider)
        .channel(channel_names::clipboard)
        .setHandler([&](const QString& method, const QVariant&) {
          return host::handleClipboardCall(data.get(), method);
        });
    QCOMPARE(described(clipboardFiles(scope), dir.path()), uploads);
  }

  // Answers of another shape give no files.
  void otherAnswers_data()
  {
    QTest::addColumn<bool>("implemented");
    QTest::addColumn<QVariant>("answer");
    QTest::addColumn<int>("count");
    QTest::newRow("not implemented") << false << QVariant() << 0;
    QTest::newRow("no answer") << true << QVariant() << 0;
    QTest::newRow("a list") << true << QVariant(QVariantList{u"/x"_s}) << 0;
    QTest::newRow("files not a list")
        << true << QVariant(QVariantMap{{u"files"_s, u"/tmp"_s}}) << 0;
    QTest::newRow("an empty png") << true << QVariant(QVariantMap{{u"png"_s, QByteArray()}}) << 0;
    QTest::newRow("png as text") << true << QVariant(QVariantMap{{u"png"_s, u"abc"_s}}) << 0;
    // The number 5 is no path and gives no file, so the picture is used after all: one upload. The
    // single byte "p" is no real PNG, so the content is not checked on the way.
    QTest::newRow("entries not text, then a png")
        << true << QVariant(QVariantMap{{u"files"_s, QVariantList{5}}, {u"png"_s, QByteArray("p")}})
        << 1;
  }
  void otherAnswers()
  {
    QFETCH(bool, implemented);
    QFETCH(QVariant, answer);
    QFETCH(int, count);
    Scope scope;
    scope.read(methodChannelsProvider)
        .channel(channel_names::clipboard)
        .setHandler([&](const QString&, const QVariant&) {
          return implemented ? MethodResult::done(answer) : MethodResult::notImplemented();
        });
    QCOMPARE(clipboardFiles(scope).size(), count);
  }

  // No handler is set here, so the question over the channel finds nobody and gives an empty list.
  // Listening and cancelling at once must work too, without running the callback.
  void withoutAHost()
  {
    Scope scope;
    QVERIFY(clipboardFiles(scope).isEmpty());
    bool called = false;
    const auto cancel = listenPastedFiles([&](QList<Upload>) { called = true; });
    cancel();
    QVERIFY(!called);
  }

private:
  // Shared by all tests and removed with its contents when the test object is destroyed.
  QTemporaryDir dir;
};

QTEST_GUILESS_MAIN(TestPasteFiles)
#include "tst_paste_files.moc"
