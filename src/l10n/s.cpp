#include "l10n/s.h"

namespace quorel {

QString S::count(qint64 value) const
{
  QLocale locale(isFa() ? QLocale::Persian : QLocale::English,
                 isFa() ? QLocale::Iran : QLocale::UnitedStates);
  locale.setNumberOptions(QLocale::DefaultNumberOptions); // grouping on
  return locale.toString(value);
}

QString languageCode(const QLocale& locale)
{
  // QLocale parses retired codes ("iw", "in", "ji", ...) into their current language, so its
  // language enum is already canonical; the code is read back from it.
  return QLocale::languageToCode(locale.language());
}

bool isSupportedLanguage(const QLocale& locale)
{
  const QString code = languageCode(locale);
  return code == u"en" || code == u"fa";
}

std::unique_ptr<S> lookupS(const QLocale& locale)
{
  const QString code = languageCode(locale);
  if (code == u"en")
    return std::make_unique<SEn>();
  if (code == u"fa")
    return std::make_unique<SFa>();
  throw UnsupportedLocale(
      QStringLiteral("S.delegate failed to load unsupported locale \"%1\". This is likely an "
                     "issue with the localizations generation tool. Please file an issue.")
          .arg(locale.bcp47Name())
          .toStdString());
}

std::unique_ptr<S> sForLanguage(const QString& code)
{
  const QLocale locale(code);
  if (!code.isEmpty() && isSupportedLanguage(locale))
    return lookupS(locale);
  return std::make_unique<SEn>();
}

} // namespace quorel
