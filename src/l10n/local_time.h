#pragma once

namespace quorel {

/// Makes local-time conversions cheap for the life of the process. Without a TZ variable the C
/// library re-reads the zone file on every conversion, which made each local QDateTime cost
/// microseconds; pointing TZ at the system's zone file keeps the same zone and reads it once.
/// Call it once at start, before any thread is started. A TZ already set is left alone.
void cacheLocalTimeZone();

} // namespace quorel
