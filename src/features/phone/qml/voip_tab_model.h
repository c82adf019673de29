#pragma once

// The phone tab's view model (module Quorel.Features.Phone): the registration's status line,
// the section shown (dial pad, call history, phone book), the number being composed, the call
// history of the window's desk phone, and dialling.
//
//   VoipTabModel { id: vm }
//   Text { text: vm.statusLine }                          // vm.statusTone: the dot's colour token
//   Repeater { model: vm.keys; delegate: Key { onTapped: vm.press(modelData.key) } }
//   CallButton { enabled: vm.canDial; onClicked: vm.dial() }
//   ListView { model: vm.history; delegate: Row { onTapped: vm.pick(key) } }
//
// History rows (PhoneHistoryRows), the first 100 entries of the log, newest first. Roles: key,
// title, number, missed, incoming, subtitle. A dial neither clears the number nor changes the
// section.

#include "base/keyed_list_model.h"
#include "features/phone/phone_rules.h"
#include "features/phone/qml/phone_view_model.h"

#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class PhoneHistoryRows : public quorel::KeyedListModel
{
  Q_OBJECT
  QML_ANONYMOUS

public:
  enum Role
  {
    KeyRole = Qt::UserRole + 1,
    TitleRole,
    NumberRole,
    MissedRole,
    IncomingRole,
    SubtitleRole,
  };

  explicit PhoneHistoryRows(QObject* parent = nullptr);

  void setRows(QList<phone::HistoryRow> rows) { rows_.setRows(std::move(rows)); }
  const QList<phone::HistoryRow>& rows() const { return rows_.rows(); }

private:
  KeyedRows<phone::HistoryRow, QString> rows_;
};

class VoipTabModel : public quorel::PhoneViewModel
{
  Q_OBJECT
  QML_ELEMENT
  /// 0 the dial pad, 1 the call history, 2 the phone book.
  Q_PROPERTY(int section READ section WRITE setSection NOTIFY sectionChanged)
  Q_PROPERTY(QString number READ number NOTIFY numberChanged)
  Q_PROPERTY(QString statusLine READ statusLine NOTIFY stateChanged)
  /// The status dot's colour token: "muted", "warning", "success" or "danger".
  Q_PROPERTY(QString statusTone READ statusTone NOTIFY stateChanged)
  /// The dial pad's call button dials: registered, idle, and a number typed.
  Q_PROPERTY(bool canDial READ canDial NOTIFY numberChanged)
  /// The history's call buttons dial: registered and idle.
  Q_PROPERTY(bool canCall READ canCall NOTIFY stateChanged)
  Q_PROPERTY(quorel::PhoneHistoryRows* history READ history CONSTANT)
  Q_PROPERTY(bool historyEmpty READ historyEmpty NOTIFY stateChanged)
  /// The dial pad's keys: [{key, letters}], left to right and top to bottom.
  Q_PROPERTY(QVariantList keys READ keys CONSTANT)

public:
  enum Section
  {
    keypad = 0,
    historySection = 1,
    book = 2,
  };

  explicit VoipTabModel(QObject* parent = nullptr);
  ~VoipTabModel() override;

  int section() const { return section_; }
  void setSection(int section);
  QString number() const { return number_; }
  QString statusLine() const;
  QString statusTone() const;
  bool canDial() const { return phone::canDial(state(), number_); }
  bool canCall() const { return phone::canCall(state()); }
  PhoneHistoryRows* history() { return &history_; }
  bool historyEmpty() const { return history_.rows().isEmpty(); }
  QVariantList keys() const;

  /// The key diameter for a section of `width` × `height`, and the space around a key.
  Q_INVOKABLE static double keySize(double width, double height)
  {
    return phone::dialKeySize(width, height);
  }
  Q_INVOKABLE static double keyGap(double key) { return phone::dialKeyGap(key); }

  /// A tap on a key: its character goes at the end of the number.
  Q_INVOKABLE void press(const QString& key);
  /// A long press on a key: "+" for 0, nothing for the others.
  Q_INVOKABLE void longPress(const QString& key);
  /// The backspace button: the last character, or with `all` (a long press) the whole number.
  Q_INVOKABLE void backspace(bool all = false);
  /// The call button: dials the number when a call is possible.
  Q_INVOKABLE void dial();
  /// A history row's call button: dials its number at once when a call is possible.
  Q_INVOKABLE void call(const QString& rowKey);
  /// A tap on a history row: its number goes into the dial pad, which is shown; no dial.
  Q_INVOKABLE void pick(const QString& rowKey);

signals:
  void sectionChanged();
  void numberChanged();
  void stateChanged();

protected:
  void phoneChanged() override;

private:
  void setNumber(const QString& number);
  const phone::HistoryRow* rowOf(const QString& key) const;

  int section_ = keypad;
  QString number_;
  PhoneHistoryRows history_;
};

} // namespace quorel
