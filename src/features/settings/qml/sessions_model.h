#pragma once

// The signed-in devices page: this device, the others newest first, each one's details, and
// signing one or all of the others out.
//
//   SessionsModel { id: vm }
//   ListItem { visible: vm.hasCurrent; title: vm.current.title; subtitle: vm.current.subtitle }
//   Repeater { model: vm.others; ListItem { onTapped: sheet.open(vm.details(model.key)) } }
//
// The list is read when the page attaches and again after every end. When this device's record
// has no system, the tokens are renewed first (the renewal sends the device's description) and
// the list is read once more. A failed read, or a failed renewal, shows an empty page. A
// failed end changes nothing on screen; ending all others goes one by one, a failure skipped,
// then reads the list again.

#include "base/screen_model.h"
#include "features/settings/qml/page_rows_model.h"
#include "features/settings/sessions_rules.h"

#include <QJsonObject>
#include <QList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class SessionsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The first read has answered (or failed).
  Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
  Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
  /// This device's row: key, title, subtitle, icon, color, trailing ("Online").
  Q_PROPERTY(QVariant current READ currentValue NOTIFY changed)
  Q_PROPERTY(quorel::PageRowsModel* others READ others CONSTANT)
  /// Ending all the other sessions is under way.
  Q_PROPERTY(bool endingOthers READ endingOthers NOTIFY changed)

public:
  explicit SessionsModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  bool loaded() const { return records_.has_value(); }
  bool hasCurrent() const { return lists_.current.has_value(); }
  QVariantMap currentRow() const;
  QVariant currentValue() const { return currentRow(); }
  PageRowsModel* others() const { return others_; }
  bool endingOthers() const { return endingOthers_; }
  const settings::SessionLists& lists() const { return lists_; }

  /// Reads the list (and renews the tokens once when this device's record lacks its system).
  Q_INVOKABLE void load();
  /// The details sheet of a row: key, title, subtitle, icon, color, current, rows (label, icon,
  /// value); empty for a key no row has. Reads the calendar as it is now.
  QVariantMap details(const QString& key) const;
  /// details() for the view.
  Q_INVOKABLE QVariant detailsOf(const QString& key) const { return details(key); }
  /// Signs the session of a row out, then reads the list again; nothing for this device.
  Q_INVOKABLE void end(const QString& key);
  /// Signs every other session out, one after another in the order shown, then reads the list.
  Q_INVOKABLE void endOthers();

  /// The key of this device's row.
  static constexpr const char16_t* kCurrentKey = u"current";

private:
  void rebuild();
  const QJsonObject* recordOf(const QString& key) const;
  QCoro::Task<QList<QJsonObject>> read();
  QCoro::Task<> endAll(QStringList ids);

  PageRowsModel* others_;
  std::optional<QList<QJsonObject>> records_;
  settings::SessionLists lists_;
  /// The row keys of lists_.others, in order.
  QStringList otherKeys_;
  bool endingOthers_ = false;
};

} // namespace quorel
