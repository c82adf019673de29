#pragma once

// The phone number field's state for PhoneField (module Quorel.Pickers): the countries
// offered, the chosen one, and the number reported (rules in pickers/phone_input.h).
//
//   PhoneFieldModel {
//       id: phone
//       countries: [{ code: "IR", dial: "98", name: "Iran", digits: 10 }]
//       onReported: value => form.phone = value      // "" while the number is incomplete
//   }
//   TextInput { onTextEdited: text = phone.edit(text) }
//
// A country is {code, dial, name, digits (10 when absent), flag (made from the code when
// absent)}. The first country is chosen until another is; a new list keeps the chosen country
// when it still offers it.

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PhoneFieldModel : public QObject
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QVariantList countries READ countries WRITE setCountries NOTIFY countriesChanged)
  Q_PROPERTY(int countryIndex READ countryIndex NOTIFY countryChanged)
  /// The chosen country, filled in ({code, dial, name, digits, flag}).
  Q_PROPERTY(QVariantMap country READ country NOTIFY countryChanged)
  Q_PROPERTY(QString flag READ flag NOTIFY countryChanged)
  Q_PROPERTY(QString dial READ dial NOTIFY countryChanged)
  Q_PROPERTY(QString text READ text NOTIFY textChanged)
  /// The last reported value.
  Q_PROPERTY(QString value READ value NOTIFY reported)

public:
  explicit PhoneFieldModel(QObject* parent = nullptr);

  QVariantList countries() const { return countries_; }
  void setCountries(const QVariantList& countries);
  int countryIndex() const { return index_; }
  QVariantMap country() const;
  QString flag() const { return country().value(QStringLiteral("flag")).toString(); }
  QString dial() const { return country().value(QStringLiteral("dial")).toString(); }
  QString text() const { return text_; }
  QString value() const { return value_; }

  /// Takes the field's new text: filters it (digits and spaces, Latin digits, the chosen
  /// country's length + 3), keeps it, reports, and gives back the text to show.
  Q_INVOKABLE QString edit(const QString& text);
  /// Chooses the country at `index` and reports again.
  Q_INVOKABLE void chooseCountry(int index);

signals:
  void countriesChanged();
  void countryChanged();
  void textChanged();
  /// After every edit and every change of country: the international number, or "".
  void reported(const QString& value);

private:
  int digits() const;
  void report();

  QVariantList countries_;
  int index_ = 0;
  QString text_;
  QString value_;
};

} // namespace quorel
