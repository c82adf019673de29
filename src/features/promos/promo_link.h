#pragma once

// Where a promotion's link leads: an address of the application itself ("/rooms/12", opened
// by the router), a web address (http or https only, opened in the browser), or nowhere.
// "//host/..." is a web address without a scheme, never an in-app path.

#include <QString>

namespace quorel {

struct PromoLink
{
  enum Kind
  {
    None,
    InApp,
    External
  };
  Kind kind = None;
  QString target;

  bool operator==(const PromoLink&) const = default;
};

PromoLink promoLinkTarget(const QString& link);

} // namespace quorel
