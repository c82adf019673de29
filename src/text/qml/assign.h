#pragma once

#include <utility>

namespace quorel {

/// Sets `member` to `value` when they differ; returns whether it changed. Property setters:
///
///   void Foo::setSize(qreal size) { if (assignChanged(size_, size)) relayout(); }
template <class T, class V> bool assignChanged(T& member, V&& value)
{
  if (member == value)
    return false;
  member = std::forward<V>(value);
  return true;
}

} // namespace quorel
