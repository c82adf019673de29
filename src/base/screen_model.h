#pragma once

// The base of a screen's view model: its hold on the window's scope, whether a call is under
// way (`busy`), what the last one failed with (`error`), and one rule for calls that overlap.
//
//   class InviteModel : public ScreenModel {
//     void attach(Scope& scope) override { ScreenModel::attach(scope); ... }
//     void load()
//     {
//       HttpClient* api = scope_.read(apiClientProvider);
//       run([api, key = key_, owner = QPointer(this)]() { return api->get(..., {.owner = owner});
//       },
//           [this](const QJsonValue& reply) { preview_ = ...; emit changed(); });
//     }
//   };
//
// run(job, done) starts `job` (a callable giving a QCoro::Task) and makes it the screen's one
// current call: a call started earlier still runs, but its answer is dropped. A screen with a
// second, independent call (a link check beside the join) runs it in a lane of its own. `done` gets
// the answer only while the call is current, the model is alive and its window's scope is there;
// the job runs with no such guarantee past its first co_await, so it keeps to awaiting and
// leaves the model alone. A cancelled call (its owner or client went away) is swallowed; any
// other failure becomes `error` (the screen's errorFor(), which falls back to errorText()), or
// goes to the call's own `failed` handler.
//
// QML reads properties while it builds the model, before the scope is attached
// (componentComplete): everything read through `scope_` is null until then.

#include "base/scope_link.h"
#include "net/api_error.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>

#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace quorel {

class S;

class ScreenModel : public QObject, public QQmlParserStatus
{
  Q_OBJECT
  Q_INTERFACES(QQmlParserStatus)
  /// A call that shows progress is under way.
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  /// What the last call failed with, in the window's language; "" when it did not fail.
  Q_PROPERTY(QString error READ error NOTIFY changed)

public:
  explicit ScreenModel(QObject* parent = nullptr);
  ~ScreenModel() override;

  /// Binds the model to its window (C++ owners and tests; QML models find their window's scope
  /// themselves). Overrides call this first.
  virtual void attach(Scope& scope);

  bool busy() const { return busyLane_ >= 0; }
  QString error() const;
  bool hasError() const { return failed_; }

  void classBegin() override {}
  void componentComplete() override;

signals:
  void changed();

protected:
  struct RunOptions
  {
    /// The call shows as `busy` while it runs.
    bool busy = true;
    /// A call that succeeded still shows as busy: the screen is about to be replaced (a page the
    /// router places anew) and shows progress until then. A failed call clears it.
    bool keepBusy = false;
    /// Takes a failure instead of `error` (call fail() to show it too).
    std::function<void(const std::exception&)> failed = {};
    /// Runs when the call was cancelled while it was still current (its client was replaced).
    std::function<void()> cancelled = {};
    /// Calls of one lane replace each other; lanes do not touch each other's calls.
    int lane = 0;
  };

  /// Starts `job` as the current call; `done(answer)` (no argument for Task<void>) takes its
  /// answer if it still is current when the answer arrives.
  template <class Job, class Done> void run(Job job, Done done, RunOptions options);
  // Not a default argument: clang refuses `= {}` for a nested struct whose members have
  // initializers while the enclosing class is still being defined.
  template <class Job, class Done> void run(Job job, Done done)
  {
    run(std::move(job), std::move(done), RunOptions{});
  }

  /// Drops the calls under way in every lane (their answers will not be taken) and clears busy
  /// and error.
  void supersede();
  /// Drops the call under way in `lane` only (a newer input makes it moot before its successor
  /// starts); busy clears when it was that lane's, the error stays.
  void supersede(int lane);

  /// Whether a call is still the current one of its lane in a live window. A job of several
  /// steps that acts on the screen between them takes one while it starts (job() runs inside
  /// run(), its call then current) and asks it after each await.
  class Call
  {
  public:
    bool current() const { return model_ && model_->isCurrent(lane_, generation_); }

  private:
    friend class ScreenModel;
    QPointer<const ScreenModel> model_;
    int lane_ = 0;
    quint64 generation_ = 0;
  };
  /// The current call of `lane`.
  Call currentCall(int lane = 0) const;
  /// Shows `error` as the failure of the last call (a run's `failed` handler may call it).
  void fail(const std::exception& error);

  /// The text of a failed call: a screen's own table, falling back to errorText().
  virtual QString errorFor(const ApiError& error, const S& s) const;
  /// The text of a failure that is not a server's (a cache or a repository that went away).
  virtual QString otherErrorText(const S& s) const;

  /// The window's language; null without a scope.
  const S* language() const;

  ScopeLink scope_;

private:
  quint64 begin(int lane, bool busy);
  bool isCurrent(int lane, quint64 generation) const;
  /// The call of `lane` is over: busy clears when it was the busy one.
  void end(int lane);
  template <class Job, class Done>
  QCoro::Task<> drive(Job job, Done done, RunOptions options, quint64 generation);

  /// The current call's number, per lane.
  QHash<int, quint64> generations_;
  /// The lane whose current call shows as busy; -1 for none.
  int busyLane_ = -1;
  bool failed_ = false;
  std::optional<ApiError> failure_;
};

template <class Job, class Done> void ScreenModel::run(Job job, Done done, RunOptions options)
{
  const quint64 generation = begin(options.lane, options.busy);
  drive(std::move(job), std::move(done), std::move(options), generation);
}

template <class Job, class Done>
QCoro::Task<> ScreenModel::drive(Job job, Done done, RunOptions options, quint64 generation)
{
  using T = typename std::invoke_result_t<Job&>::value_type;
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
  QPointer<ScreenModel> self(this);
  std::optional<Value> value;
  std::exception_ptr failure;
  bool cancelled = false;
  try {
    // `job` lives in this frame, so what a coroutine lambda captured lives as long as its task.
    auto task = job();
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      value.emplace();
    } else {
      value.emplace(co_await std::move(task));
    }
  } catch (const ApiError& e) {
    if (e.isCancelled())
      cancelled = true;
    else
      failure = std::current_exception();
  } catch (const std::exception&) {
    failure = std::current_exception();
  }
  if (!self || !isCurrent(options.lane, generation))
    co_return;
  if (!options.keepBusy || cancelled || failure)
    end(options.lane);
  if (cancelled) {
    if (options.cancelled)
      options.cancelled();
  } else if (failure) {
    try {
      std::rethrow_exception(failure);
    } catch (const std::exception& e) {
      if (options.failed)
        options.failed(e);
      else
        fail(e);
    }
  } else if constexpr (std::is_void_v<T>) {
    done();
  } else {
    done(std::move(*value));
  }
  if (self)
    emit changed();
}

} // namespace quorel
