#pragma once

// Typing anywhere in the chat: a printable key pressed while another part of the page has the
// focus goes into the composer's field (ComposerState::typeHere decides), which then takes the
// focus. It listens to the whole window while it is visible.
//
//   ComposerKeys { composer: state; field: field }

#include "features/composer/composer_state.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ComposerKeys : public QQuickItem
{
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(quorel::ComposerState* composer READ composer WRITE setComposer NOTIFY changed)
  Q_PROPERTY(QQuickItem* field READ field WRITE setField NOTIFY changed)

public:
  explicit ComposerKeys(QQuickItem* parent = nullptr);
  ~ComposerKeys() override;

  ComposerState* composer() const { return composer_; }
  void setComposer(ComposerState* composer);
  QQuickItem* field() const { return field_; }
  void setField(QQuickItem* field);

  /// Whether the chat is the topmost page of its window: no dialog, sheet, menu or page
  /// opened over it on the window's navigator.
  bool chatOnTop() const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void itemChange(ItemChange change, const ItemChangeData& value) override;

signals:
  void changed();

private:
  void listenTo(QQuickWindow* window);

  QPointer<ComposerState> composer_;
  QPointer<QQuickItem> field_;
  QPointer<QQuickWindow> window_;
};

} // namespace quorel
