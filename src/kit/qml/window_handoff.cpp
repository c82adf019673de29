#include "kit/qml/window_handoff.h"

#include "kit/qml/own_file_dialogs.h"
#include "kit/route_answer.h"

#include <QDesktopServices>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace quorel {

QUrl saveDialogView()
{
  return QUrl(u"qrc:/Quorel/Kit/SaveFileDialog.qml"_s);
}

WindowHandoff::WindowHandoff(Navigator& navigator, Language& language, FileChooserPortal* portal)
    : navigator_(&navigator)
    , language_(&language)
    , portal_(portal)
{}

WindowHandoff::~WindowHandoff()
{
  *alive_ = false;
}

SaveChoice WindowHandoff::choiceOf(const QVariant& result)
{
  if (result.typeId() == QMetaType::QString || result.typeId() == QMetaType::QUrl) {
    const QUrl url = result.typeId() == QMetaType::QUrl ? result.toUrl() : QUrl(result.toString());
    if (result.toString().isEmpty())
      return {SaveChoice::Kind::unavailable, {}};
    if (url.isLocalFile() && !url.toLocalFile().isEmpty())
      return {SaveChoice::Kind::picked, url.toLocalFile()};
  }
  return {SaveChoice::Kind::dismissed, {}};
}

QCoro::Task<SaveChoice> WindowHandoff::chooseSavePath(QString suggestedName)
{
  if (!navigator_)
    co_return SaveChoice{};
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (QPointer<FileChooserPortal> portal = portal_) {
    const std::shared_ptr<bool> alive = alive_;
    // A named request and task: GCC 12 destroys temporaries awaited in a coroutine twice.
    PortalSave request{.title = QString(), .name = suggestedName, .folder = folder};
    auto asking = portal->saveFile(std::move(request));
    const PortalChoice choice = co_await asking;
    if (choice.kind == PortalChoice::Kind::picked && choice.files.first().isLocalFile())
      co_return SaveChoice{SaveChoice::Kind::picked, choice.files.first().toLocalFile()};
    if (choice.kind != PortalChoice::Kind::unavailable || !*alive)
      co_return SaveChoice{SaveChoice::Kind::dismissed, {}};
    if (!navigator_)
      co_return SaveChoice{};
  }
  // No portal: the window's own dialog, in its language.
  const OwnFileDialogLanguage speaking(language_ && language_->s().isFa());
  QPointer<NavRoute> route = navigator_->push(NavRoute::make(
      NavRoute::Kind::Dialog, saveDialogView(),
      {{u"fileName"_s, suggestedName},
       {u"folder"_s, folder.isEmpty() ? QString() : QUrl::fromLocalFile(folder).toString()}}));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  co_return choiceOf(answer);
}

QCoro::Task<bool> WindowHandoff::confirmOpenProgram(QString name)
{
  if (!navigator_ || !language_)
    co_return false;
  const S& s = language_->s();
  QPointer<NavRoute> route = navigator_->push(NavRoute::make(
      NavRoute::Kind::Dialog, QUrl(u"qrc:/Quorel/Kit/ConfirmDialog.qml"_s),
      {{u"title"_s, s.t(u"Open a program?"_s, u"برنامه باز شود؟"_s)},
       {u"message"_s,
        s.t(u"The file \u201c%1\u201d can run programs on this computer. Open it only if you "
            "trust its sender."_s,
            u"فایل «%1» می\u200Cتواند روی این رایانه برنامه اجرا کند. فقط اگر به فرستنده آن "
            "اعتماد دارید آن را باز کنید."_s)
            .arg(name)},
       {u"confirmText"_s, s.t(u"Open"_s, u"باز کردن"_s)},
       {u"danger"_s, true}}));
  auto waiting = routeAnswer(route);
  const QVariant answer = co_await waiting;
  co_return answer.typeId() == QMetaType::Bool&& answer.toBool();
}

bool WindowHandoff::openFile(const QString& path)
{
  return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace quorel
