/*
 * Holds links and shared files until the application asks for them, then passes new ones straight
 * to the channel. Links and files have separate buffers and separate asked flags, so asking for
 * one leaves the other held.
 */
#include "host/links.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace quorel::host {

bool isOwnLink(const QString& text)
{
  // The scheme as written, not as QUrl normalises it: "QUOREL:" is not ours.
  const qsizetype colon = text.indexOf(u':');
  if (colon <= 0 || QStringView(text).first(colon) != kLinkScheme)
    return false;
  return QUrl(text, QUrl::StrictMode).isValid();
}

Links::Links(QObject* parent)
    : QObject(parent)
{}

void Links::install(MethodChannel& channel)
{
  channel_ = &channel;
  // The guarded pointer covers a channel that outlives this object: a later call is simply
  // answered as done.
  channel.setHandler([self = QPointer<Links>(this)](const QString& method, const QVariant& arg) {
    return self ? self->handle(method, arg) : MethodResult::done();
  });
}

void Links::open(const QStringList& addresses)
{
  for (const QString& address : addresses) {
    if (!isOwnLink(address))
      continue;
    // A link still pending blocks direct sending, so a newer one replaces it instead of overtaking
    // it.
    if (channel_ && !pending_ && asked_)
      channel_->send(u"link"_s, address);
    else
      pending_ = address;
  }
  Q_EMIT raiseRequested();
}

void Links::share(const QStringList& files)
{
  if (files.isEmpty())
    return;
  if (channel_ && askedShare_)
    channel_->send(u"share"_s, files);
  else
    pendingFiles_.append(files);
}

MethodResult Links::handle(const QString& method, const QVariant&)
{
  if (method == u"initialShare") {
    // Taking and emptying the list together keeps a second "initialShare" from delivering the same
    // files again.
    const QStringList files = std::exchange(pendingFiles_, {});
    askedShare_ = true;
    return MethodResult::done(files);
  }
  if (method != u"initial")
    return MethodResult::notImplemented();
  const QVariant reply = pending_ ? QVariant(*pending_) : QVariant();
  pending_.reset();
  asked_ = true;
  return MethodResult::done(reply);
}

} // namespace quorel::host
