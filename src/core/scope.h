/*
 * Declares a QObject subclass that adds only the inherited constructors.
 */
#pragma once

#include <QObject>

namespace quorel {

class Scope : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
};

} // namespace quorel
