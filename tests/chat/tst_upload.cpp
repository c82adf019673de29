// The Upload record: what a local row keeps of each file, and the content type of a part.

#include "chat/upload.h"

#include <QtTest>

using namespace quorel;
using namespace Qt::StringLiterals;

// The mediaTypes table stores this optional in a column, which goes through Qt's meta-type system;
// a missing type can then be a row of its own.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestUpload : public QObject
{
  Q_OBJECT

private slots:
  // Compares the exact JSON bytes, so a reordered key or an unset field left out instead of
  // written as null fails here.
  void toLocalKeepsElevenKeysInOrder()
  {
    // No size is set: the expected 5 comes from the length of bytes, whose content stays out of
    // the row.
    const Upload pasted{.name = u"a.png"_s,
                        .bytes = QByteArray(5, 'x'),
                        .mime = u"image/png"_s,
                        .width = 4,
                        .height = 3,
                        .attachmentId = 9};
    QCOMPARE(pasted.toLocal().toJson(),
             QByteArray(R"({"name":"a.png","path":null,"mime":"image/png","size":5,)"
                        R"("duration_ms":null,"waveform":null,"preview":null,"width":4,)"
                        R"("height":3,"upload_id":null,"attachment_id":9})"));
    // With a path but no bytes, the expected size is null, even though the row names a file.
    const Upload onDisk{.name = u"v.ogg"_s,
                        .path = u"/tmp/v.ogg"_s,
                        .durationMs = 1200,
                        .waveform = u"AAEC"_s,
                        .uploadId = u"up-1"_s};
    QCOMPARE(onDisk.toLocal().toJson(),
             QByteArray(R"({"name":"v.ogg","path":"/tmp/v.ogg","mime":null,"size":null,)"
                        R"("duration_ms":1200,"waveform":"AAEC","preview":null,"width":null,)"
                        R"("height":null,"upload_id":"up-1","attachment_id":null})"));
  }

  void fromLocalReadsItBack()
  {
    const Upload original{.name = u"v.mp4"_s,
                          .path = u"/tmp/v.mp4"_s,
                          .mime = u"video/mp4"_s,
                          .durationMs = 5000,
                          .preview = u"data:image/png;base64,AA=="_s,
                          .width = 1080,
                          .height = 1920,
                          .cover = QByteArray("jpeg"),
                          .uploadId = u"up-2"_s,
                          .attachmentId = 12};
    // Goes through a QJsonObject, the form fromLocal() takes, so both directions must agree on key
    // names and types.
    const Upload back = Upload::fromLocal(original.toLocal().toJsonValue().toObject());
    QCOMPARE(back.name, original.name);
    QCOMPARE(back.path, original.path);
    QCOMPARE(back.mime, original.mime);
    QCOMPARE(back.durationMs, original.durationMs);
    QCOMPARE(back.preview, original.preview);
    QCOMPARE(back.width, original.width);
    QCOMPARE(back.height, original.height);
    QCOMPARE(back.uploadId, original.uploadId);
    QCOMPARE(back.attachmentId, original.attachmentId);
    // An absent bytes must come back as nullopt, not as an empty array.
    QVERIFY(!back.bytes);
    QVERIFY(!back.cover); // covers are not kept in the row
  }

  void fromLocalNeedsAName()
  {
    // A path alone is not enough; any exception derived from std::exception passes.
    QVERIFY_THROWS_EXCEPTION(std::exception, Upload::fromLocal(QJsonObject{{"path", "/tmp/x"}}));
  }

  void withMetaKeepsWhatItIsNotGiven()
  {
    const Upload u{.name = u"p.jpg"_s,
                   .path = u"/tmp/p.jpg"_s,
                   .preview = u"old"_s,
                   .width = 10,
                   .height = 20,
                   .uploadId = u"up"_s};
    // An absent argument or member means keep, not clear: width goes from 10 to 30, while height
    // stays 20 and the preview stays "old".
    const Upload a = u.withMeta(std::nullopt, {.width = 30});
    QCOMPARE(a.preview, std::optional(u"old"_s));
    QCOMPARE(a.width, std::optional<qint64>(30));
    QCOMPARE(a.height, std::optional<qint64>(20));
    QCOMPARE(a.uploadId, u.uploadId);
    // Starts from u again, not from a, so the two calls are checked independently.
    const Upload b = u.withMeta(u"new"_s, {.cover = QByteArray("c")});
    QCOMPARE(b.preview, std::optional(u"new"_s));
    QCOMPARE(b.cover, std::optional(QByteArray("c")));
    QCOMPARE(b.path, u.path);
  }

  void mediaTypes_data()
  {
    QTest::addColumn<std::optional<QString>>("mime");
    QTest::addColumn<QByteArray>("type");
    QTest::newRow("plain") << std::optional(u"image/png"_s) << QByteArray("image/png");
    // Only the first two segments count, so "a/b/c" is cut to "a/b".
    QTest::newRow("more slashes") << std::optional(u"a/b/c"_s) << QByteArray("a/b");
    // A type without a slash gives the same empty result as no type at all.
    QTest::newRow("no slash") << std::optional(u"png"_s) << QByteArray();
    QTest::newRow("none") << std::optional<QString>() << QByteArray();
  }

  void mediaTypes()
  {
    QFETCH(std::optional<QString>, mime);
    QFETCH(QByteArray, type);
    QCOMPARE(mediaType(mime), type);
  }

  void localFilesOfAnythingButAnArrayAreNone()
  {
    // Valid JSON that is not an array and text that does not parse both give an empty list rather
    // than an exception.
    QVERIFY(localFileObjects(u"{}"_s).isEmpty());
    QVERIFY(localFileObjects(u"not json"_s).isEmpty());
    // Positive case: two uploads holding just a name survive the trip through text; only their
    // count is checked.
    QCOMPARE(
        localFileObjects(localFilesText({Upload{.name = u"a"_s}, Upload{.name = u"b"_s}})).size(),
        2);
  }
};

// Runs on QCoreApplication, so no display is needed. The moc include below it is required because
// a Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestUpload)
#include "tst_upload.moc"
