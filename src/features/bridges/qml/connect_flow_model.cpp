#include "features/bridges/qml/connect_flow_model.h"

#include "chat/repository_provider.h"
#include "features/bridges/bridges_api.h"
#include "kit/toasts.h"
#include "l10n/s.h"
#include "net/api_client.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonValue>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// The waiting call of a shown step runs in a lane of its own, without progress.
constexpr int kConnectWaitLane = 1;

/// An option of a select field (or its `value` member) as text: a number or flag as JSON
/// writes it.
QString connectOptionText(const OrderedJson& value)
{
  if (value.isString())
    return value.toString();
  if (value.isNull() || value.isObject() || value.isArray())
    return {};
  return QString::fromUtf8(value.toJson());
}

QString connectInputKind(const QString& type)
{
  if (type == u"phone_number"_s)
    return u"phone"_s;
  if (type == u"email"_s)
    return u"email"_s;
  if (type == u"2fa_code"_s)
    return u"number"_s;
  if (type == u"url"_s || type == u"domain"_s)
    return u"url"_s;
  return u"text"_s;
}

/// Sends the cancel of an unfinished sign-in; nothing waits for it and its outcome is dropped.
QCoro::Task<> sendConnectCancel(QPointer<HttpClient> http, QString network, QString loginId,
                                QPointer<ChatRepository> owner)
{
  if (!http || !owner)
    co_return;
  try {
    co_await BridgesApi(*http).bridgeLoginCancel(network, loginId, owner.data());
  } catch (const std::exception&) {
  }
}

} // namespace

ConnectFlowModel::ConnectFlowModel(QObject* parent)
    : ScreenModel(parent)
{}

ConnectFlowModel::~ConnectFlowModel()
{
  if (!step_ || step_->type == u"complete"_s || step_->loginId.isEmpty())
    return;
  HttpClient* http = scope_.read(apiClientProvider);
  AccountRepository* account = scope_.read(repositoryProvider);
  if (!http || !account || !account->get())
    return;
  sendConnectCancel(http, network_, step_->loginId, account->get());
}

void ConnectFlowModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  attached_ = true;
  loadFlows();
}

void ConnectFlowModel::setNetwork(const QString& network)
{
  if (network == network_)
    return;
  network_ = network;
  emit changed();
}

QVariantList ConnectFlowModel::flows() const
{
  QVariantList out;
  if (!flows_)
    return out;
  for (const LoginFlow& flow : *flows_) {
    out << QVariantMap{{u"id"_s, flow.id},
                       {u"title"_s, flow.name.isEmpty() ? flow.id : flow.name},
                       {u"subtitle"_s, flow.description}};
  }
  return out;
}

QString ConnectFlowModel::view() const
{
  if (!step_)
    return {};
  const QString& type = step_->type;
  if (type == u"user_input"_s || type == u"display_and_wait"_s || type == u"cookies"_s ||
      type == u"complete"_s)
    return type;
  return u"unsupported"_s;
}

QString ConnectFlowModel::instructions() const
{
  if (!step_ || step_->type == u"complete"_s)
    return {};
  return step_->instructions;
}

QVariantList ConnectFlowModel::fields() const
{
  QVariantList out;
  for (const Field& f : fields_) {
    QVariantList options;
    const OrderedJson& list = f.raw[u"options"_s];
    if (f.select && list.isArray()) {
      for (qsizetype i = 0; i < list.size(); ++i) {
        const OrderedJson& option = list.at(i);
        QString value;
        QString label;
        if (option.isObject()) {
          value = connectOptionText(option[u"value"_s]);
          label = bridgeText(option[u"label"_s]);
        } else {
          value = connectOptionText(option);
        }
        options << QVariantMap{{u"value"_s, value}, {u"label"_s, label.isEmpty() ? value : label}};
      }
    }
    QString hint = bridgeText(f.raw[u"placeholder"_s]);
    if (hint.isEmpty() && f.type == u"phone_number"_s)
      hint = u"+98…"_s;
    out << QVariantMap{{u"id"_s, f.id},
                       {u"type"_s, f.type},
                       {u"label"_s, bridgeText(f.raw[u"name"_s])},
                       {u"description"_s, bridgeText(f.raw[u"description"_s])},
                       {u"hint"_s, hint},
                       {u"inputKind"_s, connectInputKind(f.type)},
                       {u"password"_s, f.type == u"password"_s},
                       {u"select"_s, f.select},
                       {u"options"_s, options},
                       {u"value"_s, f.value}};
  }
  return out;
}

QString ConnectFlowModel::displayType() const
{
  if (!step_ || step_->type != u"display_and_wait"_s)
    return {};
  const OrderedJson part = step_->part(u"display_and_wait"_s);
  const QString type = part[u"type"_s].isString() ? part[u"type"_s].toString() : QString();
  if (displayData().isEmpty())
    return {};
  return type == u"qr"_s || type == u"code"_s || type == u"emoji"_s ? type : QString();
}

QString ConnectFlowModel::displayData() const
{
  if (!step_ || step_->type != u"display_and_wait"_s)
    return {};
  const OrderedJson part = step_->part(u"display_and_wait"_s);
  const OrderedJson& data = part[u"data"_s];
  return data.isString() ? data.toString() : QString();
}

QVariant ConnectFlowModel::cookiesPart() const
{
  if (!step_ || step_->type != u"cookies"_s)
    return {};
  return step_->part(u"cookies"_s).toJsonValue().toVariant();
}

QVariantList ConnectFlowModel::cookieFields() const
{
  QVariantList out;
  if (!step_ || step_->type != u"cookies"_s)
    return out;
  try {
    for (const OrderedJson& field : step_->list(u"cookies"_s))
      out << field.toJsonValue().toVariant();
  } catch (const ApiError&) {
    // Fields of the wrong shape: the sign-in page gets none.
  }
  return out;
}

void ConnectFlowModel::loadFlows()
{
  if (!attached_)
    return;
  HttpClient* http = scope_.read(apiClientProvider);
  if (!http)
    return;
  run([http, network = network_,
       owner = QPointer(this)]() { return BridgesApi(*http).bridgeFlows(network, owner); },
      [this](QList<LoginFlow> flows) {
        QList<LoginFlow> usable;
        for (LoginFlow& flow : flows) {
          if (flow.requiredCapabilities.isEmpty())
            usable << std::move(flow);
        }
        flows_ = usable;
        if (usable.size() == 1)
          start(usable.first().id);
      });
}

void ConnectFlowModel::retry()
{
  step_.reset();
  fields_.clear();
  supersede(kConnectWaitLane);
  loadFlows();
}

void ConnectFlowModel::start(const QString& flowId)
{
  HttpClient* http = scope_.read(apiClientProvider);
  if (!http)
    return;
  run(
      [http, network = network_, flowId, owner = QPointer(this)]() {
        return BridgesApi(*http).bridgeLoginStart(network, flowId, owner);
      },
      [this](LoginStep step) { show(std::move(step)); });
}

void ConnectFlowModel::submit(OrderedJson data)
{
  if (!step_)
    return;
  HttpClient* http = scope_.read(apiClientProvider);
  if (!http)
    return;
  run(
      [http, network = network_, step = *step_, data = std::move(data), owner = QPointer(this)]() {
        return BridgesApi(*http).bridgeLoginStep(network, step, data, owner);
      },
      [this](LoginStep step) { show(std::move(step)); });
}

void ConnectFlowModel::show(LoginStep step)
{
  const int generation = ++generation_;
  fields_.clear();
  if (step.type == u"user_input"_s) {
    // Read element by element: one that is not an object or has no text id is skipped.
    const OrderedJson part = step.part(u"user_input"_s);
    const OrderedJson& list = part[u"fields"_s];
    for (qsizetype i = 0; list.isArray() && i < list.size(); ++i) {
      const OrderedJson& raw = list.at(i);
      if (!raw.isObject() || !raw[u"id"_s].isString())
        continue;
      Field f;
      f.id = raw[u"id"_s].toString();
      f.type = raw[u"type"_s].isString() ? raw[u"type"_s].toString() : QString();
      f.raw = raw;
      f.select = f.type == u"select"_s;
      const OrderedJson& preset = raw[u"default_value"_s];
      if (f.select) {
        const OrderedJson& options = raw[u"options"_s];
        QString fallback;
        if (options.isArray() && options.size() > 0) {
          const OrderedJson& first = options.at(0);
          fallback = connectOptionText(first.isObject() ? first[u"value"_s] : first);
        }
        f.value = preset.isString() ? preset.toString() : fallback;
      } else {
        f.value = preset.isString() ? preset.toString() : QString();
      }
      fields_ << f;
    }
  }
  step_ = std::move(step);
  if (step_->type == u"complete"_s) {
    if (BridgeLoginsNotifier* logins = scope_.read(bridgeLoginsProvider))
      logins->invalidate(network_);
  } else if (step_->type == u"display_and_wait"_s) {
    HttpClient* http = scope_.read(apiClientProvider);
    if (!http)
      return;
    run(
        [http, network = network_, step = *step_, owner = QPointer(this)]() {
          return BridgesApi(*http).bridgeLoginStep(network, step, OrderedJson::object(), owner);
        },
        [this, generation](LoginStep next) {
          if (generation == generation_)
            show(std::move(next));
        },
        RunOptions{.busy = false,
                   .failed =
                       [this, generation](const std::exception& e) {
                         if (generation == generation_)
                           fail(e);
                       },
                   .lane = kConnectWaitLane});
  }
}

void ConnectFlowModel::setText(const QString& fieldId, const QString& text)
{
  for (Field& f : fields_) {
    if (f.id == fieldId && !f.select)
      f.value = text;
  }
}

void ConnectFlowModel::setChoice(const QString& fieldId, const QString& value)
{
  for (Field& f : fields_) {
    if (f.id == fieldId && f.select)
      f.value = value;
  }
}

OrderedJson ConnectFlowModel::formBody() const
{
  OrderedJson body = OrderedJson::object();
  for (const Field& f : fields_) {
    if (!f.select)
      body.insert(f.id, f.type == u"password"_s ? f.value : f.value.trimmed());
  }
  for (const Field& f : fields_) {
    if (f.select)
      body.insert(f.id, f.value);
  }
  return body;
}

void ConnectFlowModel::send()
{
  if (!step_ || step_->type != u"user_input"_s)
    return;
  submit(formBody());
}

void ConnectFlowModel::enter(const QString& fieldId)
{
  if (!fields_.isEmpty() && fields_.last().id == fieldId && !fields_.last().select)
    send();
}

void ConnectFlowModel::submitCookies(const QVariantMap& values)
{
  if (values.isEmpty() || !step_ || step_->type != u"cookies"_s)
    return;
  OrderedJson body = OrderedJson::object();
  for (auto it = values.begin(); it != values.end(); ++it)
    body.insert(it.key(), it.value().toString());
  submit(std::move(body));
}

void ConnectFlowModel::copyDisplay()
{
  const QString data = displayData();
  if (data.isEmpty() || (displayType() != u"code"_s && displayType() != u"emoji"_s))
    return;
  if (QClipboard* clipboard = QGuiApplication::clipboard())
    clipboard->setText(data);
  const S* s = language();
  if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
    toasts->show(s->t(u"Copied to clipboard"_s, u"کپی شد"_s));
}

QString ConnectFlowModel::errorFor(const ApiError& error, const S& s) const
{
  const QString text = bridgeError(error);
  return text.isEmpty() ? otherErrorText(s) : text;
}

QString ConnectFlowModel::otherErrorText(const S& s) const
{
  return s.t(u"The connection service is not answering. Try again later."_s,
             u"سرویس اتصال پاسخ نمی\u200cدهد. کمی بعد دوباره امتحان کنید."_s);
}

} // namespace quorel
