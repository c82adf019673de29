#pragma once

// The "Privacy" section of the security page: a row per rule with what it is set to, and
// "Blocked users". A tap pushes the row's page; when that page closes the record is read
// again, so the values follow what was chosen there.
//
//   PrivacyRowsModel { id: vm }
//   Repeater { model: vm.rows; delegate: ListItem { onTapped: Nav.push(this, file, ...)
//                                                      .then(() => vm.pageClosed()) } }
//
// The values come from privacyProvider, watched while the section lives: empty while the
// record loads and after a failed read.

#include "base/keyed_list_model.h"
#include "base/screen_model.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class PrivacyNotifier;

/// One row: `key` (the record's member, or "blocked"), `title`, `icon`, `value`, and the page
/// it opens (`file`, `properties`).
struct PrivacyRow
{
  QString key;
  QString title;
  QString icon;
  QString value;
  QString file;
  QVariantMap properties;

  bool operator==(const PrivacyRow&) const = default;
};

class PrivacyRowsList : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by PrivacyRowsModel")

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    TitleRole,
    IconRole,
    ValueRole,
    FileRole,
    PropertiesRole
  };

  explicit PrivacyRowsList(QObject* parent = nullptr);
  ~PrivacyRowsList() override;

  const QList<PrivacyRow>& rows() const { return rows_.rows(); }
  void setRows(const QList<PrivacyRow>& rows) { rows_.setRows(rows); }

private:
  KeyedRows<PrivacyRow, QString> rows_;
};

class PrivacyRowsModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::PrivacyRowsList* rows READ rows CONSTANT)

public:
  explicit PrivacyRowsModel(QObject* parent = nullptr);
  ~PrivacyRowsModel() override;

  void attach(Scope& scope) override;
  PrivacyRowsList* rows() { return &rows_; }

  /// A page a row opened has closed: the record is read again.
  Q_INVOKABLE void pageClosed();

private:
  void watchPrivacy();
  void rebuild();

  PrivacyRowsList rows_;
  QPointer<PrivacyNotifier> privacy_;
  std::shared_ptr<void> watch_;
};

} // namespace quorel
