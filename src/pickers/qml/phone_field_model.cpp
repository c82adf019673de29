/*
 * Keeps the countries offered, the index of the chosen one and the filtered text, and derives the
 * reported number from them. Both edit() and chooseCountry() end in report(), which passes the
 * text with the chosen country's code and length to phoneReport(). Countries are completed by
 * filledIn() on the way in, so later reads find their length and flag.
 */
#include "pickers/qml/phone_field_model.h"

#include "account/session.h"
#include "pickers/phone_input.h"

namespace quorel {

namespace {

// A digit count that is absent, not a number or below 1 becomes 10; an empty flag is made from the
// country's code.
QVariantMap filledIn(const QVariant& country)
{
  QVariantMap map = country.toMap();
  bool ok = false;
  const int digits = map.value(QStringLiteral("digits")).toInt(&ok);
  map.insert(QStringLiteral("digits"), ok && digits > 0 ? digits : 10);
  if (map.value(QStringLiteral("flag")).toString().isEmpty())
    map.insert(QStringLiteral("flag"),
               Country{map.value(QStringLiteral("code")).toString(), {}, {}, 10}.flag());
  return map;
}

} // namespace

PhoneFieldModel::PhoneFieldModel(QObject* parent)
    : QObject(parent)
{}

void PhoneFieldModel::setCountries(const QVariantList& countries)
{
  QVariantList next;
  for (const QVariant& c : countries)
    next << filledIn(c);
  // Compared after filling in, so a list that merely leaves out a default of 10 digits equals the
  // one already held and announces nothing.
  if (next == countries_)
    return;
  // The chosen country stays chosen while the new list still offers it; otherwise the first
  // one is.
  const QVariantMap chosen = country();
  int index = 0;
  for (int i = 0; i < next.size(); ++i) {
    const QVariantMap c = next.at(i).toMap();
    if (!chosen.isEmpty() &&
        c.value(QStringLiteral("code")) == chosen.value(QStringLiteral("code")) &&
        c.value(QStringLiteral("dial")) == chosen.value(QStringLiteral("dial"))) {
      index = i;
      break;
    }
  }
  // The whole map is compared: the same code and dial with 9 digits instead of 10 also counts as a
  // move, because the number may now be complete or not.
  const bool moved = next.value(index).toMap() != chosen;
  // List and index change together before any signal, so a handler does not read the new list with
  // the old index.
  countries_ = next;
  index_ = index;
  emit countriesChanged();
  emit countryChanged();
  if (moved && !text_.isEmpty())
    report();
}

QVariantMap PhoneFieldModel::country() const
{
  // With no countries, value() gives an empty map, and digits() then falls back to 10.
  return countries_.value(index_).toMap();
}

int PhoneFieldModel::digits() const
{
  return country().value(QStringLiteral("digits"), 10).toInt();
}

QString PhoneFieldModel::edit(const QString& text)
{
  const QString filtered = filterPhoneInput(text, digits());
  if (filtered != text_) {
    text_ = filtered;
    emit textChanged();
  }
  // Reports even when the filtered text is the same as before.
  report();
  return filtered;
}

void PhoneFieldModel::chooseCountry(int index)
{
  if (index < 0 || index >= countries_.size())
    return;
  if (index != index_) {
    index_ = index;
    emit countryChanged();
  }
  // The typed text stays as it is and is judged by the new country's length: ten digits reported
  // for one country give "" under a nine-digit one.
  report();
}

void PhoneFieldModel::report()
{
  // Stored before the signal, which is also the notifier of `value`.
  value_ = phoneReport(text_, country().value(QStringLiteral("dial")).toString(), digits());
  emit reported(value_);
}

} // namespace quorel
