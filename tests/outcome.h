#pragma once

// Follows a coroutine task without waiting for it: the test goes on (advances a FakeClock,
// destroys objects) and checks later whether and how the task ended.
//
//   auto call = track(client.get(u"/slow"_s));
//   clock.advance(30'000);
//   QTRY_VERIFY(call->done);
//   QCOMPARE(call->errorKind(), ApiError::Kind::Timeout);

#include "net/api_error.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace quorel::test {

template <typename T> struct Outcome
{
  using Value = std::conditional_t<std::is_void_v<T>, bool, T>;
  bool done = false;
  std::optional<Value> value;
  std::exception_ptr error;

  /// The ApiError the task failed with, if it failed with one.
  std::optional<ApiError> apiError() const
  {
    if (!error)
      return std::nullopt;
    try {
      std::rethrow_exception(error);
    } catch (const ApiError& e) {
      return e;
    } catch (...) {
      return std::nullopt;
    }
  }
};

template <typename T> std::shared_ptr<Outcome<T>> track(QCoro::Task<T>&& task)
{
  auto outcome = std::make_shared<Outcome<T>>();
  [](QCoro::Task<T> t, std::shared_ptr<Outcome<T>> o) -> QCoro::Task<> {
    try {
      if constexpr (std::is_void_v<T>) {
        co_await std::move(t);
        o->value = true;
      } else {
        o->value.emplace(co_await std::move(t));
      }
    } catch (...) {
      o->error = std::current_exception();
    }
    o->done = true;
  }(std::move(task), outcome);
  return outcome;
}

} // namespace quorel::test
