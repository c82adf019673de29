#include "features/chatpicker/qml/forward_sheet.h"

#include "kit/toasts.h"
#include "l10n/language.h"
#include "l10n/s.h"

using namespace Qt::StringLiterals;

namespace quorel {

// Stands in until forwarding is built: it says so and sends nothing.
QCoro::Task<bool> showForwardSheet(Scope& scope, qint64 fromRoom, QList<qint64> seqs)
{
  Q_UNUSED(fromRoom)
  Q_UNUSED(seqs)
  const S& s = scope.read(languageProvider).s();
  scope.read(toastsProvider)
      .show(s.t(u"Forward · coming soon"_s, u"هدایت · به‌زودی"_s));
  co_return false;
}

} // namespace quorel
