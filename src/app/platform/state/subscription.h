#pragma once

#include <memory>

namespace state {

namespace detail {
struct ListenerEntry;
} // namespace detail

// Keeps a listener registered until it is closed, destroyed or its container goes.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::shared_ptr<detail::ListenerEntry> entry);
    Subscription(Subscription&& other) noexcept = default;
    Subscription& operator=(Subscription&& other) noexcept;
    ~Subscription();

    void close();
    bool isActive() const;

private:
    std::shared_ptr<detail::ListenerEntry> _entry;
};

} // namespace state
