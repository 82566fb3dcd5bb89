#pragma once

#include "platform/state/provider_base.h"

#include <QString>

#include <concepts>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace state {

// One provider per argument, arguments compared by value: `productProvider(42)` is the same
// provider every time. P is the kind of provider (Provider<T>, AsyncProvider<T>, …); the builder
// takes the argument after the Ref (a notifier family's builder makes the notifier from it).
template <typename Arg, typename P> class Family {
    static_assert(std::equality_comparable<Arg>, "family arguments are compared by value");

public:
    using Builder = typename P::template FamilyBuilder<Arg>;

    Family(QString name, Builder builder, Lifetime lifetime = Lifetime::KeepAlive)
        : _name(std::move(name)), _builder(std::move(builder)), _lifetime(lifetime) {}
    Family(const Family&) = delete;
    Family& operator=(const Family&) = delete;

    const P& operator()(const Arg& arg) const {
        for (const auto& [key, member] : _members)
            if (key == arg)
                return *member;
        auto member =
            P::template member<Arg>(_name + "(" + describe(arg) + ")", _builder, arg, _lifetime);
        const P& result = *member;
        _members.emplace_back(arg, std::move(member));
        return result;
    }

    template <typename F> void forEach(F callback) const {
        for (const auto& [key, member] : _members)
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
    mutable std::vector<std::pair<Arg, std::unique_ptr<P>>> _members;
};

} // namespace state
