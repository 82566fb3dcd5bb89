#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace state {

namespace detail {
class Graph;
class Node;
} // namespace detail

enum class Lifetime {
    KeepAlive,   // lives as long as its container
    AutoDispose, // dropped once nothing watches or listens to it
};

// A provider declaration. Declarations are global constants; a container tells them apart by
// address and keeps their values, so one declaration serves every container.
class ProviderBase {
public:
    ProviderBase(QString name, Lifetime lifetime) : _name(std::move(name)), _lifetime(lifetime) {}
    virtual ~ProviderBase() = default;
    ProviderBase(const ProviderBase&) = delete;
    ProviderBase& operator=(const ProviderBase&) = delete;

    const QString& name() const { return _name; }
    bool autoDispose() const { return _lifetime == Lifetime::AutoDispose; }

    virtual std::unique_ptr<detail::Node> createNode(detail::Graph& graph) const = 0;

private:
    QString _name;
    Lifetime _lifetime;
};

// Replaces a provider's builder in one container; made by the providers' overrideWith… methods.
struct Override {
    const ProviderBase* provider = nullptr;
    std::function<std::unique_ptr<detail::Node>(detail::Graph&)> createNode;
};

} // namespace state
