#pragma once

#include <utility>
#include <variant>

namespace vorka {

// A value or the reason there is none. Small stand-in for std::expected,
// which our compiler only offers in C++23 mode.
template <typename E>
struct Unexpected {
    E error;
};

template <typename E>
Unexpected<E> unexpected(E error)
{
    return Unexpected<E>{std::move(error)};
}

template <typename T, typename E>
class Expected {
public:
    Expected(T value) : m_data(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : m_data(std::in_place_index<1>, std::move(failure.error)) {}

    bool hasValue() const { return m_data.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    T &value() { return std::get<0>(m_data); }
    const T &value() const { return std::get<0>(m_data); }
    T &operator*() { return value(); }
    const T &operator*() const { return value(); }
    T *operator->() { return &value(); }
    const T *operator->() const { return &value(); }

    const E &error() const { return std::get<1>(m_data); }

    T valueOr(T fallback) const { return hasValue() ? value() : fallback; }

private:
    std::variant<T, E> m_data;
};

} // namespace vorka
