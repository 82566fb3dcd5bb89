#pragma once

#include "platform/state/provider_base.h"

#include <QHashFunctions>
#include <QString>

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace state {

namespace detail {

template <typename T>
concept QtHashable = requires(const T& value, std::size_t seed) {
    { qHash(value, seed) } -> std::convertible_to<std::size_t>;
};

template <typename T>
concept StdHashable = requires(const T& value) {
    { std::hash<T>{}(value) } -> std::convertible_to<std::size_t>;
};

// qHash where Qt or the argument's own namespace has one (integers, QString, std::pair, a struct
// with a `qHash(const S&, size_t seed)` beside it), else std::hash.
template <typename Arg> struct FamilyHash {
    std::size_t operator()(const Arg& arg) const {
        if constexpr (QtHashable<Arg>)
            return qHash(arg, 0);
        else
            return std::hash<Arg>{}(arg);
    }
};

} // namespace detail

// One provider per argument, arguments compared by value: `productProvider(42)` is the same
// provider every time. P is the kind of provider (Provider<T>, AsyncProvider<T>, …); the builder
// takes the argument after the Ref (a notifier family's builder makes the notifier from it).
//
// Arguments are looked up by hash. A struct argument brings its own beside its ==, for instance
//     friend size_t qHash(const Range& r, size_t seed) { return qHashMulti(seed, r.from, r.to); }
template <typename Arg, typename P> class Family {
    static_assert(std::equality_comparable<Arg>, "family arguments are compared by value");
    static_assert(detail::QtHashable<Arg> || detail::StdHashable<Arg>,
                  "family arguments are looked up by hash: give the argument a "
                  "qHash(const Arg&, size_t seed) in its own namespace");

public:
    using Builder = typename P::template FamilyBuilder<Arg>;

    Family(QString name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
        : _name(std::move(name)), _builder(std::move(builder)), _lifetime(lifetime) {}
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    const P& operator()(const Arg& arg) const {
        if (const auto found = _index.find(arg); found != _index.end())
            return *found->second;
        auto member =
            P::template member<Arg>(_name + "(" + describe(arg) + ")", _builder, arg, _lifetime);
        const P& result = *member;
        _members.push_back(std::move(member));
        _index.emplace(arg, &result);
        return result;
    }

    // In the order the members were first asked for.
    template <typename F> void forEach(F callback) const {
        for (const auto& member : _members)
            callback(*member);
    }

private:
    static QString describe(const Arg& arg) {
        if constexpr (std::is_convertible_v<Arg, QString>)
            return arg;
        else if constexpr (std::is_arithmetic_v<Arg>)
            return QString::number(arg);
        else
            return QStringLiteral("…");
    }

    QString _name;
    Builder _builder;
    Lifetime _lifetime;
    // Members outlive every container, as declarations do; a few small objects per argument.
    // Each sits in its own allocation, so its address, which identifies it, never moves.
    mutable std::vector<std::unique_ptr<P>> _members;
    mutable std::unordered_map<Arg, const P*, detail::FamilyHash<Arg>> _index;
};

} // namespace state
