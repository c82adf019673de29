// Versions, release notes, the marker, the install step at start and the install scripts.

#include "archive_fixture.h"
#include "features/update/installers.h"
#include "features/update/release_notes.h"
#include "features/update/update_files.h"
#include "features/update/versions.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using namespace Qt::StringLiterals;
using namespace quorel;
using namespace quorel::test;

namespace {

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return false;
  f.write(bytes);
  f.close();
  if (executable)
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
  return true;
}

QByteArray readFile(const QString& path)
{
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString sha(const QByteArray& bytes)
{
  return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The pid of a process that has already ended.
qint64 endedPid()
{
  QProcess p;
  p.start(u"/bin/true"_s, {});
  p.waitForFinished();
  return p.processId() > 0 ? p.processId() : 999999;
}

class RecordingInstaller final : public Installer
{
public:
  bool canSelfInstall() const override { return true; }
  bool install(const UpdateMarker& marker, const UpdateFolder&, qint64) override
  {
    installed.append(marker);
    return true;
  }
  QList<UpdateMarker> installed;
};

bool waitFor(const std::function<bool()>& done, int ms = 10000)
{
  return QTest::qWaitFor(done, ms);
}

} // namespace

class TestUpdateCore : public QObject
{
  Q_OBJECT

private slots:
  void compareVersions_data()
  {
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    QTest::newRow("equal") << u"26.7.0"_s << u"26.7.0"_s << 0;
    QTest::newRow("patch newer") << u"26.7.1"_s << u"26.7.0"_s << 1;
    QTest::newRow("minor older") << u"26.6.9"_s << u"26.7.0"_s << -1;
    QTest::newRow("numeric, not text") << u"26.10.0"_s << u"26.9.0"_s << 1;
    QTest::newRow("major wins") << u"27.0.0"_s << u"26.99.99"_s << 1;
    QTest::newRow("leading zeros") << u"26.07.0"_s << u"26.7.0"_s << 0;
    QTest::newRow("b invalid") << u"1.0.0"_s << u"1.0"_s << 1;
    QTest::newRow("a invalid") << u"1.0"_s << u"1.0.0"_s << -1;
    QTest::newRow("both invalid") << u"x"_s << u""_s << 0;
    QTest::newRow("four parts") << u"1.0.0.0"_s << u"0.0.1"_s << -1;
    QTest::newRow("sign refused") << u"+1.0.0"_s << u"0.0.1"_s << -1;
    QTest::newRow("minus refused") << u"26.-1.0"_s << u"0.0.1"_s << -1;
    QTest::newRow("space refused") << u"26.7.0 "_s << u"0.0.1"_s << -1;
    QTest::newRow("path refused") << u"1.0./../x"_s << u"0.0.1"_s << -1;
    QTest::newRow("slash refused") << u"1.0.0/.."_s << u"0.0.1"_s << -1;
    QTest::newRow("persian digits refused") << u"۲۶.7.0"_s << u"0.0.1"_s << -1;
    QTest::newRow("empty part") << u"26..0"_s << u"0.0.1"_s << -1;
    QTest::newRow("too long part") << u"1234567890.0.0"_s << u"0.0.1"_s << -1;
  }

  void compareVersions()
  {
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int r = quorel::compareVersions(a, b);
    QCOMPARE((r > 0) - (r < 0), sign);
  }

  void fileNames()
  {
    QCOMPARE(updateFileName(u"26.8.0"_s), u"quorel-26.8.0-macos-universal.dmg"_s);
    QCOMPARE(linuxAssetName(u"26.8.0"_s), u"quorel-26.8.0-linux-x86_64.tar.gz"_s);
    QTemporaryDir dir;
    const UpdateFolder folder(dir.filePath(u"updates"_s));
    QVERIFY(!folder.releaseFile(u"../../etc.0.0"_s));
    QCOMPARE(*folder.releaseFile(u"26.8.0"_s),
             dir.filePath(u"updates/"_s) + platformAssetName(u"26.8.0"_s));
  }

  void parseChangelog_data()
  {
    using Notes = QList<ReleaseNotes>;
    QTest::addColumn<QString>("text");
    QTest::addColumn<Notes>("expected");
    QTest::newRow("empty") << QString() << Notes{};
    QTest::newRow("full") << u"# Changelog\nintro\n\n## [26.8.0] - 2026-08-01\n### Added\n"
                             "- **Bold** new `code` thing\n- A [link](https://x.org/a) item\n"
                             "### Fixed\n- A fix\n## [26.7.0]\n- Untitled item\n"_s
                          << Notes{
                                 {u"26.8.0"_s,
                                  QDate(2026, 8, 1),
                                  {{u"Added"_s, {u"Bold new code thing"_s, u"A link item"_s}},
                                   {u"Fixed"_s, {u"A fix"_s}}}},
                                 {u"26.7.0"_s, std::nullopt, {{QString(), {u"Untitled item"_s}}}}};
    QTest::newRow("indented bullet continues")
        << u"## [1.0.0]\n- First\n  - nested\n  more\n"_s
        << Notes{{u"1.0.0"_s, std::nullopt, {{QString(), {u"First - nested more"_s}}}}};
    QTest::newRow("continuation without item ignored")
        << u"## [1.0.0]\n### Changed\n  stray\n- Item\n"_s
        << Notes{{u"1.0.0"_s, std::nullopt, {{u"Changed"_s, {u"Item"_s}}}}};
    QTest::newRow("unbracketed heading ignored")
        << u"## 2.0.0\n- hidden\n## [1.0.0]\n- shown\n"_s
        << Notes{{u"1.0.0"_s, std::nullopt, {{QString(), {u"shown"_s}}}}};
    QTest::newRow("invalid date") << u"## [1.0.0] - 2026-13-01\n- a\n"_s
                                  << Notes{{u"1.0.0"_s, std::nullopt, {{QString(), {u"a"_s}}}}};
    QTest::newRow("carriage returns and trailing spaces")
        << u"## [1.0.0] - 2026-01-02  \r\n### Fixed \r\n- a  \r\n"_s
        << Notes{{u"1.0.0"_s, QDate(2026, 1, 2), {{u"Fixed"_s, {u"a"_s}}}}};
    QTest::newRow("empty sections dropped, empty release kept")
        << u"## [1.0.0]\n### Added\n## [0.9.0]\n### X\n- y\n"_s
        << Notes{{u"1.0.0"_s, std::nullopt, {}}, {u"0.9.0"_s, std::nullopt, {{u"X"_s, {u"y"_s}}}}};
    QTest::newRow("release twice") << u"## [1.0.0]\n- a\n## [1.0.0]\n- b\n"_s
                                   << Notes{{u"1.0.0"_s, std::nullopt, {{QString(), {u"a"_s}}}},
                                            {u"1.0.0"_s, std::nullopt, {{QString(), {u"b"_s}}}}};
    QTest::newRow("persian digits are no version") << u"## [۱.۰.۰]\n- a\n"_s << Notes{};
  }

  void parseChangelog()
  {
    QFETCH(QString, text);
    QFETCH(QList<ReleaseNotes>, expected);
    QCOMPARE(quorel::parseChangelog(text), expected);
  }

  void notesBetween()
  {
    const QList<ReleaseNotes> all =
        quorel::parseChangelog(u"## [26.9.0]\n- c\n## [26.8.0]\n- b\n## [26.7.0]\n- a\n"_s);
    const QList<ReleaseNotes> picked = quorel::notesBetween(all, u"26.7.0"_s, u"26.8.0"_s);
    QCOMPARE(picked.size(), 1);
    QCOMPARE(picked.first().version, u"26.8.0"_s);
    QVERIFY(quorel::notesBetween(all, u"26.9.0"_s, u"27.0.0"_s).isEmpty());
  }

  void markerJson()
  {
    const UpdateMarker m{u"26.8.0"_s, u"/u/x.tar.gz"_s, u"abc"_s, 0};
    QCOMPARE(quorel::markerJson(m),
             QByteArray(R"({"version":"26.8.0","path":"/u/x.tar.gz","sha256":"abc","tries":0})"));
    QCOMPARE(*parseMarker(quorel::markerJson(m)), m);
    const UpdateMarker partial = *parseMarker(R"({"tries":1.7})");
    QCOMPARE(partial.version, u"null"_s);
    QCOMPARE(partial.path, u"null"_s);
    QCOMPARE(partial.tries, 1);
    // Counts an int cannot hold are held at its ends.
    QCOMPARE(parseMarker(R"({"tries":1888888888888888888888888888})")->tries,
             std::numeric_limits<int>::max());
    QCOMPARE(parseMarker(R"({"tries":-1e300})")->tries, std::numeric_limits<int>::min());
    QVERIFY(!parseMarker("[1]"));
  }

  // ---- the install step at start ----

  void applyPendingUpdate_data()
  {
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("tries");
    QTest::addColumn<bool>("rightDigest");
    QTest::addColumn<bool>("fileThere");
    QTest::addColumn<bool>("installs");
    QTest::newRow("newer, verified") << u"26.8.0"_s << 0 << true << true << true;
    QTest::newRow("second try") << u"26.8.0"_s << 1 << true << true << true;
    QTest::newRow("tries 2 deletes") << u"26.8.0"_s << 2 << true << true << false;
    QTest::newRow("digest mismatch deletes") << u"26.8.0"_s << 0 << false << true << false;
    QTest::newRow("same version deletes") << u"26.7.0"_s << 0 << true << true << false;
    QTest::newRow("file gone") << u"26.8.0"_s << 0 << true << false << false;
  }

  void applyPendingUpdate()
  {
    QFETCH(QString, version);
    QFETCH(int, tries);
    QFETCH(bool, rightDigest);
    QFETCH(bool, fileThere);
    QFETCH(bool, installs);

    QTemporaryDir dir;
    const UpdateFolder folder(dir.filePath(u"updates"_s));
    const QString file = *folder.releaseFile(version);
    const QByteArray bytes = "release bytes";
    if (fileThere)
      QVERIFY(writeFile(file, bytes));
    QVERIFY(folder.writeMarker({version, file, rightDigest ? sha(bytes) : sha("other"), tries}));

    RecordingInstaller installer;
    QCOMPARE(quorel::applyPendingUpdate(folder, u"26.7.0"_s, installer, 1), installs);
    QCOMPARE(installer.installed.size(), installs ? 1 : 0);
    if (installs) {
      QCOMPARE(folder.readMarker()->tries, tries + 1);
      QCOMPARE(installer.installed.first().tries, tries + 1);
      QVERIFY(QFileInfo::exists(file));
    } else {
      QVERIFY(!QFileInfo::exists(folder.markerPath()));
      QVERIFY(!QFileInfo::exists(file));
    }
  }

  void applyIgnoresPathsOutsideTheFolder()
  {
    QTemporaryDir dir;
    const UpdateFolder folder(dir.filePath(u"updates"_s));
    const QString outside = dir.filePath(u"precious.tar.gz"_s);
    QVERIFY(writeFile(outside, "keep"));
    QVERIFY(folder.writeMarker({u"26.8.0"_s, outside, sha("keep"), 0}));
    RecordingInstaller installer;
    QVERIFY(!quorel::applyPendingUpdate(folder, u"26.7.0"_s, installer, 1));
    QVERIFY(installer.installed.isEmpty());
    QVERIFY(!QFileInfo::exists(folder.markerPath()));
    QVERIFY(QFileInfo::exists(outside));
  }

  void noMarkerNothingHappens()
  {
    QTemporaryDir dir;
    RecordingInstaller installer;
    QVERIFY(
        !quorel::applyPendingUpdate(UpdateFolder(dir.filePath(u"u"_s)), u"26.7.0"_s, installer, 1));
  }

  // ---- the macOS script ----

  void macScriptText()
  {
    const QString text =
        macApplyScript(4242, u"/Users/o'neil/updates/mnt"_s,
                       u"/Users/o'neil/updates/quorel-26.8.0-macos-universal.dmg"_s,
                       u"/Applications/Quorel.app"_s);
    const QString expected = uR"(#!/bin/sh
while kill -0 4242 2>/dev/null; do sleep 0.2; done
mkdir -p '/Users/o'\''neil/updates/mnt'
hdiutil attach -nobrowse -quiet -mountpoint '/Users/o'\''neil/updates/mnt' '/Users/o'\''neil/updates/quorel-26.8.0-macos-universal.dmg' || exit 1
NEW=$(ls -d '/Users/o'\''neil/updates/mnt'/*.app | head -1)
[ -n "$NEW" ] || { hdiutil detach -quiet '/Users/o'\''neil/updates/mnt'; exit 1; }
rm -rf '/Applications/Quorel.app.old'
mv '/Applications/Quorel.app' '/Applications/Quorel.app.old' && ditto "$NEW" '/Applications/Quorel.app' && rm -rf '/Applications/Quorel.app.old' || mv '/Applications/Quorel.app.old' '/Applications/Quorel.app'
hdiutil detach -quiet '/Users/o'\''neil/updates/mnt'
xattr -dr com.apple.quarantine '/Applications/Quorel.app' 2>/dev/null
open '/Applications/Quorel.app'

)"_s;
    QCOMPARE(text, expected);
    QCOMPARE(text.count(u'\n'), 12);
  }

  // The script under stand-ins for the macOS tools: it swaps the bundle and opens it.
  void macScriptRunsUnderStandIns()
  {
    QTemporaryDir dir;
    const QString root = dir.filePath(u"it's here"_s);
    const QString bin = root + u"/bin"_s;
    const QString log = root + u"/log"_s;
    const QString tool = u"#!/bin/sh\necho \"$(basename \"$0\") $*\" >> "_s + shellQuote(log);
    // hdiutil attach ... -mountpoint MNT DMG: makes MNT/New.app from the image's text.
    QVERIFY(writeFile(bin + u"/hdiutil"_s,
                      (tool + uR"(
if [ "$1" = attach ]; then mkdir -p "$5/New.app"; cat "$6" > "$5/New.app/version"; fi
)"_s)
                          .toUtf8(),
                      true));
    QVERIFY(writeFile(bin + u"/ditto"_s, (tool + u"\ncp -R \"$1\" \"$2\"\n"_s).toUtf8(), true));
    QVERIFY(writeFile(bin + u"/xattr"_s, (tool + u"\n"_s).toUtf8(), true));
    QVERIFY(writeFile(bin + u"/open"_s, (tool + u"\n"_s).toUtf8(), true));
    const QString app = root + u"/Apps/Quorel.app"_s;
    QVERIFY(writeFile(app + u"/version"_s, "old"));
    const QString dmg = root + u"/updates/q.dmg"_s;
    QVERIFY(writeFile(dmg, "new"));
    const QString script = root + u"/updates/apply.sh"_s;
    QVERIFY(
        writeFile(script, macApplyScript(endedPid(), root + u"/updates/mnt"_s, dmg, app).toUtf8()));

    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"PATH"_s, bin + u":"_s + env.value(u"PATH"_s));
    sh.setProcessEnvironment(env);
    sh.start(u"/bin/sh"_s, {script});
    QVERIFY(sh.waitForFinished(20000));
    QCOMPARE(sh.exitCode(), 0);
    QCOMPARE(readFile(app + u"/version"_s), QByteArray("new"));
    QVERIFY(!QFileInfo::exists(app + u".old"_s));
    const QByteArray calls = readFile(log);
    QVERIFY2(calls.contains("open " + app.toUtf8()), calls.constData());
    QVERIFY(calls.contains("hdiutil detach -quiet"));
  }

  // ---- the Linux install folder ----

  void unpackRefuses_data()
  {
    QTest::addColumn<QList<ArchiveItem>>("items");
    using I = ArchiveItem;
    QTest::newRow("absolute path") << QList<I>{{I::File, u"/tmp/evil"_s, "x"}};
    QTest::newRow("dot dot") << QList<I>{{I::File, u"a/../../evil"_s, "x"}};
    QTest::newRow("link outside") << QList<I>{{I::Link, u"lib/l"_s, "../../etc"}};
    QTest::newRow("absolute link") << QList<I>{{I::Link, u"l"_s, "/etc/passwd"}};
    QTest::newRow("write through link")
        << QList<I>{{I::Link, u"l"_s, "."}, {I::File, u"l/x"_s, "x"}};
    QTest::newRow("hard link") << QList<I>{{I::File, u"a"_s, "x"}, {I::HardLink, u"b"_s, "a"}};
  }

  void unpackRefuses()
  {
    QFETCH(QList<ArchiveItem>, items);
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"a.tar.gz"_s);
    QVERIFY(writeArchive(archive, items));
    const QString stage = dir.filePath(u"stage"_s);
    QVERIFY(unpackArchive(archive, stage).has_value());
    QVERIFY(!QFileInfo::exists(u"/tmp/evil"_s) || QFileInfo(u"/tmp/evil"_s).size() != 1);
  }

  void unpackKeepsInsideLinksAndModes()
  {
    QTemporaryDir dir;
    const QString archive = dir.filePath(u"a.tar.gz"_s);
    using I = ArchiveItem;
    QVERIFY(writeArchive(archive, {{I::Dir, u"lib"_s, {}},
                                   {I::File, u"lib/libx.so.1"_s, "lib"},
                                   {I::Link, u"lib/libx.so"_s, "libx.so.1"},
                                   {I::File, u"./Quorel"_s, "#!/bin/sh\n", true}}));
    const QString stage = dir.filePath(u"stage"_s);
    QCOMPARE(unpackArchive(archive, stage), std::nullopt);
    QCOMPARE(readFile(stage + u"/lib/libx.so"_s), QByteArray("lib"));
    QVERIFY(QFileInfo(stage + u"/Quorel"_s).isExecutable());
    QVERIFY(!QFileInfo(stage + u"/lib/libx.so.1"_s).isExecutable());
  }

  // A link is judged by where it leads once the links of the archive are followed, made
  // before it or after it, not by its text. A file "secret" lies next to the staging folder.
  void unpackLinks_data()
  {
    QTest::addColumn<QList<ArchiveItem>>("items");
    QTest::addColumn<QString>("probe");      // read through the links after the unpack
    QTest::addColumn<QByteArray>("content"); // what it reads; null: the archive is refused
    using I = ArchiveItem;
    const QList<I> climb{{I::Dir, u"sub"_s, {}},
                         {I::Link, u"sub/up"_s, ".."},
                         {I::Link, u"a"_s, "sub"},
                         {I::Link, u"c"_s, "a/up/.."}};
    QTest::newRow("climb through earlier links")
        << (climb + QList<I>{{I::Link, u"leak"_s, "c/secret"}}) << u"leak"_s << QByteArray();
    QList<I> toEtc = climb;
    QString previous = u"c"_s;
    for (int i = 1; i <= 40; ++i) {
      toEtc.append({I::Link, u"e%1"_s.arg(i), (previous + u"/.."_s).toUtf8()});
      previous = u"e%1"_s.arg(i);
    }
    toEtc.append({I::Link, u"etc"_s, (previous + u"/etc"_s).toUtf8()});
    QTest::newRow("climb to /etc") << toEtc << u"etc/passwd"_s << QByteArray();
    QTest::newRow("a deep link to the top, then up") << QList<I>{{I::Dir, u"x/y"_s, {}},
                                                                 {I::Link, u"x/y/z"_s, "../.."},
                                                                 {I::Link, u"w"_s, "x/y/z/.."},
                                                                 {I::Link, u"leak"_s, "w/secret"}}
                                                     << u"leak"_s << QByteArray();
    // Each link leads inside when it is made; the later ones open the way.
    QTest::newRow("links made before the links they pass")
        << QList<I>{{I::Link, u"c"_s, "a/up/.."},
                    {I::Link, u"leak"_s, "c/secret"},
                    {I::Dir, u"sub"_s, {}},
                    {I::Link, u"sub/up"_s, ".."},
                    {I::Link, u"a"_s, "sub"}}
        << u"leak"_s << QByteArray();
    QTest::newRow("links in a loop")
        << QList<I>{{I::Link, u"l1"_s, "l2"}, {I::Link, u"l2"_s, "l1"}} << u"l1"_s << QByteArray();

    // An application bundle's framework, its links listed before what they name.
    const QString fw = u"Quorel.app/Contents/Frameworks/QtCore.framework/"_s;
    QTest::newRow("framework versions")
        << QList<I>{{I::Link, fw + u"QtCore"_s, "Versions/Current/QtCore"},
                    {I::Link, fw + u"Resources"_s, "Versions/Current/Resources"},
                    {I::Dir, fw + u"Versions/A/Resources"_s, {}},
                    {I::File, fw + u"Versions/A/QtCore"_s, "core"},
                    {I::File, fw + u"Versions/A/Resources/Info.plist"_s, "plist"},
                    {I::Link, fw + u"Versions/Current"_s, "A"}}
        << fw + u"Resources/Info.plist"_s << QByteArray("plist");
    QTest::newRow("library versions") << QList<I>{{I::Link, u"lib/libx.so"_s, "libx.so.1"},
                                                  {I::Link, u"lib/libx.so.1"_s, "libx.so.1.2.3"},
                                                  {I::File, u"lib/libx.so.1.2.3"_s, "lib"}}
                                      << u"lib/libx.so"_s << QByteArray("lib");
    QTest::newRow("a sibling folder")
        << QList<I>{{I::File, u"lib/quorel/quorel"_s, "exe"},
                    {I::Link, u"bin/quorel"_s, "../lib/quorel/quorel"}}
        << u"bin/quorel"_s << QByteArray("exe");
    QTest::newRow("up through a link and down again")
        << QList<I>{{I::File, u"lib/qt/plugins/x.so"_s, "plugin"},
                    {I::Link, u"plugins"_s, "lib/qt/plugins"},
                    {I::Link, u"x"_s, "plugins/../plugins/x.so"}}
        << u"x"_s << QByteArray("plugin");
    QTest::newRow("through a link to the top")
        << QList<I>{{I::Link, u"sub/top"_s, ".."},
                    {I::Link, u"via"_s, "sub/top/sub/top/lib/f"},
                    {I::File, u"lib/f"_s, "f"}}
        << u"via"_s << QByteArray("f");
  }

  void unpackLinks()
  {
    QFETCH(QList<ArchiveItem>, items);
    QFETCH(QString, probe);
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"secret"_s), "secret"));
    const QString archive = dir.filePath(u"a.tar.gz"_s);
    QVERIFY(writeArchive(archive, items));
    const QString stage = dir.filePath(u"stage"_s);
    const std::optional<QString> error = unpackArchive(archive, stage);
    if (content.isNull()) {
      QVERIFY(error.has_value());
      QVERIFY2(error->startsWith(u"a link leads outside the archive: "_s), qPrintable(*error));
      // Nothing of a refused archive stays behind.
      QVERIFY(!QFileInfo::exists(stage));
    } else {
      QCOMPARE(error, std::nullopt);
      QCOMPARE(readFile(stage + u"/"_s + probe), content);
    }
  }

  // A fake install folder is swapped for the release's and started again.
  void linuxInstallSwapsAndStarts()
  {
    QTemporaryDir dir;
    const QString install = dir.filePath(u"opt/quo'rel"_s);
    const QString started = dir.filePath(u"started"_s);
    QVERIFY(writeFile(install + u"/quorel.install"_s, ""));
    QVERIFY(writeFile(install + u"/Quorel"_s,
                      "#!/bin/sh\necho old > " + shellQuote(started).toUtf8() + "\n", true));
    QVERIFY(writeFile(install + u"/old-only"_s, "x"));

    const UpdateFolder folder(dir.filePath(u"updates"_s));
    const QString asset = *folder.releaseFile(u"26.8.0"_s);
    using I = ArchiveItem;
    const QByteArray exe =
        "#!/bin/sh\necho \"new $(basename \"$(pwd)\")\" > " + shellQuote(started).toUtf8() + "\n";
    QVERIFY(writeArchive(asset, {{I::File, u"quorel.install"_s, ""},
                                 {I::File, u"Quorel"_s, exe, true},
                                 {I::File, u"share/notes"_s, "n"}}));
    QVERIFY(folder.writeMarker({u"26.8.0"_s, asset, sha(readFile(asset)), 0}));

    LinuxInstaller installer(install + u"/Quorel"_s);
    QVERIFY(installer.canSelfInstall());
    // The pid of an ended process: the script swaps at once.
    QVERIFY(quorel::applyPendingUpdate(folder, u"26.7.0"_s, installer, endedPid()));
    QVERIFY(waitFor([&] { return QFileInfo::exists(started); }));
    QVERIFY(readFile(started).startsWith("new"));
    QCOMPARE(readFile(install + u"/share/notes"_s), QByteArray("n"));
    QVERIFY(!QFileInfo::exists(install + u"/old-only"_s));
    QVERIFY(!QFileInfo::exists(install + u".old"_s));
    QVERIFY(!QFileInfo::exists(install + u".new"_s));
    QCOMPARE(folder.readMarker()->tries, 1);
  }

  void linuxSwapRollsBack()
  {
    QTemporaryDir dir;
    const QString install = dir.filePath(u"q"_s);
    const QString started = dir.filePath(u"started"_s);
    QVERIFY(writeFile(install + u"/Quorel"_s,
                      "#!/bin/sh\necho old > " + shellQuote(started).toUtf8() + "\n", true));
    // The staged folder is missing: the old folder comes back and starts.
    const QString script = dir.filePath(u"s.sh"_s);
    QVERIFY(writeFile(
        script, linuxApplyScript(endedPid(), install, install + u".new"_s, install + u"/Quorel"_s)
                    .toUtf8()));
    QProcess::execute(u"/bin/sh"_s, {script});
    QCOMPARE(readFile(started), QByteArray("old\n"));
    QVERIFY(!QFileInfo::exists(install + u".old"_s));
  }

  void readOnlyInstallIsNotSelfInstallable()
  {
    QTemporaryDir dir;
    const QString install = dir.filePath(u"q"_s);
    QVERIFY(writeFile(install + u"/Quorel"_s, "x", true));
    QVERIFY(!LinuxInstaller(install + u"/Quorel"_s).canSelfInstall()); // no stamp
    QVERIFY(writeFile(install + u"/quorel.install"_s, ""));
    QVERIFY(LinuxInstaller(install + u"/Quorel"_s).canSelfInstall());
    QFile::setPermissions(install, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool root = QFileInfo(install).isWritable(); // root writes anywhere
    if (!root)
      QVERIFY(!LinuxInstaller(install + u"/Quorel"_s).canSelfInstall());
    QFile::setPermissions(install,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!MacInstaller(install + u"/Quorel"_s).canSelfInstall());
  }
};

QTEST_GUILESS_MAIN(TestUpdateCore)
#include "tst_update_core.moc"
