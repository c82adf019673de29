#pragma once

// The "Choose your ID" dialog's state: the typed text, whether the ID is available (unknown,
// true or false), the error under the field and whether the channel is being made (`busy`).
//
//   NewMainChannelModel { id: vm; onCreated: info => Nav.close(dialog, info) }
//   TextField { onTextEdited: vm.text = text }
//   DialogButton { enabled: vm.canCreate; onClicked: vm.create() }
//
// Every edit clears availability and error. A name (the text trimmed, its first "@" removed)
// that breaks the ID rule gets the rule's error and no request; one that follows it is checked
// with the server 350 ms after the last edit by the onboarding's UsernameFieldModel, whose
// answer for a name no longer in the field is dropped; a failed check changes nothing.
// create() posts the name as typed; on success the signed-in profile's username becomes it in
// lower case and `created` carries {roomId}; a 409 marks the ID taken; another failure toasts.

#include "base/screen_model.h"

#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class UsernameFieldModel;

class NewMainChannelModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
  /// The server said the ID is free (the check mark; Continue is possible).
  Q_PROPERTY(bool available READ available NOTIFY changed)
  /// The server said it is not.
  Q_PROPERTY(bool taken READ taken NOTIFY changed)
  /// The error under the field; "" for none.
  Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
  Q_PROPERTY(bool canCreate READ canCreate NOTIFY changed)

public:
  explicit NewMainChannelModel(QObject* parent = nullptr);
  ~NewMainChannelModel() override;

  void attach(Scope& scope) override;

  const QString& text() const { return text_; }
  void setText(const QString& text);
  bool available() const { return availability_ == Availability::yes; }
  bool taken() const { return availability_ == Availability::no; }
  QString errorText() const;
  bool canCreate() const { return available() && !busy(); }

  /// Makes the channel under the name in the field (only while canCreate).
  Q_INVOKABLE void create();

signals:
  /// The channel was made: {roomId}.
  void created(const QVariantMap& info);

private:
  enum class Availability
  {
    unknown,
    yes,
    no
  };
  enum class Error
  {
    none,
    rule,
    taken
  };
  void onReported(const QString& name, bool ok);

  QString text_;
  Availability availability_ = Availability::unknown;
  Error error_ = Error::none;
  QPointer<UsernameFieldModel> field_;
};

} // namespace quorel
