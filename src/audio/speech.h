#pragma once

// Text-to-speech for the message action "Read aloud".
//
//   Speech& speech = scope.read(speechProvider);
//   if (!co_await speech.speakNative(text))
//     toast(s.t("This device has no voice for this language.", "..."));
//
// The language follows the text: English when its Latin letters outnumber its Arabic-script
// ones, Persian otherwise. Speech bypasses the audio player: it sounds over whatever plays.
//
// The speech engine (Qt TextToSpeech through speech-dispatcher) lists its voices when it is
// made, which takes seconds. So it is made, kept and used on a thread of its own: speakNative
// hands the text over and returns at once, and its answer comes when the engine has started
// speaking. Texts are spoken in the order they were given.

#include "base/scope.h"

#include <QCoro/QCoroTask>
#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QThread;

namespace quorel {

/// "en-US" when the text has strictly more Latin letters (A-Z, a-z) than characters of the
/// Arabic block (U+0600..U+06FF), else "fa-IR" (ties and texts with neither included).
QString speechLanguageFor(const QString& text);

/// The platform's speech synthesiser, as far as speakNative needs it. It is made, used and
/// destroyed on the speech thread.
class SpeechEngine
{
public:
  virtual ~SpeechEngine() = default;
  /// Whether a voice exists for the BCP 47 language tag ("fa-IR", "en-US").
  virtual bool hasLanguage(const QString& tag) = 0;
  virtual void setLanguage(const QString& tag) = 0;
  virtual void stop() = 0;
  /// Starts speaking; false when the engine failed to.
  virtual bool say(const QString& text) = 0;
  /// `done` is called (on the speech thread) each time the engine falls silent after speaking.
  virtual void onSilent(std::function<void()> done) { (void)done; }
};

/// Qt TextToSpeech.
std::unique_ptr<SpeechEngine> createSpeechEngine();

class Speech : public QObject
{
  Q_OBJECT
public:
  /// Called on the speech thread, on the first text.
  using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

  explicit Speech(EngineFactory factory = createSpeechEngine, QObject* parent = nullptr);
  /// Waits for the speech thread to finish what it is doing (at most the engine's making).
  ~Speech() override;

  /// Speaks `text`, stopping any speech still in progress. True when speaking started; false
  /// when there is no voice for its language or speaking failed. Never throws, and never
  /// holds the caller's thread: the engine works on its own thread. A task still waiting when
  /// this object goes never resumes.
  QCoro::Task<bool> speakNative(QString text);
  /// The address of speech made by the server; this platform has none, and nothing is fetched.
  QCoro::Task<std::optional<QString>> speechUrl();

signals:
  /// The engine fell silent after speaking (the text ended or was stopped).
  void silent();

private:
  class Worker;

  std::unique_ptr<Worker> worker_;
};

extern const Provider<Speech> speechProvider;

} // namespace quorel
