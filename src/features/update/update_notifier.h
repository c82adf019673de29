#pragma once

// UpdateNotifier (`updateProvider`): what the application knows of a newer release.
//
// Reading the provider starts the checker: one check 20 s later, then one every 6 hours, on
// the window's clock. A check asks the signed-in workspace for GET /app/release (no check
// while signed out) and moves the state:
//
//   none --newer release--> available --background download verified--> ready
//   available --user download (downloadAndInstall)--> downloading --done/failed/cancelled-->
//   available any --latest release not newer--> none
//
// Downloaded code is installed only when it comes from the build's own server over HTTPS
// (`UpdateSettings::trustedServer`; tests may allow a loopback server with `allowLoopback`),
// with a digest, onto an installation that can replace itself. Otherwise the state says so
// with `mode` Web: the update card offers the download page (`downloadPage`) and nothing is
// downloaded. A release without a digest is never downloaded and never becomes ready.
//
// The file goes to "<name>.part" in the update folder, streamed through the HTTP client's
// download (never held in memory), is checked against the digest (a mismatch deletes the
// ".part"), renamed, and the marker `update.json` written. Being checked, the download may
// follow https redirects to another origin (a file host), without credentials. One download per
// version runs at a time; a user-started download joins the background one and shows its progress.

#include "base/clock.h"
#include "base/prefs_store.h"
#include "base/scope.h"
#include "base/shared_result.h"
#include "features/update/release_notes.h"
#include "features/update/update_files.h"
#include "net/http_client.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quorel {

enum class UpdatePhase
{
  None,
  Available,
  Downloading,
  Ready
};

/// How the update card's main button acts: Auto downloads and installs in the application;
/// Web opens the download page.
enum class UpdateMode
{
  Auto,
  Web
};

struct UpdateState
{
  UpdatePhase phase = UpdatePhase::None;
  std::optional<QString> version;
  std::optional<QString> url;
  QString sha256;
  QList<ReleaseNotes> notes;
  std::optional<double> progress;
  bool failed = false;
  UpdateMode mode = UpdateMode::Auto;

  /// A copy with `phase` and `failed` kept unless given; `progress` always from the argument.
  UpdateState copyWith(std::optional<UpdatePhase> phase = {}, std::optional<double> progress = {},
                       std::optional<bool> failed = {}) const;
};

/// Where and from whom updates come.
struct UpdateSettings
{
  UpdateFolder folder = UpdateFolder::standard();
  QString buildVersion;
  /// The only workspace whose releases are installed (the build's default server).
  QString trustedServer;
  /// Tests: a loopback trusted server over plain HTTP counts as trusted.
  bool allowLoopback = false;
  /// This installation can replace itself (see features/update/installers.h).
  bool canSelfInstall = false;

  /// The build's own settings.
  static UpdateSettings standard();
};

extern const Provider<UpdateSettings> updateSettingsProvider;

class UpdateNotifier : public QObject
{
  Q_OBJECT
public:
  static constexpr int firstCheckMs = 20'000;
  static constexpr int checkPeriodMs = 6 * 60 * 60 * 1000;

  /// Reads the session and the API client of `scope` at each check.
  UpdateNotifier(Scope& scope, UpdateSettings settings, Clock& clock, QObject* parent = nullptr);
  ~UpdateNotifier() override;

  const UpdateState& state() const { return state_; }
  const UpdateSettings& settings() const { return settings_; }
  /// The service's download page ("<server>/apps").
  QString downloadPage() const;

  /// Asks for the latest release and moves the state; never throws.
  QCoro::Task<> check();
  /// The notes of the versions after `from` up to the build version (empty on any failure).
  QCoro::Task<QList<ReleaseNotes>> notesFor(QString from);
  /// The user-started download (Auto mode only).
  QCoro::Task<> downloadAndInstall();
  /// Stops a user-started download at its next progress report.
  void cancelDownload() { cancel_ = true; }

  /// Downloads `url` for `version` and verifies it against `sha256`; the stored path, or none.
  QCoro::Task<std::optional<QString>> downloadUpdate(QString sha256, QString url, QString version);
  /// The path of an already downloaded file of `version`, or none.
  std::optional<QString> downloadedUpdate(const QString& version) const;

signals:
  void changed();

private:
  using Download = SharedResult<std::optional<QString>>;

  void setState(UpdateState state);
  bool fromTrustedServer() const;
  bool acceptableDownload(const QString& url) const;
  QCoro::Task<std::optional<QJsonObject>> fetchRelease();
  QCoro::Task<> runDownload(std::shared_ptr<Download> result, QString sha256, QString url,
                            QString version);
  void onProgress(qint64 received, qint64 total);

  Scope& scope_;
  UpdateSettings settings_;
  Clock& clock_;
  std::unique_ptr<ClockTimer> first_;
  std::unique_ptr<ClockTimer> periodic_;
  std::unique_ptr<HttpClient> plain_;
  UpdateState state_;
  QHash<QString, std::shared_ptr<Download>> running_;
  bool cancel_ = false;
};

extern const Provider<UpdateNotifier> updateProvider;

/// The "What's new" decision of the main window, taken once per start: the notes to show, or
/// none. Records the build version under "last_run_version" as it decides.
QCoro::Task<QList<ReleaseNotes>> whatsNewNotes(UpdateNotifier& updates,
                                               std::shared_ptr<PrefsStore> prefs);

} // namespace quorel
