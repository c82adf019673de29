#pragma once

// What became of each attempt to save a file to disk. The downloads service adds one outcome
// per attempt; the main window shows a toast for each (none for a dismissed save dialog).
//
//   scope.read(saveOutcomesProvider).add(SaveOutcome::downloads);

#include "base/scope.h"
#include "kit/toasts.h"
#include "l10n/s.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace quorel {

enum class SaveOutcome
{
  /// Saved where the user chose in the save dialog.
  files,
  /// Copied into the user's downloads folder.
  downloads,
  /// The save failed.
  failed,
  /// The user dismissed the save dialog.
  cancelled
};

/// The window's stream of save outcomes; never closed.
class SaveOutcomes : public QObject
{
  Q_OBJECT
public:
  using QObject::QObject;
  void add(SaveOutcome outcome) { emit added(outcome); }

signals:
  void added(quorel::SaveOutcome outcome);
};

extern const Provider<SaveOutcomes> saveOutcomesProvider;

/// The toast of an outcome in the language of `s`; none for `cancelled`.
std::optional<QString> saveOutcomeText(SaveOutcome outcome, const S& s);

/// The main window's save toasts: one toast per outcome while it lives.
class SaveToasts : public QObject
{
  Q_OBJECT
public:
  SaveToasts(SaveOutcomes& outcomes, Toasts& toasts, std::function<const S&()> language,
             QObject* parent = nullptr);
};

} // namespace quorel
