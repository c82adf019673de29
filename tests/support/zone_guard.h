#pragma once

// Sets the process's time zone for one test and puts the old one back.
//
//   const ZoneGuard zone("Asia/Tehran");

#include <QByteArray>
#include <QtGlobal>

#include <ctime>

namespace quorel::test {

class ZoneGuard
{
public:
  explicit ZoneGuard(const QByteArray& zone)
      : old_(qgetenv("TZ"))
      , had_(qEnvironmentVariableIsSet("TZ"))
  {
    qputenv("TZ", zone);
    tzset();
  }
  ~ZoneGuard()
  {
    if (had_)
      qputenv("TZ", old_);
    else
      qunsetenv("TZ");
    tzset();
  }
  ZoneGuard(const ZoneGuard&) = delete;
  ZoneGuard& operator=(const ZoneGuard&) = delete;

private:
  QByteArray old_;
  bool had_;
};

} // namespace quorel::test
