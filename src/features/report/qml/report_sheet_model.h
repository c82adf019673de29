#pragma once

// The report sheet's state: the subject chosen (none at first), the details typed, whether a
// send is on its way (`busy`) and whether the last one failed. A send posts the report against
// the person `userId`, with `roomId` and `seq` when they are above 0; on success `sent` asks the
// view to close the sheet with true, a failure sets `failed` and keeps subject and details for
// another try.
//
//   ReportSheetModel { id: vm; userId: 12; roomId: 7; seq: 40; onSent: Nav.close(sheet, true) }
//   vm.choose("spam"); vm.details = field.text; vm.send()

#include "base/screen_model.h"

#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ReportSheetModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(double userId READ userIdValue WRITE setUserIdValue NOTIFY targetChanged)
  Q_PROPERTY(double roomId READ roomIdValue WRITE setRoomIdValue NOTIFY targetChanged)
  Q_PROPERTY(double seq READ seqValue WRITE setSeqValue NOTIFY targetChanged)
  /// [{key, label, icon, variant}] in the sheet's order, in the window's language.
  Q_PROPERTY(QVariantList subjects READ subjects NOTIFY changed)
  /// The chosen subject's key; "" while choosing.
  Q_PROPERTY(QString subject READ subject NOTIFY formChanged)
  /// The chosen subject as {key, label, icon, variant}; empty while choosing.
  Q_PROPERTY(QVariant chosen READ chosenValue NOTIFY formChanged)
  Q_PROPERTY(QString details READ details WRITE setDetails NOTIFY formChanged)
  Q_PROPERTY(bool failed READ failed NOTIFY formChanged)
  Q_PROPERTY(int maxDetails READ maxDetails CONSTANT)

public:
  explicit ReportSheetModel(QObject* parent = nullptr);

  /// The subjects are in the window's language, known from here on.
  void attach(Scope& scope) override;

  double userIdValue() const { return double(userId_); }
  void setUserIdValue(double v);
  double roomIdValue() const { return double(roomId_); }
  void setRoomIdValue(double v);
  double seqValue() const { return double(seq_); }
  void setSeqValue(double v);
  QVariantList subjects() const;
  const QString& subject() const { return subject_; }
  QVariantMap chosen() const;
  QVariant chosenValue() const { return chosen(); }
  const QString& details() const { return details_; }
  void setDetails(const QString& text);
  bool failed() const { return failed_; }
  int maxDetails() const;

  /// Chooses a subject of the list (other keys are ignored).
  Q_INVOKABLE void choose(const QString& key);
  /// Back to the list; the details stay. Nothing while a send is on its way.
  Q_INVOKABLE void change();
  /// Sends the report; nothing without a subject or while a send is on its way.
  Q_INVOKABLE void send();

signals:
  void targetChanged();
  void formChanged();
  void sent();

private:
  qint64 userId_ = 0;
  qint64 roomId_ = 0;
  qint64 seq_ = 0;
  QString subject_;
  QString details_;
  bool failed_ = false;
};

} // namespace quorel
