/*
 * Speaks text with Qt's text-to-speech in one of two languages, chosen by counting letters.
 * Speech::speak creates its engine on first use, checks that it offers the language, then stops
 * earlier speech and starts the new text. A std::exception on that path is logged and becomes
 * false. The coroutine speakNative wraps the same call, and speechUrl yields no address.
 */
#include "core/audio/speech.h"

#include "core/log.h"

#include <QTextToSpeech>

using namespace Qt::StringLiterals;

namespace quorel {

QString speechLanguageFor(const QString& text)
{
  // A tie goes to fa-IR, so "123" counts 0 to 0 and is Persian, while "Hi" counts 2 to 0 and is
  // English.
  int arabic = 0;
  int latin = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x0600 && u <= 0x06FF)
      ++arabic;
    else if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
      ++latin;
  }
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
      return locale.language() == wanted.language() && locale.territory() == wanted.territory();
    });
  }
  void setLanguage(const QString& tag) override { tts_.setLocale(QLocale(tag)); }
  void stop() override { tts_.stop(); }
  bool say(const QString& text) override
  {
    tts_.say(text);
    // Qt's say() returns nothing, so the state right after it is the result.
    return tts_.state() != QTextToSpeech::Error;
  }

private:
  QTextToSpeech tts_;
};

} // namespace

std::unique_ptr<SpeechEngine> createSpeechEngine()
{
  return std::make_unique<QtSpeechEngine>();
}

Speech::Speech(EngineFactory factory)
    : factory_(std::move(factory))
{}

Speech::~Speech() = default;

bool Speech::speak(const QString& text)
{
  try {
    if (!engine_)
      engine_ = factory_();
    if (!engine_)
      return false;
    const QString language = speechLanguageFor(text);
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

QCoro::Task<bool> Speech::speakNative(QString text)
{
  co_return speak(text);
}

QCoro::Task<std::optional<QString>> Speech::speechUrl()
{
  co_return std::nullopt;
}

} // namespace quorel
