#include "features/bridges/qml/cookie_login_model.h"

#include <QJSValue>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QRandomGenerator>

#include <coroutine>

using namespace Qt::StringLiterals;

namespace quorel {

namespace {

/// A result of the page read as text: none for null, undefined or anything but a text.
std::optional<QString> cookieLoginTextOf(const QVariant& result)
{
  if (result.typeId() != QMetaType::QString)
    return std::nullopt;
  return result.toString();
}

QString cookieLoginJsonString(const QString& text)
{
  QByteArray literal = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(literal.mid(1, literal.size() - 2));
}

/// A value QML hands over (a script's object arrives as a QJSValue) as JSON.
QJsonValue cookieLoginJsonOf(const QVariant& value)
{
  if (value.metaType() == QMetaType::fromType<QJSValue>())
    return QJsonValue::fromVariant(value.value<QJSValue>().toVariant());
  return QJsonValue::fromVariant(value);
}

} // namespace

/// Awaits one script of the page: its result, or an invalid value when it gave none in time
/// or the model went (the awaiting check then reads `alive_` and stops).
struct CookieLoginModel::Evaluation
{
  CookieLoginModel* model;
  QString script;
  QVariant result{};

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> handle)
  {
    model->evaluate(script, [this, handle](const QVariant& value) {
      result = value;
      handle.resume();
    });
  }
  QVariant await_resume() { return std::move(result); }
};

CookieLoginModel::CookieLoginModel(QObject* parent)
    : ScreenModel(parent)
{}

CookieLoginModel::~CookieLoginModel()
{
  *alive_ = false;
  timer_.reset();
  poll_.reset();
  // Checks waiting on the page end here; they see `alive_` and touch nothing more.
  std::map<int, Pending> pending;
  pending.swap(pending_);
  for (auto& [ticket, p] : pending)
    p.done(QVariant());
  releaseView();
}

void CookieLoginModel::attach(Scope& scope)
{
  ScreenModel::attach(scope);
  clock_ = &scope.read(clockProvider);
  startTimer();
}

void CookieLoginModel::startTimer()
{
  if (!clock_ || timer_ || done_)
    return;
  timer_ = clock_->createTimer();
  connect(timer_.get(), &ClockTimer::timeout, this, [this] {
    if (page_ && shown_)
      check(std::nullopt);
  });
  timer_->start(kCheckMs);
}

void CookieLoginModel::setPart(const QJsonObject& part)
{
  if (part == part_)
    return;
  part_ = part;
  emit partChanged();
}

void CookieLoginModel::setFields(const QJsonArray& fields)
{
  if (fields == fields_)
    return;
  fields_ = fields;
  emit partChanged();
}

void CookieLoginModel::setPartValue(const QVariant& part)
{
  setPart(cookieLoginJsonOf(part).toObject());
}

void CookieLoginModel::setFieldsValue(const QVariant& fields)
{
  setFields(cookieLoginJsonOf(fields).toArray());
}

void CookieLoginModel::setNetwork(const QString& network)
{
  if (network == network_)
    return;
  network_ = network;
  emit partChanged();
}

QUrl CookieLoginModel::url() const
{
  const QJsonValue url = part_.value(u"url"_s);
  if (!url.isString() || url.toString().isEmpty())
    return {};
  const QUrl address(url.toString());
  return address.isValid() ? address : QUrl();
}

QString CookieLoginModel::userAgent() const
{
  const QJsonValue agent = part_.value(u"user_agent"_s);
  return agent.isString() ? agent.toString() : QString();
}

void CookieLoginModel::setPage(CookieLoginPageAccess* page)
{
  page_ = page;
  if (!page_)
    return;
  // Set before the first load, in order: the store applies them as they come.
  for (const InitialCookie& c : cookieLoginInitialCookies(part_.value(u"initial_cookies"_s), url()))
    page_->setCookie(c.cookie, c.origin);
  startTimer();
}

bool CookieLoginModel::navigates(const QUrl& url, bool mainFrame) const
{
  Q_UNUSED(mainFrame);
  const QString scheme = url.scheme().toLower();
  return url.isEmpty() || scheme == u"http"_s || scheme == u"https"_s || scheme == u"about"_s ||
         scheme == u"data"_s || scheme == u"blob"_s;
}

void CookieLoginModel::leave()
{
  open_ = false;
  timer_.reset();
}

void CookieLoginModel::loaded(const QUrl& url)
{
  shown_ = true;
  check(url);
}

void CookieLoginModel::check(const std::optional<QUrl>& loaded)
{
  runCheck(loaded);
}

QCoro::Task<> CookieLoginModel::runCheck(std::optional<QUrl> loaded)
{
  if (done_ || reading_ || !page_ || !open_)
    co_return;
  reading_ = true;
  const std::shared_ptr<bool> alive = alive_;
  co_await read(std::move(loaded));
  if (!*alive)
    co_return;
  reading_ = false;
  finish();
}

QCoro::Task<> CookieLoginModel::read(std::optional<QUrl> loaded)
{
  const std::shared_ptr<bool> alive = alive_;
  const QJsonValue extract = part_.value(u"extract_js"_s);
  if (extract.isString() && !extract.toString().isEmpty() && !extracting_)
    startExtraction();

  // The header log is read once per pass, by the first source that needs it.
  auto log = std::make_shared<std::optional<QJsonArray>>();
  const QJsonArray fields = fields_;
  for (const QJsonValue& element : fields) {
    const QJsonObject field = element.toObject();
    const QJsonValue id = field.value(u"id"_s);
    if (!id.isString() || !collected_.value(id.toString()).isEmpty())
      continue;
    const QJsonArray sources = field.value(u"sources"_s).toArray();
    for (const QJsonValue& s : sources) {
      const std::optional<QString> value = co_await source(s.toObject(), loaded, log);
      if (!*alive || done_ || !page_)
        co_return;
      if (!value || *value == u"null"_s || !cookieLoginValid(field, *value))
        continue;
      collected_.insert(id.toString(), *value);
      break;
    }
  }
}

QCoro::Task<std::optional<QString>>
CookieLoginModel::source(QJsonObject source, std::optional<QUrl> loaded,
                         std::shared_ptr<std::optional<QJsonArray>> log)
{
  const std::shared_ptr<bool> alive = alive_;
  const QString type = source.value(u"type"_s).toString();
  const QString name = source.value(u"name"_s).toString();
  if (name.isEmpty())
    co_return std::nullopt;
  if (type == u"cookie"_s) {
    const QString domain = source.value(u"cookie_domain"_s).toString();
    const QUrl address = !domain.isEmpty() ? cookieLoginAddress(domain) : loaded.value_or(url());
    const CookieJarMirror* jar = page_->jar();
    co_return jar ? jar->value(address, name) : std::nullopt;
  }
  if (type == u"local_storage"_s) {
    const QVariant result = co_await evaluation(cookieLoginStorageScript(name));
    co_return *alive ? cookieLoginTextOf(result) : std::nullopt;
  }
  if (type != u"request_header"_s)
    co_return std::nullopt;
  const QString header = name.toLower();
  const QString pattern = source.value(u"request_url_regex"_s).toString();
  if (header == u"cookie"_s) {
    const std::optional<QUrl> site = cookieLoginSiteOf(pattern);
    const CookieJarMirror* jar = page_->jar();
    if (!site || !jar)
      co_return std::nullopt;
    QStringList pairs;
    for (const QNetworkCookie& c : jar->cookiesFor(*site))
      pairs.append(QString::fromUtf8(c.name()) + u'=' + QString::fromUtf8(c.value()));
    co_return pairs.join(u"; "_s);
  }
  if (header == u"user-agent"_s) {
    const QVariant result = co_await evaluation(u"navigator.userAgent"_s);
    co_return *alive ? cookieLoginTextOf(result) : std::nullopt;
  }
  if (!log->has_value()) {
    const QVariant result = co_await evaluation(headersScript());
    if (!*alive)
      co_return std::nullopt;
    // Anything but a list of objects counts as an empty log.
    QJsonArray entries;
    if (const std::optional<QString> text = cookieLoginTextOf(result)) {
      QJsonParseError error{};
      const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
      if (error.error == QJsonParseError::NoError && doc.isArray()) {
        entries = doc.array();
        for (const QJsonValue& e : std::as_const(entries)) {
          if (!e.isObject()) {
            entries = {};
            break;
          }
        }
      }
    }
    *log = entries;
  }
  co_return cookieLoginNewestHeader(**log, header, pattern);
}

QString CookieLoginModel::headersScript()
{
  return u"JSON.stringify(window.__quorelHeaders || [])"_s;
}

QString CookieLoginModel::extractStartScript(const QString& name, const QString& extractJs)
{
  const QString key = cookieLoginJsonString(name);
  // The step's expression goes in as the body of an async function; what it settles to is
  // written as JSON under the page-side name, the poll reads it.
  return u"(function(){var n="_s + key + u";window[n]=\"\";(async function(){return await ("_s +
         extractJs +
         u"\n);})().then(function(v){var t;try{t=JSON.stringify({v:v===undefined?null:v});}"
         u"catch(e){t='{\"e\":1}';}window[n]=t;},function(){window[n]='{\"e\":1}';});"
         u"return true;})()"_s;
}

QString CookieLoginModel::extractPollScript(const QString& name)
{
  const QString key = cookieLoginJsonString(name);
  return u"(function(){var r=window["_s + key +
         u"];if(typeof r!==\"string\")return null;if(r!==\"\")delete window["_s + key +
         u"];return r;})()"_s;
}

void CookieLoginModel::startExtraction()
{
  extracting_ = true;
  quint32 words[2];
  QRandomGenerator::system()->fillRange(words);
  extractName_ =
      u"__quorelExtract"_s +
      QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof(words)).toHex());
  const QString name = extractName_;
  evaluate(extractStartScript(name, part_.value(u"extract_js"_s).toString()),
           [this, alive = alive_, name](const QVariant& started) {
             if (!*alive || name != extractName_)
               return;
             if (started.typeId() != QMetaType::Bool || !started.toBool()) {
               endExtraction();
               return;
             }
             pollExtraction();
           });
}

void CookieLoginModel::pollExtraction()
{
  if (!clock_ || !page_) {
    endExtraction();
    return;
  }
  if (!poll_) {
    poll_ = clock_->createTimer();
    poll_->setSingleShot(true);
    connect(poll_.get(), &ClockTimer::timeout, this, [this] {
      if (!extracting_ || polling_ || !page_)
        return;
      polling_ = true;
      const QString name = extractName_;
      evaluate(extractPollScript(name), [this, alive = alive_, name](const QVariant& result) {
        if (!*alive)
          return;
        polling_ = false;
        if (name != extractName_ || !extracting_)
          return;
        const std::optional<QString> text = cookieLoginTextOf(result);
        if (!text) {
          // The document that ran it is gone (or the page did not answer).
          endExtraction();
          return;
        }
        if (text->isEmpty()) {
          poll_->start(kPollMs);
          return;
        }
        const QJsonObject settled = QJsonDocument::fromJson(text->toUtf8()).object();
        endExtraction();
        const auto values = cookieLoginExtracted(settled.value(u"v"_s));
        if (done_ || !open_)
          return;
        for (const auto& [key, value] : values)
          collected_.insert(key, value);
        finish();
      });
    });
  }
  poll_->start(kPollMs);
}

void CookieLoginModel::endExtraction()
{
  extracting_ = false;
  extractName_.clear();
  if (poll_)
    poll_->stop();
}

bool CookieLoginModel::complete() const
{
  for (const QJsonValue& element : fields_) {
    const QJsonObject field = element.toObject();
    if (field.value(u"required"_s) != QJsonValue(true))
      continue;
    if (collected_.value(field.value(u"id"_s).toString()).isEmpty())
      return false;
  }
  return true;
}

void CookieLoginModel::finish()
{
  if (done_ || !open_ || !complete())
    return;
  done_ = true;
  timer_.reset();
  endExtraction();
  QVariantMap values;
  for (auto it = collected_.cbegin(); it != collected_.cend(); ++it)
    values.insert(it.key(), it.value());
  emit doneChanged();
  emit finished(values);
}

void CookieLoginModel::evaluate(const QString& script, std::function<void(const QVariant&)> done)
{
  if (!page_) {
    done(QVariant());
    return;
  }
  const int ticket = nextTicket_++;
  Pending& pending = pending_[ticket];
  pending.done = std::move(done);
  if (clock_) {
    pending.limit = clock_->createTimer();
    pending.limit->setSingleShot(true);
    connect(
        pending.limit.get(), &ClockTimer::timeout, this,
        [this, ticket] { scriptDone(ticket, QVariant()); }, Qt::QueuedConnection);
    pending.limit->start(kScriptLimitMs);
  }
  page_->run(ticket, script);
}

CookieLoginModel::Evaluation CookieLoginModel::evaluation(const QString& script)
{
  return Evaluation{this, script};
}

void CookieLoginModel::scriptDone(int ticket, const QVariant& result)
{
  auto it = pending_.find(ticket);
  if (it == pending_.end())
    return;
  std::function<void(const QVariant&)> done = std::move(it->second.done);
  pending_.erase(it);
  done(result);
}

} // namespace quorel
