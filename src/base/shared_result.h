#pragma once

// A result that several coroutines can wait for: the first caller starts the work, later
// callers join it, and all of them resume (in the order they started waiting) when it is set.
//
//   std::shared_ptr<SharedResult<Session>> pending = ...;
//   SharedResult<Session>::Awaiter waiting{pending}; // a named awaiter (GCC 12)
//   Session s = co_await waiting;                    // rethrows the error, if one was set
//
// Waiters get a copy of the value. Setting resumes them at once, on the setter's stack; a
// result is set only once (later sets are ignored).

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

namespace quorel {

template <typename T> class SharedResult
{
public:
  using Value = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

  bool isDone() const { return done_; }

  void setValue(Value value = {})
  {
    if (done_)
      return;
    value_.emplace(std::move(value));
    finish();
  }

  void setError(std::exception_ptr error)
  {
    if (done_)
      return;
    error_ = std::move(error);
    finish();
  }

  struct Awaiter
  {
    std::shared_ptr<SharedResult> result;

    bool await_ready() const noexcept { return result->done_; }
    void await_suspend(std::coroutine_handle<> h) { result->waiters_.push_back(h); }
    T await_resume() const
    {
      if (result->error_)
        std::rethrow_exception(result->error_);
      if constexpr (!std::is_void_v<T>)
        return *result->value_;
    }
  };

private:
  void finish()
  {
    done_ = true;
    // Waiters may drop the last other reference to this result while they run.
    std::vector<std::coroutine_handle<>> waiting = std::move(waiters_);
    waiters_.clear();
    for (std::coroutine_handle<> h : waiting)
      h.resume();
  }

  bool done_ = false;
  std::optional<Value> value_;
  std::exception_ptr error_;
  std::vector<std::coroutine_handle<>> waiters_;
};

} // namespace quorel
