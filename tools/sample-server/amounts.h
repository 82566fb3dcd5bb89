#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

// Exact fixed-point amounts, never double, so that the server's totals agree with the client's
// exact decimals: money in thousandths of a cent (a price times a weighed quantity stays
// exact), quantities in thousandths.
namespace amounts {

constexpr int moneyScale = 5;
constexpr int quantityScale = 3;

// A decimal text ("45.5", "-3", "0.125") scaled to `scale` places, rounding half away from
// zero; none for anything else.
std::optional<std::int64_t> parse(const std::string& text, int scale);

// A JSON number or decimal text, scaled; none for other kinds.
std::optional<std::int64_t> fromJson(const nlohmann::ordered_json& value, int scale);

// `units` × `scaledQuantity` / 10^quantityScale, rounded half away from zero.
std::int64_t times(std::int64_t units, std::int64_t scaledQuantity);

// The amount rounded half away from zero to a whole cent, still in thousandths of a cent.
std::int64_t toCent(std::int64_t amount);

// Money rounded half away from zero to the cent: "45.50".
std::string money(std::int64_t amount);

// Money with every place it holds, shortest: "19.975"; reads back to the same amount.
std::string exactMoney(std::int64_t amount);

// Thousandths in their shortest form: "2", "1.5", "0.125".
std::string quantity(std::int64_t thousandths);

} // namespace amounts
