#pragma once

// Opening the post composer: a dialog of at most 600 × min(H − 48, 820) px on a wide window,
// a page of the root navigator on a narrow one. Each completes when the composer closes.
//
//   co_await openComposer(scope, QPointer<QObject>(item));            // it chooses the target
//   co_await openComposer(scope, QPointer<QObject>(item), post);      // quoting: the profile
//   co_await openCommunityComposer(scope, name, roomId, rules);      // a community chosen
//
// Quoting first makes sure the user has a personal channel (ensureMyChannel); without one, or
// with `context` gone meanwhile, nothing opens. The quoted post goes to the profile and the
// target cannot be changed.

#include "base/scope.h"
#include "chat/api/post_records.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QSharedPointer>
#include <QVariantMap>

namespace quorel {

/// The dialog's size limits on a wide window.
inline constexpr int kComposerWidth = 600;
inline constexpr int kComposerHeight = 820;

QCoro::Task<> openComposer(Scope& scope, QPointer<QObject> context,
                           QSharedPointer<Post> quote = {});
QCoro::Task<> openCommunityComposer(Scope& scope, QString name, qint64 roomId, QString rules);
/// Presents the composer built with `properties` ("target", "quote").
QCoro::Task<> showComposer(Scope& scope, QVariantMap properties);

} // namespace quorel
