/*
 * Speaks text through an engine that is confined to one worker thread. A request becomes a queued
 * job there, which picks the language by counting letters, checks for a voice and starts the
 * speech. The outcome returns as a queued call on the Speech object's own thread, where it
 * completes the shared result that the coroutine waits on. The engine's falling silent takes the
 * same way back and becomes a signal.
 */
#include "audio/speech.h"

#include "base/log.h"
#include "base/shared_result.h"

#include <QTextToSpeech>
#include <QThread>

using namespace Qt::StringLiterals;

namespace quorel {

QString speechLanguageFor(const QString& text)
{
  int arabic = 0;
  int latin = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x0600 && u <= 0x06FF)
      ++arabic;
    else if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
      ++latin;
  }
  // Digits, spaces and punctuation count for neither side, so "12:30" compares 0 with 0 and goes
  // to Persian.
  return latin > arabic ? u"en-US"_s : u"fa-IR"_s;
}

namespace {

class QtSpeechEngine final : public SpeechEngine
{
public:
  bool hasLanguage(const QString& tag) override
  {
    const QLocale wanted(tag);
    const QList<QLocale> locales = tts_.availableLocales();
    return std::any_of(locales.begin(), locales.end(), [&](const QLocale& locale) {
      // Both parts must match: an en-GB voice does not answer for en-US.
      return locale.language() == wanted.language() && locale.territory() == wanted.territory();
    });
  }
  void setLanguage(const QString& tag) override { tts_.setLocale(QLocale(tag)); }
  void stop() override { tts_.stop(); }
  bool say(const QString& text) override
  {
    tts_.say(text);
    return tts_.state() != QTextToSpeech::Error;
  }
  void onSilent(std::function<void()> done) override
  {
    QObject::connect(&tts_, &QTextToSpeech::stateChanged, &tts_,
                     [this, done = std::move(done)](QTextToSpeech::State state) {
                       const bool wasSpeaking = speaking_;
                       speaking_ = state == QTextToSpeech::Speaking;
                       // Only leaving Speaking counts, so a change from Ready to another state
                       // does not call `done`.
                       if (wasSpeaking && !speaking_ && state != QTextToSpeech::Paused)
                         done();
                     });
  }

private:
  QTextToSpeech tts_;
  bool speaking_ = false;
};

} // namespace

std::unique_ptr<SpeechEngine> createSpeechEngine()
{
  return std::make_unique<QtSpeechEngine>();
}

// ---- the speech thread ----

/// The thread that makes, keeps and drives the engine. Jobs run in the order posted; the
/// engine is destroyed on the thread when its event loop ends.
class Speech::Worker final : public QThread
{
public:
  Worker(EngineFactory factory, Speech& owner)
      : factory_(std::move(factory))
      , owner_(owner)
      , jobs_(new QObject)
  {
    setObjectName(u"speech"_s);
    // The QThread object itself stays with the thread that created it; queued calls run on the new
    // thread only through an object moved there.
    jobs_->moveToThread(this);
  }

  ~Worker() override
  {
    quit();
    // Must finish before the members go, since run() and the jobs use them.
    wait();
    delete jobs_; // still here when the thread never ran
  }

  void speak(const QString& text, std::shared_ptr<SharedResult<bool>> result)
  {
    // Starts with the first text. A job queued before the event loop runs waits for exec().
    if (!isRunning())
      start();
    QMetaObject::invokeMethod(
        jobs_,
        [this, text, result] {
          const bool ok = speakHere(text);
          // Queued on the owner, so the result is set on its thread, and the call is dropped if
          // the owner is destroyed first.
          QMetaObject::invokeMethod(
              &owner_, [result, ok] { result->setValue(ok); }, Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
  }

protected:
  void run() override
  {
    exec();
    engine_.reset();
    delete jobs_;
    // Keeps the destructor from deleting it a second time.
    jobs_ = nullptr;
  }

private:
  bool speakHere(const QString& text)
  {
    try {
      // If the factory gives null or throws, this stays empty and the next text tries again.
      if (!engine_) {
        engine_ = factory_();
        if (!engine_)
          return false;
        engine_->onSilent([owner = &owner_] {
          QMetaObject::invokeMethod(
              owner, [owner] { emit owner->silent(); }, Qt::QueuedConnection);
        });
      }
      const QString language = speechLanguageFor(text);
      // Checked before stop(), so a text without a voice leaves speech in progress alone.
      if (!engine_->hasLanguage(language))
        return false;
      engine_->setLanguage(language);
      engine_->stop();
      return engine_->say(text);
    } catch (const std::exception& error) {
      logFailure(u"speech: ", QString::fromUtf8(error.what()));
      return false;
    }
  }

  EngineFactory factory_;
  Speech& owner_;
  QObject* jobs_; // lives on the thread: queued calls to it are the jobs
  std::unique_ptr<SpeechEngine> engine_;
};

Speech::Speech(EngineFactory factory, QObject* parent)
    : QObject(parent)
    , worker_(std::make_unique<Worker>(std::move(factory), *this))
{}

Speech::~Speech()
{
  // The thread goes first: nothing it does may reach this object once it is being destroyed.
  worker_.reset();
}

QCoro::Task<bool> Speech::speakNative(QString text)
{
  auto result = std::make_shared<SharedResult<bool>>();
  worker_->speak(text, result);
  SharedResult<bool>::Awaiter waiting{result};
  co_return co_await waiting;
}

QCoro::Task<std::optional<QString>> Speech::speechUrl()
{
  co_return std::nullopt;
}

const Provider<Speech> speechProvider{[](Scope&) { return std::make_unique<Speech>(); }, "speech"};

} // namespace quorel
