#pragma once

// ContactsSync (features/contacts/contacts_sync.h) for QML: the main window's layer holds one,
// attached to the window's scope once the layer is built.
//
//   ContactsSyncLayer {}

#include "base/scope_link.h"
#include "features/contacts/contacts_sync.h"

#include <QObject>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace quorel {

class ContactsSyncLayer : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  QML_ELEMENT
  Q_INTERFACES(QQmlParserStatus)

public:
  explicit ContactsSyncLayer(QObject* parent = nullptr);

  void classBegin() override {}
  void componentComplete() override;

private:
  ContactsSync sync_;
};

} // namespace quorel
