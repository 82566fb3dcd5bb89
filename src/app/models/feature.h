/*
 * Turns a module into a small value that wraps an index from 0 to 13, so features are cheap to
 * copy, compare and hash. Outside code starts from the named constants or from fromApi, which
 * gives none when nothing matches. The index is the whole state: equality and qHash use it alone,
 * so equal features hash alike.
 */
#pragma once

#include "core/json/json_value.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>

// A company module that the service switches on per company.
class Feature {
public:
    static const Feature billing;
    static const Feature inventory;
    static const Feature branches;
    static const Feature cashRegister;
    static const Feature qrPayments;
    static const Feature staff;
    static const Feature offlineQr;
    static const Feature expenses;
    static const Feature discountCodes;
    static const Feature mixedPayments;
    static const Feature combos;
    static const Feature cashCarryover;
    static const Feature digitalMenu;
    static const Feature onlineStore;

    // Must grow together with the constants: it fixes the size of the array from values(), and the
    // indices run without gaps from 0 to count - 1.
    static constexpr int count = 14;
    static const std::array<Feature, count>& values();

    // Exact, case-sensitive match of the server's text; anything that is not a text is none.
    static std::optional<Feature> fromApi(const json::Value& value);
    static std::optional<Feature> fromApi(const QString& text);

    constexpr int index() const { return _index; }
    QString api() const;
    QString label() const;
    // "Feature.cashRegister"
    QString toString() const;

    friend constexpr bool operator==(Feature, Feature) = default;
    friend size_t qHash(Feature feature, size_t seed = 0) noexcept {
        return ::qHash(feature._index, seed);
    }

private:
    // Private, so that no caller can build a feature with an index outside the defined ones.
    constexpr explicit Feature(int index) : _index(index) {}

    int _index;
};

// Defined after the class because Feature is still incomplete inside its own body, where a
// constexpr member of that type cannot be initialised.
inline constexpr Feature Feature::billing{0};
inline constexpr Feature Feature::inventory{1};
inline constexpr Feature Feature::branches{2};
inline constexpr Feature Feature::cashRegister{3};
inline constexpr Feature Feature::qrPayments{4};
inline constexpr Feature Feature::staff{5};
inline constexpr Feature Feature::offlineQr{6};
inline constexpr Feature Feature::expenses{7};
inline constexpr Feature Feature::discountCodes{8};
inline constexpr Feature Feature::mixedPayments{9};
inline constexpr Feature Feature::combos{10};
inline constexpr Feature Feature::cashCarryover{11};
inline constexpr Feature Feature::digitalMenu{12};
inline constexpr Feature Feature::onlineStore{13};
