#pragma once

// The update screens' view model (module Quorel.Features.Update) over the window's
// UpdateNotifier: the pill, the update card, "What's new" and their release notes.
//
//   UpdateModel { id: updates }                       // the state, for the pill and the card
//   UpdateModel { watcher: true; onWhatsNew: notes => ... }   // the main window's layer
//
// `notes` and the argument of whatsNew are lists of {version, date (a Date or null),
// sections: [{title, label, tone, items}]}; `tone` is "added", "changed", "fixed" or "other".

#include "base/screen_model.h"
#include "features/update/release_notes.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace quorel {

class UpdateNotifier;
class ClockTimer;

class UpdateModel : public quorel::ScreenModel
{
  Q_OBJECT
  QML_ELEMENT
  /// "none", "available", "downloading" or "ready".
  Q_PROPERTY(QString phase READ phase NOTIFY changed)
  Q_PROPERTY(QString version READ version NOTIFY changed)
  Q_PROPERTY(QString buildVersion READ buildVersion NOTIFY changed)
  /// 0..1, or -1 without progress.
  Q_PROPERTY(double progress READ progress NOTIFY changed)
  Q_PROPERTY(int percent READ percent NOTIFY changed)
  Q_PROPERTY(bool failed READ failed NOTIFY changed)
  /// The main button opens the download page instead of installing.
  Q_PROPERTY(bool web READ web NOTIFY changed)
  Q_PROPERTY(bool pillVisible READ pillVisible NOTIFY changed)
  Q_PROPERTY(QVariantList notes READ notes NOTIFY changed)
  /// Starts the checker and, 3 s later, decides "What's new" (the main window's layer).
  Q_PROPERTY(bool watcher READ watcher WRITE setWatcher NOTIFY watcherChanged)

public:
  static constexpr int whatsNewDelayMs = 3000;

  explicit UpdateModel(QObject* parent = nullptr);
  ~UpdateModel() override;

  void attach(Scope& scope) override;

  QString phase() const;
  QString version() const;
  QString buildVersion() const;
  double progress() const;
  int percent() const;
  bool failed() const;
  bool web() const;
  bool pillVisible() const;
  QVariantList notes() const;
  bool watcher() const { return watcher_; }
  void setWatcher(bool on);

  /// The card's main button: download and install, or open the download page.
  Q_INVOKABLE void mainAction();
  Q_INVOKABLE void cancelDownload();

  static QVariantList notesToList(const QList<ReleaseNotes>& notes);

signals:
  void watcherChanged();
  /// "What's new" should open with these notes.
  void whatsNew(const QVariantList& notes);

private:
  void startWatching();
  void decideWhatsNew();

  QPointer<UpdateNotifier> notifier_;
  std::unique_ptr<ClockTimer> delay_;
  bool watcher_ = false;
  bool watching_ = false;
};

} // namespace quorel
