#pragma once

// ConnectFlowModel: signing in to one outside network through its bridge, step by step
// (ConnectFlowPage.qml). It reads the network's ways of signing in, starts a lone usable one at
// once, and then holds the step the bridge sent: a form, a QR code or code to show while the
// bridge waits, a web sign-in whose cookies are taken, or the confirmation.
//
//   ConnectFlowModel { id: vm; network: "telegram" }
//   Repeater { model: vm.flows; ListItem { onTapped: vm.start(modelData.id) } }
//   TextField { onTextEdited: vm.setText(field.id, text); onAccepted: vm.enter(field.id) }
//   Button { onClicked: vm.send() }
//
// The flows load when the model attaches. Every step shown raises the step generation; the
// waiting call of a "display_and_wait" step is sent at once, without showing progress, and its
// answer counts only while its step is still the one shown. Leaving before the sign-in is
// complete cancels it on the bridge; the cancel is owned by the account's repository, so it
// outlives the page, and its outcome is not read. Entered values go only into the step's call.

#include "base/screen_model.h"
#include "features/bridges/bridges.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace quorel {

class ConnectFlowModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The network id, set once when the page is made.
  Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY changed)
  /// The usable flows once loaded: id, title (the name, else the id), subtitle.
  Q_PROPERTY(QVariantList flows READ flows NOTIFY changed)
  /// The step on screen: "" (the flows), "user_input", "display_and_wait", "cookies",
  /// "complete", or "unsupported" for any other type.
  Q_PROPERTY(QString view READ view NOTIFY changed)
  /// The step's instructions; "" when empty or on "complete".
  Q_PROPERTY(QString instructions READ instructions NOTIFY changed)
  /// The form's fields in order: id, type, label, description, hint, inputKind ("phone",
  /// "email", "number", "url", "text"), password, select, options (value, label), value.
  Q_PROPERTY(QVariantList fields READ fields NOTIFY changed)
  /// The display of a waiting step: "qr", "code" or "emoji" with data, else "" (waiting only).
  Q_PROPERTY(QString displayType READ displayType NOTIFY changed)
  Q_PROPERTY(QString displayData READ displayData NOTIFY changed)
  /// The cookie step's member "cookies" and its fields, for the sign-in page.
  Q_PROPERTY(QVariant cookiesPart READ cookiesPart NOTIFY changed)
  Q_PROPERTY(QVariantList cookieFields READ cookieFields NOTIFY changed)
  /// The step generation: raised by one each time a step is shown.
  Q_PROPERTY(int generation READ generation NOTIFY changed)

public:
  explicit ConnectFlowModel(QObject* parent = nullptr);
  /// Cancels an unfinished sign-in.
  ~ConnectFlowModel() override;

  void attach(Scope& scope) override;

  QString network() const { return network_; }
  void setNetwork(const QString& network);
  QVariantList flows() const;
  bool flowsLoaded() const { return flows_.has_value(); }
  QString view() const;
  QString instructions() const;
  QVariantList fields() const;
  QString displayType() const;
  QString displayData() const;
  QVariant cookiesPart() const;
  QVariantList cookieFields() const;
  int generation() const { return generation_; }
  const std::optional<LoginStep>& step() const { return step_; }

  /// Reads the flows again (the first load, and "Try again": the step is cleared, an unfinished
  /// sign-in is not cancelled).
  Q_INVOKABLE void loadFlows();
  Q_INVOKABLE void retry();
  /// Starts the flow with `flowId`.
  Q_INVOKABLE void start(const QString& flowId);
  /// The text of a text field, as typed.
  Q_INVOKABLE void setText(const QString& fieldId, const QString& text);
  /// The choice of a select field.
  Q_INVOKABLE void setChoice(const QString& fieldId, const QString& value);
  /// The body the form sends now: the text fields in order (trimmed, a password as typed),
  /// then the choices.
  OrderedJson formBody() const;
  /// Sends the form.
  Q_INVOKABLE void send();
  /// Enter in a text field: sends the form only from the last field.
  Q_INVOKABLE void enter(const QString& fieldId);
  /// Submits the values the cookie sign-in page returned; an empty map changes nothing.
  Q_INVOKABLE void submitCookies(const QVariantMap& values);
  /// Copies a shown code or emoji to the clipboard and says so.
  Q_INVOKABLE void copyDisplay();

protected:
  QString errorFor(const ApiError& error, const S& s) const override;
  QString otherErrorText(const S& s) const override;

private:
  struct Field
  {
    QString id;
    QString type;
    OrderedJson raw;
    bool select = false;
    QString value;
  };

  void submit(OrderedJson data);
  void show(LoginStep step);

  QString network_;
  bool attached_ = false;
  std::optional<QList<LoginFlow>> flows_;
  std::optional<LoginStep> step_;
  QList<Field> fields_;
  int generation_ = 0;
};

} // namespace quorel
