/*
 * Holds the report form and sends it through the users API. The ids come in as doubles from QML
 * and are kept as whole numbers, 0 meaning none. The subject is kept as its key alone, and label
 * and icon are looked up again on each read. The run() of the base class drives the request, and
 * busy() locks the subject meanwhile.
 */
#include "features/report/qml/report_sheet_model.h"

#include "chat/api/users_api.h"
#include "features/report/report_subjects.h"
#include "l10n/s.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

QVariantMap mapOf(const report::Subject& subject)
{
  return {{u"key"_s, subject.key},
          {u"label"_s, subject.label},
          {u"icon"_s, subject.icon},
          {u"variant"_s, subject.variant}};
}

// Drops the fraction and maps 0, negatives and NaN to 0: 12.9 gives 12, -3 gives 0.
qint64 idOf(double v)
{
  return v > 0 ? qint64(v) : 0;
}

} // namespace

ReportSheetModel::ReportSheetModel(QObject* parent)
    : ScreenModel(parent)
{}

void ReportSheetModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  // Both signals are needed: subjects() and chosen() give empty results until a language is there,
  // and each is bound to a different one.
  emit changed();
  emit formChanged();
}

void ReportSheetModel::setUserIdValue(double v)
{
  // Compares after conversion, so 7.4 over a stored 7 emits nothing.
  if (idOf(v) == userId_)
    return;
  userId_ = idOf(v);
  emit targetChanged();
}

void ReportSheetModel::setRoomIdValue(double v)
{
  if (idOf(v) == roomId_)
    return;
  roomId_ = idOf(v);
  emit targetChanged();
}

void ReportSheetModel::setSeqValue(double v)
{
  if (idOf(v) == seq_)
    return;
  seq_ = idOf(v);
  emit targetChanged();
}

QVariantList ReportSheetModel::subjects() const
{
  QVariantList out;
  if (const S* s = language())
    for (const report::Subject& subject : report::subjects(*s))
      out << mapOf(subject);
  return out;
}

QVariantMap ReportSheetModel::chosen() const
{
  const S* s = language();
  if (subject_.isEmpty() || !s)
    return {};
  return mapOf(report::subject(subject_, *s));
}

void ReportSheetModel::setDetails(const QString& text)
{
  if (text == details_)
    return;
  details_ = text;
  emit formChanged();
}

int ReportSheetModel::maxDetails() const
{
  return report::kMaxDetails;
}

void ReportSheetModel::choose(const QString& key)
{
  const S* s = language();
  // An unknown key makes the lookup return a subject with an empty key, which is how it is
  // refused.
  if (busy() || !s || report::subject(key, *s).key.isEmpty())
    return;
  subject_ = key;
  emit formChanged();
}

void ReportSheetModel::change()
{
  if (busy() || subject_.isEmpty())
    return;
  subject_.clear();
  emit formChanged();
}

void ReportSheetModel::send()
{
  Scope* scope = scope_.get();
  if (!scope || busy() || subject_.isEmpty() || userId_ <= 0)
    return;
  // Clears the failure of the last try before the new one starts.
  failed_ = false;
  emit formChanged();
  UsersApi& users = scope->read(usersApiProvider);
  const std::optional<qint64> room = roomId_ > 0 ? std::optional(roomId_) : std::nullopt;
  const std::optional<qint64> seq = seq_ > 0 ? std::optional(seq_) : std::nullopt;
  // The request captures copies, so details typed while it is under way do not change what is
  // sent. They are trimmed and cut here only; details_ keeps the full text for another try.
  run([&users, user = userId_, subject = subject_, reason = report::reason(details_), room, seq,
       owner = QPointer(this)]() { return users.report(user, subject, reason, room, seq, owner); },
      [this] { emit sent(); }, {.busy = true, .failed = [this](const std::exception&) {
                                  failed_ = true;
                                  emit formChanged();
                                }});
}

} // namespace quorel
