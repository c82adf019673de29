#pragma once

// The composer of a chat page: ComposerState with the page's own road for files (the
// preparation prompts and the send-files sheet shown for `host`).
//
//   ComposerModel { id: state; host: composer; roomId: view.roomId; roomType: vm.type
//                   draft: vm.draft; replySeq: vm.replySeq }

#include "features/composer/composer_state.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ComposerModel : public quorel::ComposerState
{
  Q_OBJECT
  QML_ELEMENT
  /// The item the preparation prompts and the send-files sheet are shown for.
  Q_PROPERTY(QQuickItem* host READ host WRITE setHost NOTIFY hostChanged)

public:
  explicit ComposerModel(QObject* parent = nullptr);

  void attach(Scope& scope) override;

  QQuickItem* host() const { return host_; }
  void setHost(QQuickItem* host);

signals:
  void hostChanged();

private:
  QPointer<QQuickItem> host_;
};

} // namespace quorel
