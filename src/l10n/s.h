#pragma once

// The interface language: Persian ("fa", the default) or English ("en").
//
// `S` answers the six keyed texts; every other text is a pair of literals chosen at its place
// of use:
//
//   const S& s = language.s();
//   label = s.t(u"Delete chat", u"حذف گفتگو");
//   title = s.port();
//
// In QML the window's `S` singleton (module Quorel.Ui) does the same: S.t("Delete", "حذف").

#include <QLocale>
#include <QString>

#include <memory>
#include <stdexcept>

namespace quorel {

class S
{
public:
  virtual ~S() = default;

  /// "en" or "fa".
  virtual QString localeName() const = 0;

  virtual QString port() const = 0;
  virtual QString join() const = 0;
  virtual QString cancel() const = 0;
  virtual QString reply() const = 0;
  virtual QString call() const = 0;
  virtual QString message() const = 0;

  bool isFa() const { return localeName() == u"fa"; }

  /// The literal pair: the Persian text in the Persian interface, else the English one.
  QString t(const QString& en, const QString& fa) const { return isFa() ? fa : en; }

  /// A count inside a sentence: the locale's decimal pattern with grouping and no fraction
  /// (Persian digits and the Persian separator in Persian, "1,234" in English).
  QString count(qint64 value) const;
};

class SEn final : public S
{
public:
  QString localeName() const override { return QStringLiteral("en"); }
  QString port() const override { return QStringLiteral("Port"); }
  QString join() const override { return QStringLiteral("Join"); }
  QString cancel() const override { return QStringLiteral("Cancel"); }
  QString reply() const override { return QStringLiteral("Reply"); }
  QString call() const override { return QStringLiteral("Call"); }
  QString message() const override { return QStringLiteral("Message"); }
};

class SFa final : public S
{
public:
  QString localeName() const override { return QStringLiteral("fa"); }
  QString port() const override { return QStringLiteral("پورت"); }
  QString join() const override { return QStringLiteral("پیوستن"); }
  QString cancel() const override { return QStringLiteral("انصراف"); }
  QString reply() const override { return QStringLiteral("پاسخ"); }
  QString call() const override { return QStringLiteral("تماس"); }
  QString message() const override { return QStringLiteral("پیام"); }
};

/// Raised by lookupS for a language other than English and Persian.
class UnsupportedLocale : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

/// The language code of `locale` after deprecated subtags are replaced ("iw" -> "he").
QString languageCode(const QLocale& locale);

/// True when the language is supported: "en" or "fa" (country and script ignored).
bool isSupportedLanguage(const QLocale& locale);

/// A new SEn for "en", a new SFa for "fa"; throws UnsupportedLocale for any other language.
std::unique_ptr<S> lookupS(const QLocale& locale);

/// The `S` of a stored language code: the toolkit resolves an unsupported code to the first
/// supported language, English.
std::unique_ptr<S> sForLanguage(const QString& code);

} // namespace quorel
