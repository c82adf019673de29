/*
 * Opens the report sheet for QML callers and turns its closing value into a plain yes or no. Two
 * replies are involved: the sheet's own, and the one handed to the caller, which finishes after
 * the first. The scope is held by reference and must outlive this object and its open sheets.
 */
#include "features/report/qml/report_object.h"

#include "base/qml_scope.h"
#include "chat/repository_provider.h"
#include "features/report/report_subjects.h"
#include "kit/qml/nav_object.h"
#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

#include <QQmlEngine>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

// Turns a loose QML value into an id, with 0 for none: 12 and "12" give 12, while null, undefined,
// "abc" and -3 give 0.
double idOf(const QVariant& v)
{
  if (!v.isValid() || v.isNull())
    return 0;
  bool ok = false;
  const double d = v.toDouble(&ok);
  return ok && d > 0 ? d : 0;
}

} // namespace

ReportObject::ReportObject(Scope& scope, QJSEngine* engine, QObject* parent)
    : QObject(parent)
    , scope_(scope)
    , engine_(engine)
{}

ReportObject* ReportObject::create(QQmlEngine* engine, QJSEngine*)
{
  return new ReportObject(scopeOf(engine), engine);
}

NavReply* ReportObject::showReport(QQuickItem* context, const QVariant& roomId,
                                   const QString& title, double userId, const QVariant& seq)
{
  auto* answer = new NavReply(engine_, this);
  // The reply is a child of this object and the sheet's handler still has to finish it, so the
  // script engine must not collect it.
  QJSEngine::setObjectOwnership(answer, QJSEngine::CppOwnership);
  const AccountRepository& account = scope_.read(repositoryProvider);
  if (!account.get() || userId <= 0) {
    answer->finish(false);
    return answer;
  }
  NavObject& nav = scope_.read(navObjectProvider);
  NavReply* sheet = nav.showSheet(context, QUrl(u"qrc:/Quorel/Features/Report/ReportSheet.qml"_s),
                                  {{u"maxWidth"_s, 560},
                                   {u"properties"_s, QVariantMap{{u"title"_s, title},
                                                                 {u"userId"_s, userId},
                                                                 {u"roomId"_s, idOf(roomId)},
                                                                 {u"seq"_s, idOf(seq)}}}});
  // With answer as the context object, the handler is dropped if the reply goes first. The calling
  // item may vanish while the sheet is open, hence the QPointer.
  connect(
      sheet, &NavReply::done, answer,
      [answer, caller = QPointer(context), scope = &scope_](const QVariant& result) {
        // Only a real boolean true counts; an empty result or the text "true" is taken as not
        // sent.
        const bool sent = result.typeId() == QMetaType::Bool && result.toBool();
        if (sent && caller) {
          const S& s = scope->read(languageProvider).s();
          scope->read(toastsProvider)
              .show(s.t(
                  u"Your report was sent. The admins will look at it."_s,
                  u"گزارش شما ثبت شد و مدیران آن را بررسی می‌کنند."_s));
        }
        // Runs even when the caller is gone and no toast was shown, so the reply does not stay
        // open.
        answer->finish(sent);
      });
  return answer;
}

QVariantList ReportObject::subjects() const
{
  QVariantList out;
  const S& s = scope_.read(languageProvider).s();
  for (const report::Subject& subject : report::subjects(s))
    out << QVariantMap{{u"key"_s, subject.key},
                       {u"label"_s, subject.label},
                       {u"icon"_s, subject.icon},
                       {u"variant"_s, subject.variant}};
  return out;
}

} // namespace quorel
