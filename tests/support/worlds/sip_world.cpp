#include "support/worlds/sip_world.h"

#include "test_server.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QFile>
#include <QtCore/QStandardPaths>
#include <QtCore/QThread>
#include <QtNetwork/QTcpServer>
#include <QtNetwork/QTcpSocket>

#include <csignal>
#include <sys/prctl.h>

namespace quorel::test {

namespace {

constexpr auto kSipLinePrefix = "SIPREQ ";
constexpr auto kSipReplyPrefix = "SIPREPLY ";

/// The registrar's configuration; @PORT@, @SECRETS@ and @MODULES@ are filled in.
constexpr auto kRegistrarConfig = R"cfg(#!KAMAILIO
debug=1
log_stderror=yes
log_prefix=""
children=1
tcp_children=2
auto_aliases=no
disable_sctp=yes
tcp_accept_no_cl=yes
listen=tcp:127.0.0.1:@PORT@
mpath="@MODULES@"
loadmodule "kex.so"
loadmodule "corex.so"
loadmodule "tm.so"
loadmodule "sl.so"
loadmodule "rr.so"
loadmodule "pv.so"
loadmodule "maxfwd.so"
loadmodule "textops.so"
loadmodule "siputils.so"
loadmodule "xlog.so"
loadmodule "usrloc.so"
loadmodule "registrar.so"
loadmodule "auth.so"
loadmodule "htable.so"
loadmodule "nathelper.so"
loadmodule "xhttp.so"
loadmodule "websocket.so"
modparam("htable", "htable", "secrets=>size=4;")
modparam("websocket", "sub_protocols", 1)
modparam("nathelper", "received_avp", "$avp(RECEIVED)")
modparam("registrar", "received_avp", "$avp(RECEIVED)")

event_route[htable:mod-init] {
@SECRETS@
}

event_route[xhttp:request] {
  set_reply_close();
  set_reply_no_connect();
  if ($hdr(Upgrade) =~ "websocket" && $hdr(Connection) =~ "Upgrade" && $rm =~ "GET") {
    if (ws_handle_handshake()) exit;
  }
  xhttp_reply("404", "Not Found", "", "");
}

request_route {
  $var(so) = "";
  if (has_body() && search_body("a=sendonly")) $var(so) = " sendonly";
  $var(au) = "";
  if (is_present_hf("Authorization") || is_present_hf("Proxy-Authorization")) $var(au) = " auth";
  xlog("L_ALERT", "SIPREQ $rm $fU $tU [$cT]$var(so)$var(au)\n");
  if (!mf_process_maxfwd_header("10")) { sl_send_reply("483", "Too Many Hops"); exit; }
  force_rport();
  if (nat_uac_test("64") && !is_method("REGISTER")) add_contact_alias();
  if (has_totag()) {
    if (loose_route()) {
      handle_ruri_alias();
      t_on_reply("WSREPLY");
      t_relay();
      exit;
    }
    if (is_method("ACK")) {
      if (t_check_trans()) t_relay();
      exit;
    }
    sl_send_reply("404", "Not here");
    exit;
  }
  if (is_method("CANCEL")) {
    if (t_check_trans()) t_relay();
    exit;
  }
  t_check_trans();
  if (is_method("REGISTER")) {
    if (!pv_www_authenticate("$td", "$sht(secrets=>$fU)", "0")) {
      www_challenge("$td", "0");
      exit;
    }
    consume_credentials();
    if (nat_uac_test("64")) fix_nated_register();
    if (!save("location")) sl_reply_error();
    exit;
  }
  if (is_method("INVITE")) {
    if (!pv_proxy_authenticate("$fd", "$sht(secrets=>$fU)", "0")) {
      proxy_challenge("$fd", "0");
      exit;
    }
    consume_credentials();
    record_route();
  }
  if (!lookup("location")) {
    sl_send_reply("404", "Not Found");
    exit;
  }
  t_on_reply("WSREPLY");
  t_relay();
}

onreply_route {
  xlog("L_ALERT", "SIPREPLY $rs $rm\n");
}

onreply_route[WSREPLY] {
  if (nat_uac_test("64")) add_contact_alias();
}
)cfg";

QString findKamailio()
{
  QString found = QStandardPaths::findExecutable(QStringLiteral("kamailio"));
  if (found.isEmpty())
    found = QStandardPaths::findExecutable(QStringLiteral("kamailio"),
                                           {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
  return found;
}

int freeLoopbackPort()
{
  QTcpServer probe;
  if (!probe.listen(QHostAddress::LocalHost, 0))
    return 0;
  return probe.serverPort();
}

} // namespace

SipWorld::SipWorld(TestServer& server, QObject* parent)
    : QObject(parent)
    , serverAlive_(&server)
    , server_(server)
{
  account = QJsonObject{{"enabled", true},
                        {"ws_url", QJsonValue::Null},
                        {"extension", "101"},
                        {"domain", domain},
                        {"password", "pw-101"},
                        {"display_name", "Sara"},
                        {"ice_servers", QJsonValue::Null}};
  routes_ << server.route("GET", "/api/v1/me/sip", [this](const TestRequest& r) {
    if (authorized && !authorized(r))
      return TestResponse::error(401, "unauthorized", "Missing or unknown access token");
    ++accountReads_;
    if (accountStatus != 200)
      return TestResponse::error(accountStatus, "sip_failed", "No phone");
    QJsonObject answer = account;
    if (answer.value("ws_url").isNull() && port_ != 0)
      answer.insert("ws_url", registrarUrl().toString());
    return TestResponse::json(200, answer);
  });
  routes_ << server.route("GET", "/api/v1/sip/extensions/<n>", [this](const TestRequest& r) {
    if (authorized && !authorized(r))
      return TestResponse::error(401, "unauthorized", "Missing or unknown access token");
    const QString number = r.params.value("n");
    lookups_.append(number);
    if (whoStatus != 200)
      return TestResponse::error(whoStatus, "who_failed", "No such extension")
          .withDelay(whoDelayMs);
    const QJsonValue name =
        names.contains(number) ? QJsonValue(names.value(number)) : QJsonValue(QJsonValue::Null);
    return TestResponse::json(200, QJsonObject{{"display_name", name}}).withDelay(whoDelayMs);
  });
}

SipWorld::~SipWorld()
{
  if (registrar_) {
    registrar_->disconnect(this);
    registrar_->terminate();
    if (!registrar_->waitForFinished(5000))
      registrar_->kill();
    registrar_->waitForFinished(2000);
  }
  if (!serverAlive_)
    return;
  for (int id : std::as_const(routes_))
    server_.removeRoute(id);
}

bool SipWorld::startRegistrar(QString* why)
{
  auto fail = [why](const QString& reason) {
    if (why)
      *why = reason;
    return false;
  };
  const QString program = findKamailio();
  if (program.isEmpty())
    return fail(QStringLiteral("kamailio is not installed (scripts/install-deps.sh)"));
  if (!dir_.isValid())
    return fail(QStringLiteral("no folder for the registrar"));
  port_ = freeLoopbackPort();
  if (port_ == 0)
    return fail(QStringLiteral("no free loopback port"));
  QString secrets;
  for (auto it = extensions.cbegin(); it != extensions.cend(); ++it)
    secrets += QStringLiteral("  $sht(secrets=>%1) = \"%2\";\n").arg(it.key(), it.value());
  QString config = QString::fromUtf8(kRegistrarConfig);
  config.replace(QStringLiteral("@PORT@"), QString::number(port_));
  config.replace(QStringLiteral("@SECRETS@"), secrets);
  config.replace(QStringLiteral("@MODULES@"),
                 QStringLiteral("/usr/lib/x86_64-linux-gnu/kamailio/modules/"));
  const QString path = dir_.filePath(QStringLiteral("registrar.cfg"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) < 0)
    return fail(QStringLiteral("the registrar's configuration could not be written"));
  file.close();

  registrar_ = std::make_unique<QProcess>();
  registrar_->setProcessChannelMode(QProcess::MergedChannels);
  // The registrar ends with this process, also when it is killed (the demo server is).
  registrar_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
  connect(registrar_.get(), &QProcess::readyRead, this, &SipWorld::readRegistrar);
  registrar_->start(program,
                    {QStringLiteral("-f"), path, QStringLiteral("-DD"), QStringLiteral("-E"),
                     QStringLiteral("-Y"), dir_.path(), QStringLiteral("-P"),
                     dir_.filePath(QStringLiteral("pid")), QStringLiteral("-m"),
                     QStringLiteral("32"), QStringLiteral("-M"), QStringLiteral("8")});
  if (!registrar_->waitForStarted(5000))
    return fail(QStringLiteral("kamailio did not start"));
  // Up once its port takes connections.
  QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired()) {
    if (registrar_->state() != QProcess::Running) {
      readRegistrar();
      return fail(QStringLiteral("kamailio ended: ") + QString::fromUtf8(pending_).right(400));
    }
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, quint16(port_));
    if (probe.waitForConnected(200)) {
      probe.abort();
      return true;
    }
    QCoreApplication::processEvents();
    QThread::msleep(50);
  }
  return fail(QStringLiteral("kamailio did not listen in time"));
}

QUrl SipWorld::registrarUrl() const
{
  if (port_ == 0)
    return {};
  return QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(port_));
}

void SipWorld::readRegistrar()
{
  if (!registrar_)
    return;
  pending_ += registrar_->readAll();
  qsizetype end = -1;
  while ((end = pending_.indexOf('\n')) >= 0) {
    const QByteArray line = pending_.left(end);
    pending_.remove(0, end + 1);
    QString seen;
    if (const qsizetype at = line.indexOf(kSipLinePrefix); at >= 0)
      seen = QString::fromUtf8(line.mid(at + qstrlen(kSipLinePrefix))).trimmed();
    else if (const qsizetype reply = line.indexOf(kSipReplyPrefix); reply >= 0)
      seen = QStringLiteral("reply ") +
             QString::fromUtf8(line.mid(reply + qstrlen(kSipReplyPrefix))).trimmed();
    if (!seen.isEmpty()) {
      requests_.append(seen);
      emit request(seen);
    }
  }
}

QStringList SipWorld::requests() const
{
  return requests_;
}

QStringList SipWorld::requestsStartingWith(const QString& prefix) const
{
  QStringList found;
  for (const QString& line : requests_) {
    if (line.startsWith(prefix))
      found << line;
  }
  return found;
}

bool SipWorld::waitForRequest(const QString& prefix, int ms) const
{
  QDeadlineTimer deadline(ms);
  while (true) {
    if (!requestsStartingWith(prefix).isEmpty())
      return true;
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
}

} // namespace quorel::test
