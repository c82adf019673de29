/*
 * Backs the phone tab: it composes a number, rebuilds the history rows from the phone's log and
 * starts calls. Each phone change passes through phoneChanged(), which refreshes the rows before
 * it signals the views. Edits to the number go through setNumber(), so an unchanged number signals
 * nothing. History actions arrive as row keys and are resolved by rowOf() against the current
 * rows.
 */
#include "features/phone/qml/voip_tab_model.h"

#include "base/clock.h"
#include "l10n/app_calendar.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

PhoneHistoryRows::PhoneHistoryRows(QObject* parent)
    : KeyedListModel(parent)
    , rows_(this, &phone::HistoryRow::key,
            {{KeyRole, "key", [](const phone::HistoryRow& r) { return r.key; }},
             {TitleRole, "title", [](const phone::HistoryRow& r) { return r.title; }},
             {NumberRole, "number", [](const phone::HistoryRow& r) { return r.number; }},
             {MissedRole, "missed", [](const phone::HistoryRow& r) { return r.missed; }},
             {IncomingRole, "incoming", [](const phone::HistoryRow& r) { return r.incoming; }},
             {SubtitleRole, "subtitle", [](const phone::HistoryRow& r) { return r.subtitle; }}})
{}

VoipTabModel::VoipTabModel(QObject* parent)
    : PhoneViewModel(parent)
{}

VoipTabModel::~VoipTabModel() = default;

void VoipTabModel::setSection(int section)
{
  if (section < keypad || section > book || section == section_)
    return;
  section_ = section;
  emit sectionChanged();
}

QString VoipTabModel::statusLine() const
{
  const S* s = language();
  return s ? phone::registrationLine(state(), *s) : QString();
}

QString VoipTabModel::statusTone() const
{
  return phone::registrationTone(state().status);
}

QVariantList VoipTabModel::keys() const
{
  QVariantList out;
  for (const phone::DialKey& key : phone::dialKeys())
    out << QVariantMap{{u"key"_s, key.key}, {u"letters"_s, key.letters}};
  return out;
}

void VoipTabModel::phoneChanged()
{
  Scope* scope = scope_.get();
  if (!scope)
    return;
  // The rows are replaced before the signals because historyEmpty is read from them on
  // stateChanged().
  history_.setRows(phone::historyRows(state().log, scope->read(calendarProvider).value(),
                                      scope->read(clockProvider).now().toLocalTime()));
  emit stateChanged();
  // The number itself has not changed, but canDial notifies through this signal and also depends
  // on the registration and the call.
  emit numberChanged();
}

void VoipTabModel::setNumber(const QString& number)
{
  if (number == number_)
    return;
  number_ = number;
  emit numberChanged();
}

void VoipTabModel::press(const QString& key)
{
  setNumber(number_ + key);
}

void VoipTabModel::longPress(const QString& key)
{
  if (key == u"0")
    press(u"+"_s);
}

void VoipTabModel::backspace(bool all)
{
  // chopped() must not be asked for more characters than there are, hence 0 for an empty number;
  // "123" becomes "12".
  setNumber(all ? QString() : number_.chopped(number_.isEmpty() ? 0 : 1));
}

void VoipTabModel::dial()
{
  // phone() needs no null check: without a phone the state is idle with status off, which
  // canDial() refuses.
  if (canDial())
    phone()->dial(number_);
}

void VoipTabModel::call(const QString& rowKey)
{
  const phone::HistoryRow* row = rowOf(rowKey);
  if (row && canCall() && !row->number.isEmpty())
    phone()->dial(row->number);
}

void VoipTabModel::pick(const QString& rowKey)
{
  if (const phone::HistoryRow* row = rowOf(rowKey)) {
    setNumber(row->number);
    setSection(keypad);
  }
}

// The pointer refers into the model's row list, so use it before the next setRows() and do not
// store it.
const phone::HistoryRow* VoipTabModel::rowOf(const QString& key) const
{
  for (const phone::HistoryRow& row : history_.rows())
    if (row.key == key)
      return &row;
  return nullptr;
}

} // namespace quorel
