#pragma once

// WebSipAgent: the desk phone's SIP user agent in the window's media page (MediaHost), made by
// the default sipAgentFactoryProvider.
//
// Commands go to the page's phone agent of this id (queued until the page is ready); the page
// reports the agent's registration, its WebSocket and its calls, which become the signals of
// SipUserAgent. start() refuses a WebSocket address that is not ws or wss before it reaches
// the page, and admits its host to the page's requests until stop(). The remote audio plays in
// an element of the page. A page that goes away ends the agent's calls (failed), reports its
// WebSocket down and its registration gone, and starts the agent again in the next page.
// Reports of the wrong shape are skipped with one log line.

#include "features/phone/sip_user_agent.h"

#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

namespace quorel {

class MediaHost;

class WebSipAgent final : public SipUserAgent
{
  Q_OBJECT
public:
  explicit WebSipAgent(MediaHost* host, QObject* parent = nullptr);
  ~WebSipAgent() override;

  void start(const SipSettings& settings) override;
  void stop() override;
  void call(const QString& target) override;
  void answer(const QString& callId) override;
  void terminate(const QString& callId, int status) override;
  void sendDtmf(const QString& callId, const QString& tones) override;
  void setHeld(const QString& callId, bool held) override;
  void setMuted(const QString& callId, bool muted) override;

  /// The agent's id in its page.
  int pageAgent() const { return id_; }
  /// The page's form of the settings (the password included: it crosses only as this argument).
  static QJsonObject startCommand(const SipSettings& settings);

private:
  void send(const QJsonObject& command);
  void onMessage(int agent, const QJsonObject& message);
  void onPageLost();

  QPointer<MediaHost> host_;
  int id_ = 0;
  bool started_ = false;
  QJsonObject startCommand_;
  QUrl admitted_;
  /// The calls the page told of and not yet ended, to end them when the page goes.
  QHash<QString, SipCall> calls_;
};

} // namespace quorel
