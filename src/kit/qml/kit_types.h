#pragma once

// The kit's logic types as QML sees them (they live in src/kit), and the base of the
// screens' view models (src/base).

#include "base/screen_model.h"
#include "kit/navigator.h"
#include "kit/router.h"
#include "kit/toasts.h"

#include <QtQml/qqml.h>

namespace quorel {

struct NavigatorForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::Navigator)
  QML_NAMED_ELEMENT(Navigator)
};

struct NavRouteForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::NavRoute)
  QML_NAMED_ELEMENT(NavRoute)
  QML_UNCREATABLE("Routes come from a navigator")
};

struct ToastsForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::Toasts)
  QML_ANONYMOUS
};

struct RouterForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::Router)
  QML_ANONYMOUS
};

struct ScreenModelForeign
{
  Q_GADGET
  QML_FOREIGN(quorel::ScreenModel)
  QML_ANONYMOUS
};

} // namespace quorel
