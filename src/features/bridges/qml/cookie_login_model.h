#pragma once

// CookieLoginModel: the C++ side of a bridge's web sign-in page (CookieLoginPage.qml). The
// person signs in on the network's own site in the page's web view; the model watches that
// page and collects what the login step's fields name (cookies, local-storage items, request
// headers, and whatever the step's `extract_js` returns), and closes the page with them once
// every required field has a value.
//
//   // QML (Bridges' step-by-step linking pushes it for a step of type "cookies"):
//   Nav.push(row, Qt.resolvedUrl("CookieLoginPage.qml"), { properties: {
//       title: networkName, network: "instagram", part: step.cookies, fields: step.fields } })
//      .then(values => { if (values) submit(values) })   // values: id → text; none on Back
//
// A check runs when a page of the main frame has loaded (with its address) and every 2 s on
// the window's clock once the view has finished its first load (with no address: a cookie
// source without a domain is then read for the step's `url`). Checks never overlap; once the page
// is done nothing is read. `extract_js` runs in the sign-in page only (never in our QML engine), as
// an async body whose settled JSON the model polls every 200 ms (the engine's script call does not
// await a promise); never two runs at once. Every result of the page is read as text; a result of
// another shape gives nothing, and the next check tries again.
//
// The collected values go only to the caller (the bridge, through the account's server):
// never to a log.

#include "base/clock.h"
#include "base/screen_model.h"
#include "features/bridges/cookie_login.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace quorel {

/// What the model needs of its sign-in page: running a script in the main frame (its result
/// comes back through CookieLoginModel::scriptDone with the same ticket, or never), the
/// profile's cookies, and setting one.
class CookieLoginPageAccess
{
public:
  virtual ~CookieLoginPageAccess() = default;
  virtual void run(int ticket, const QString& script) = 0;
  /// The cookies of the page's profile; null when there are none to read.
  virtual const CookieJarMirror* jar() const = 0;
  virtual void setCookie(const QNetworkCookie& cookie, const QUrl& origin) = 0;
};

class CookieLoginModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// The step's `cookies` member and its fields, set once when the page is made.
  Q_PROPERTY(QVariant part READ partValue WRITE setPartValue NOTIFY partChanged)
  Q_PROPERTY(QVariant fields READ fieldsValue WRITE setFieldsValue NOTIFY partChanged)
  /// The network the sign-in is for: its own web profile per account.
  Q_PROPERTY(QString network READ network WRITE setNetwork NOTIFY partChanged)
  /// The sign-in address; empty when the step's `cookies` member has no text `url` (the page cannot
  /// open).
  Q_PROPERTY(QUrl url READ url NOTIFY partChanged)
  Q_PROPERTY(bool canOpen READ canOpen NOTIFY partChanged)
  Q_PROPERTY(bool done READ done NOTIFY doneChanged)

public:
  static constexpr int kCheckMs = 2000;
  static constexpr int kPollMs = 200;
  /// A script the page does not answer in this time gives nothing.
  static constexpr int kScriptLimitMs = 10'000;

  explicit CookieLoginModel(QObject* parent = nullptr);
  ~CookieLoginModel() override;

  void attach(Scope& scope) override;

  QJsonObject part() const { return part_; }
  void setPart(const QJsonObject& part);
  QJsonArray fields() const { return fields_; }
  void setFields(const QJsonArray& fields);
  /// The same for QML: a value of another shape counts as empty.
  QVariant partValue() const { return part_.toVariantMap(); }
  void setPartValue(const QVariant& part);
  QVariant fieldsValue() const { return fields_.toVariantList(); }
  void setFieldsValue(const QVariant& fields);
  QString network() const { return network_; }
  void setNetwork(const QString& network);
  QUrl url() const;
  bool canOpen() const { return !url().isEmpty(); }
  /// The user agent the step asks for; empty for the engine's own.
  QString userAgent() const;

  bool done() const { return done_; }
  bool reading() const { return reading_; }
  bool extracting() const { return extracting_; }
  /// The values found so far, by field id (and the extraction's members).
  const QHash<QString, QString>& collected() const { return collected_; }

  /// The page is there (tests hand in their own): its initial cookies are set, in order, and
  /// from now on the timer's checks run. The model does not own it; setPage(nullptr) before it
  /// goes.
  void setPage(CookieLoginPageAccess* page);
  /// One check, as a load or the timer runs it.
  void check(const std::optional<QUrl>& loaded);

  // ---- the view's side (CookieLoginPage.qml; engine code in cookie_login_web.cpp) ----

  /// The web profile of this account and network, its user agent set for this sign-in
  /// (the step's, or the engine's own when it asks none). Made before the view's first load.
  Q_INVOKABLE QObject* profile();
  /// The view was made (a WebEngineView on profile()): it becomes the page, and its profile
  /// admits outside pages while it is there.
  Q_INVOKABLE void attachView(QObject* view);
  /// The view goes.
  Q_INVOKABLE void detachView(QObject* view);
  /// A page of the main frame finished loading at `url`; from the first one on, the timer's
  /// checks run too (before it, the view holds only the engine's blank page).
  Q_INVOKABLE void loaded(const QUrl& url);
  /// Whether a navigation of the view loads (a sign-in page may go anywhere on the web).
  Q_INVOKABLE bool navigates(const QUrl& url, bool mainFrame) const;
  /// The result of a script the model asked the view to run.
  Q_INVOKABLE void scriptDone(int ticket, const QVariant& result);
  /// The person leaves the page (Back): it closes with nothing.
  Q_INVOKABLE void leave();

  // ---- the scripts it runs in the page ----

  static QString headersScript();
  /// Starts the async body of `extractJs` under the global `name`: the page answers true when it
  /// started; `window[name]` is "" until it settles, then {"v": value} or {"e": 1} as JSON.
  static QString extractStartScript(const QString& name, const QString& extractJs);
  /// The settled JSON of `name` ("" while it runs; null once the document that ran it is gone).
  static QString extractPollScript(const QString& name);

signals:
  void partChanged();
  void doneChanged();
  /// The page closes itself with the values (field id → text).
  void finished(const QVariantMap& values);

private:
  struct Evaluation;
  struct Pending
  {
    std::function<void(const QVariant&)> done;
    std::unique_ptr<ClockTimer> limit;
  };

  QCoro::Task<> runCheck(std::optional<QUrl> loaded);
  QCoro::Task<> read(std::optional<QUrl> loaded);
  /// A source's value, or none.
  QCoro::Task<std::optional<QString>> source(QJsonObject source, std::optional<QUrl> loaded,
                                             std::shared_ptr<std::optional<QJsonArray>> log);
  void startExtraction();
  void pollExtraction();
  void endExtraction();
  void finish();
  bool complete() const;
  void evaluate(const QString& script, std::function<void(const QVariant&)> done);
  Evaluation evaluation(const QString& script);
  void startTimer();
  void releaseView();

  QJsonObject part_;
  QJsonArray fields_;
  QString network_;
  QHash<QString, QString> collected_;
  bool done_ = false;
  bool open_ = true;
  bool shown_ = false;
  bool reading_ = false;
  bool extracting_ = false;
  QString extractName_;
  bool polling_ = false;
  CookieLoginPageAccess* page_ = nullptr;
  std::unique_ptr<CookieLoginPageAccess> ownPage_;
  Clock* clock_ = nullptr;
  std::unique_ptr<ClockTimer> timer_;
  std::unique_ptr<ClockTimer> poll_;
  int nextTicket_ = 1;
  std::map<int, Pending> pending_;
  /// False once the model is going: a check resumed by its end touches nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  QString profileName_;
  bool outsideOpen_ = false;
};

} // namespace quorel
