/*
 * Holds a mini app's launch and the state its page reports, signals only real changes, and numbers
 * new sessions from the window's shared counter.
 */
#include "features/miniapps/mini_app_session.h"

#include <QUrl>

namespace quorel {

MiniAppSession::MiniAppSession(qint64 id, MiniAppLaunch launch)
    : id_(id)
    , launch_(std::move(launch))
{}

void MiniAppSession::setTitle(const QString& title)
{
  if (title == title_)
    return;
  title_ = title;
  // This signal also announces label, so it is emitted even where the button text hides the title.
  emit titleChanged();
}

QString MiniAppSession::label() const
{
  if (!launch_.buttonText.isEmpty())
    return launch_.buttonText;
  if (!title_.isEmpty())
    return title_;
  if (!launch_.botName.isEmpty())
    return launch_.botName;
  return QUrl(launch_.url).host();
}

void MiniAppSession::setBackVisible(bool visible)
{
  if (visible == backVisible_)
    return;
  backVisible_ = visible;
  emit backVisibleChanged();
}

const Provider<MiniAppSessionIds> miniAppSessionIdsProvider{
    [](Scope&) { return std::make_unique<MiniAppSessionIds>(); }, "miniAppSessionIds"};

// Ids are unique only through this function; the constructor takes whatever number it is given.
std::shared_ptr<MiniAppSession> newMiniAppSession(Scope& scope, MiniAppLaunch launch)
{
  return std::make_shared<MiniAppSession>(scope.read(miniAppSessionIdsProvider).next(),
                                          std::move(launch));
}

} // namespace quorel
