#pragma once

// Blocking waits on coroutine tasks for tests: runs a nested event loop until the task ends,
// then returns its result or rethrows its exception (QCoro::waitFor would wait forever on a
// task that throws).

#include <QCoro/QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>

namespace quorel::test {

template <typename T> T await(QCoro::Task<T>&& task)
{
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  std::optional<T> result;
  [](QCoro::Task<T> t, QEventLoop& loop, bool& done, std::exception_ptr& error,
     std::optional<T>& result) -> QCoro::Task<> {
    try {
      result.emplace(co_await std::move(t));
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  }(std::move(task), loop, done, error, result);
  if (!done)
    loop.exec();
  if (error)
    std::rethrow_exception(error);
  return std::move(*result);
}

inline void await(QCoro::Task<>&& task)
{
  QEventLoop loop;
  bool done = false;
  std::exception_ptr error;
  [](QCoro::Task<> t, QEventLoop& loop, bool& done, std::exception_ptr& error) -> QCoro::Task<> {
    try {
      co_await std::move(t);
    } catch (...) {
      error = std::current_exception();
    }
    done = true;
    loop.quit();
  }(std::move(task), loop, done, error);
  if (!done)
    loop.exec();
  if (error)
    std::rethrow_exception(error);
}

} // namespace quorel::test
