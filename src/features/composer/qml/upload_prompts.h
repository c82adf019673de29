#pragma once

// The window's side of prepareUploads: the "Preparing…" card, the "Send" quality sheet and the
// compression dialog, shown on the window's navigator for the item that asked.
//
//   auto prompts = std::make_shared<NavUploadPrompts>(scope, askingItem);
//   auto ready = co_await prepareUploads(prompts, &scope.read(videoFacilityProvider), files);
//
// The asking screen counts as present while its item exists, sits in a window and the scope
// is not going away.

#include "base/scope_link.h"
#include "features/composer/prepare_uploads.h"

#include <QPointer>
#include <QQuickItem>

namespace quorel {

class NavRoute;

class NavUploadPrompts : public UploadPrompts
{
public:
  NavUploadPrompts(Scope& scope, QQuickItem* asking);
  ~NavUploadPrompts() override;

  bool present() const override;
  void openPreparing() override;
  void closePreparing() override;
  QCoro::Task<std::optional<QualityChoice>> askQuality(UploadMeasure measure) override;
  void openProgress(CompressionProgress* progress) override;
  QCoro::Task<> closeProgress() override;

private:
  bool wide() const;

  ScopeLink scope_;
  QPointer<QQuickItem> asking_;
  QPointer<NavRoute> preparing_;
  QPointer<NavRoute> progress_;
};

} // namespace quorel
