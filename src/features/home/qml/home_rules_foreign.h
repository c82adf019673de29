#pragma once

// The home screen's tab numbers as QML sees them (the enum lives in features/home/home_rules.h):
// `HomeRules.AppsTab`.

#include "features/home/home_rules.h"

#include <QtQml/qqml.h>

namespace quorel::home::qml {

namespace HomeRulesForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(quorel::home)
QML_NAMED_ELEMENT(HomeRules)
} // namespace HomeRulesForeign

} // namespace quorel::home::qml
