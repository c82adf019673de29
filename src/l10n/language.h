#pragma once

// The window's interface language, from the `language` preference.
//
//   Language& language = scope.read(languageProvider);
//   const S& s = language.s();         // SFa or SEn
//   bool rtl = language.rightToLeft(); // Persian is right to left
//
// `changed` fires when the preference names another language; every view re-reads its texts.

#include "base/preferences.h"
#include "base/scope.h"
#include "l10n/s.h"

#include <QObject>

#include <memory>

namespace quorel {

class Language : public QObject
{
  Q_OBJECT
public:
  explicit Language(PreferencesNotifier& preferences, QObject* parent = nullptr);

  const S& s() const { return *s_; }
  bool isFa() const { return s_->isFa(); }
  bool rightToLeft() const { return isFa(); }
  Qt::LayoutDirection layoutDirection() const
  {
    return rightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  }

signals:
  void changed();

private:
  void follow(const QString& code);

  std::unique_ptr<S> s_;
};

extern const Provider<Language> languageProvider;

} // namespace quorel
