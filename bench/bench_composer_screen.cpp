// The composer against its bare parts, each figure a ratio of two things measured in the same
// run so it survives a noisy machine (medians):
//
//   composer.key_ratio      a keystroke at the end of a 20,000-character group draft in the
//                           composer (its field, the state's draft timer, mention check, send
//                           button and the page's bot aids), over the same keystroke in a bare
//                           TextArea holding the same text (goal: at most 2)
//   composer.mention_ratio  "@a" typed in a group of 500 members until the candidates are
//                           there, over a bare GET of the member list and its JSON parse from
//                           the same loopback server (goal: at most 1.5)
//   voice.encode_ratio      encoding five minutes of recorded samples into a voice note, over
//                           the same ffmpeg command line run directly (goal: at most 1.3)

#include "base/preferences.h"
#include "base/qml_scope.h"
#include "bench_common.h"
#include "features/composer/composer_state.h"
#include "features/composer/voice_recorder.h"
#include "net/api_client.h"
#include "net/http_client.h"
#include "shell/qml/app_main.h"
#include "support/signed_in_window.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

using namespace quorel;
using namespace Qt::StringLiterals;

namespace {

constexpr qint64 kGroup = 7;
constexpr int kKeyRounds = 61;
constexpr int kMentionRounds = 21;
constexpr int kEncodeRounds = 3;

const char* const kScreen =
    "import QtQuick\n"
    "import QtQuick.Controls\n"
    "import Quorel.Ui\n"
    "import Quorel.Features.Composer\n"
    "Item {\n"
    "  property string draft\n"
    "  property alias composerField: composer.field\n"
    "  property alias bareField: bare\n"
    "  width: 600; height: 600\n"
    "  ComposerAidsModel { id: botAids; roomId: 7; text: composer.text }\n"
    "  Composer { id: composer; width: 600; roomId: 7; roomType: \"group\"\n"
    "             draft: parent.draft; aids: botAids }\n"
    "  TextArea { id: bare; y: 300; width: 520; wrapMode: TextEdit.Wrap\n"
    "             font: Theme.ts(16); text: parent.draft }\n"
    "}\n";

double ms(const QElapsedTimer& t)
{
  return double(t.nsecsElapsed()) / 1e6;
}

/// One keystroke of "a" at the end of `field`'s text, through the window as typing arrives.
double keystroke(QQuickWindow& window, QQuickItem* field)
{
  field->forceActiveFocus();
  field->setProperty("cursorPosition", field->property("length"));
  QCoreApplication::processEvents();
  QElapsedTimer t;
  t.start();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, u"a"_s);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, u"a"_s);
  QCoreApplication::sendEvent(&window, &press);
  QCoreApplication::sendEvent(&window, &release);
  QCoreApplication::processEvents();
  return ms(t);
}

/// A draft of ordinary words, `length` characters long.
QString draftOf(int length)
{
  QString text;
  const QString words = bench::words(4000, 11);
  while (text.size() < length)
    text += words;
  return text.left(length);
}

/// Five minutes of a tone at 44.1 kHz, mono, 16-bit, as the recorder writes them.
QByteArray fiveMinutes()
{
  const qint64 samples = qint64(VoiceRecorder::kSampleRate) * 300;
  QByteArray pcm(samples * 2, Qt::Uninitialized);
  auto* out = reinterpret_cast<qint16*>(pcm.data());
  for (qint64 i = 0; i < samples; ++i)
    out[i] = qint16(8000 * std::sin(2 * M_PI * 440 * double(i) / VoiceRecorder::kSampleRate));
  return pcm;
}

} // namespace

int main(int argc, char** argv)
{
  QTemporaryDir home;
  for (const char* folder : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"})
    qputenv(folder, QFile::encodeName(home.path()));
  initApplication();
  QGuiApplication app(argc, argv);

  std::optional<test::SignedInWindow> w(std::in_place);
  w->scope.read(preferencesProvider).patch([](Preferences p) {
    p.theme = ThemeChoice::light;
    p.language = u"en"_s;
    return p;
  });
  w->world.addRoom({{"id", kGroup}, {"type", "group"}, {"name", "Team"}});
  QJsonArray members;
  for (int i = 0; i < 500; ++i)
    members.append(QJsonObject{{"user_id", 1000 + i},
                               {"display_name", u"Member %1"_s.arg(i)},
                               {"username", u"%1member%2"_s.arg(i % 2 ? u"a"_s : u"b"_s).arg(i)},
                               {"role", "member"}});
  w->world.setMembers(kGroup, members);
  (void)w->repo();

  // composer.key_ratio
  {
    auto engine = std::make_unique<QQmlEngine>();
    attachScope(engine.get(), &w->scope);
    engine->addImportPath(u"qrc:/"_s);
    QQuickWindow window;
    window.resize(600, 600);
    window.show();
    bench::spinUntil([&] { return window.isExposed(); });
    QQmlComponent component(engine.get());
    component.setData(kScreen, QUrl());
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem*>(
        component.createWithInitialProperties({{u"draft"_s, draftOf(20'000)}})));
    if (!root) {
      std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
      return 1;
    }
    root->setParentItem(window.contentItem());
    auto* composerField = root->property("composerField").value<QQuickItem*>();
    auto* bareField = root->property("bareField").value<QQuickItem*>();
    bench::spinUntil([&] { return composerField->property("length").toInt() == 20'000; });
    (void)window.grabWindow();
    // Warm-up, then each round one keystroke into either, side by side.
    for (int i = 0; i < 5; ++i) {
      keystroke(window, composerField);
      keystroke(window, bareField);
    }
    std::vector<double> ratios;
    for (int round = 0; round < kKeyRounds; ++round) {
      const double composer = keystroke(window, composerField);
      const double bare = keystroke(window, bareField);
      ratios.push_back(composer / bare);
    }
    if (composerField->property("length").toInt() != 20'000 + 5 + kKeyRounds)
      return 1;
    std::printf("BENCH composer.key_ratio %.2f\n", bench::median(ratios));
    root.reset();
  }

  // composer.mention_ratio
  {
    HttpClient& http = w->scope.read(apiClientProvider);
    std::vector<double> ratios;
    for (int round = 0; round < kMentionRounds; ++round) {
      QElapsedTimer t;
      t.start();
      bool bareDone = false;
      qsizetype listed = 0;
      auto bare = [&]() -> QCoro::Task<> {
        QUrlQuery query;
        query.addQueryItem(u"limit"_s, u"500"_s);
        // The client's GET answers the parsed document. The options as a named value: GCC 12
        // destroys a braced temporary inside co_await twice.
        RequestOptions options{.query = std::move(query)};
        const QJsonValue reply = co_await http.get(u"/rooms/7/members"_s, std::move(options));
        listed = reply.isArray() ? reply.toArray().size()
                                 : reply.toObject().value("members"_L1).toArray().size();
        bareDone = true;
      };
      auto running = bare();
      bench::spinUntil([&] { return bareDone; });
      const double plain = ms(t);

      ComposerState composer;
      composer.setRoomType(u"group"_s);
      composer.setRoomIdValue(double(kGroup));
      composer.attach(w->scope);
      t.restart();
      composer.edited(u"@a"_s, 2, 2, true);
      bench::spinUntil([&] { return !composer.mentions().isEmpty(); });
      const double mention = ms(t);
      composer.end();
      if (listed != 500 || composer.mentions().size() != 6)
        return 1;
      ratios.push_back(mention / plain);
    }
    std::printf("BENCH composer.mention_ratio %.2f\n", bench::median(ratios));
  }

  // voice.encode_ratio
  {
    QTemporaryDir dir;
    const QString pcm = dir.filePath(u"take.pcm"_s);
    QFile file(pcm);
    if (!file.open(QIODevice::WriteOnly) || file.write(fiveMinutes()) < 0)
      return 1;
    file.close();
    std::vector<double> ratios;
    for (int round = 0; round < kEncodeRounds; ++round) {
      const QString direct = dir.filePath(u"direct-%1.m4a"_s.arg(round));
      QElapsedTimer t;
      t.start();
      QProcess ffmpeg;
      ffmpeg.setStandardInputFile(QProcess::nullDevice());
      ffmpeg.start(u"ffmpeg"_s, voiceEncodeArguments(pcm, direct));
      if (!ffmpeg.waitForFinished(120'000) || ffmpeg.exitCode() != 0)
        return 1;
      const double plain = ms(t);

      const QString note = dir.filePath(u"note-%1.m4a"_s.arg(round));
      bool done = false;
      bool ok = false;
      t.restart();
      auto encode = [&]() -> QCoro::Task<> {
        ok = co_await encodeVoiceNote(u"ffmpeg"_s, pcm, note);
        done = true;
      };
      auto running = encode();
      bench::spinUntil([&] { return done; });
      const double encoded = ms(t);
      if (!ok || !QFile::exists(note))
        return 1;
      ratios.push_back(encoded / plain);
    }
    std::printf("BENCH voice.encode_ratio %.2f\n", bench::median(ratios));
  }
  w.reset();
  return 0;
}
