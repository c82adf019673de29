/*
 * Runs the picture change as one task: pick an image, then upload it as the avatar of the current
 * room. The task counts as busy from the opening of the picker to the end of the upload, which
 * keeps a second change() out. Failures are logged and shown as a toast.
 */
#include "features/roomedit/qml/room_picture_model.h"

#include "base/log.h"
#include "chat/chat_repository.h"
#include "chat/repository_provider.h"
#include "features/roomedit/room_edit_rules.h"
#include "kit/toasts.h"
#include "media/pick_image.h"

using namespace Qt::StringLiterals;

namespace quorel {

RoomPictureModel::RoomPictureModel(QObject* parent)
    : ScreenModel(parent)
{}

void RoomPictureModel::setRoomId(qint64 roomId)
{
  if (roomId == roomId_)
    return;
  supersede();
  roomId_ = roomId;
  emit changed();
}

void RoomPictureModel::change()
{
  Scope* scope = scope_.get();
  const AccountRepository* account = scope_.read(repositoryProvider);
  ChatRepository* repo = account ? account->get() : nullptr;
  if (!scope || !repo || roomId_ <= 0 || busy())
    return;
  // The picker can stay open for long, so scope and repository are held through QPointer and the
  // repository is checked again before the upload. The id is copied, so the picture goes to the
  // room that was set when the picker opened.
  run(
      [scope = QPointer<Scope>(scope), repo = QPointer<ChatRepository>(repo),
       id = roomId_]() -> QCoro::Task<> {
        auto picking = pickImage(*scope);
        std::optional<Upload> picture = co_await std::move(picking);
        // Dismissed, or a picture that does not decode: nothing changes.
        if (!picture || !repo)
          co_return;
        auto sending = repo->setRoomAvatar(id, std::move(*picture));
        co_await std::move(sending);
      },
      [] {}, {.failed = [this](const std::exception& e) {
        // Logged first, so the failure leaves a trace even when there is no language or toast host
        // to show it.
        logFailure(u"room picture: "_s, QString::fromUtf8(e.what()));
        const S* s = language();
        if (Toasts* toasts = scope_.read(toastsProvider); toasts && s)
          toasts->show(roomedit::somethingWentWrong(*s));
      }});
}

} // namespace quorel
