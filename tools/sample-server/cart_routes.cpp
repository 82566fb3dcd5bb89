/*
 * Answers whether a discount code applies to a subtotal and how much it takes off. The checks run
 * in order, from company and subtotal to code, last day and minimum, and the first that fails
 * decides the reply. All sums are scaled integers from amounts, turned into text only for the
 * answer.
 */
#include "routes.h"

#include "amounts.h"
#include "sales.h"
#include "server.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

// The demo's discount codes, the same in every company.
struct DiscountCode {
    // Written in capitals without outer blanks, because the typed code is trimmed and upper-cased
    // before an exact comparison: " finde15 " finds FINDE15.
    const char* code;
    // Percent off the subtotal, or a fixed amount; one of them.
    int percent = 0;
    // Amounts are decimal texts that parse must accept, as the handler uses its result without
    // checking it.
    const char* amount = "0";
    // Least subtotal the code needs.
    const char* minimum = "0";
    // Last business day it holds; none: no end.
    std::optional<QDate> until;
};

const DiscountCode codes[] = {
    {.code = "BIENVENIDA", .percent = 10},
    {.code = "MENOS5", .amount = "5"},
    {.code = "FINDE15", .percent = 15, .minimum = "100"},
    {.code = "VERANO2024", .percent = 20, .until = QDate(2024, 3, 20)},
};

const DiscountCode* codeNamed(const std::string& typed) {
    for (const DiscountCode& code : codes)
        if (typed == code.code)
            return &code;
    return nullptr;
}

} // namespace

void addCartRoutes(SampleServer& server) {
    server.add("GET", "/discount-codes/check", [](const Request& request, const Caller& caller) {
        if (!caller.organization)
            return failure(403, "No perteneces a ninguna empresa.");
        const std::string typed = request.query.queryItemValue("code", QUrl::FullyDecoded)
                                      .trimmed()
                                      .toUpper()
                                      .toStdString();
        const std::optional<std::int64_t> subtotal = amounts::parse(
            request.query.queryItemValue("subtotal", QUrl::FullyDecoded).toStdString(),
            amounts::moneyScale);
        if (!subtotal || *subtotal < 0)
            return fieldFailure(400, "subtotal", "El subtotal no es un monto válido.");
        const DiscountCode* code = codeNamed(typed);
        if (!code)
            return failure(404, "No existe un código de descuento con ese nombre.");
        // The last day itself still counts: VERANO2024 holds through 20 March 2024. The day
        // compared is the business day, not the UTC date.
        if (code->until && businessDay(QDateTime::currentDateTimeUtc()) > *code->until)
            return failure(400, "El código venció el " +
                                    code->until->toString("dd/MM/yyyy").toStdString() + ".");
        const std::int64_t minimum = *amounts::parse(code->minimum, amounts::moneyScale);
        if (*subtotal < minimum)
            return failure(400, "El código pide una compra de al menos Bs " +
                                    amounts::money(minimum) + ".");
        // A percent of 0 marks a fixed amount. Multiplying before dividing keeps the fraction for
        // toCent: 15 percent of 133.33 is 13333000 * 15 / 100 = 1999950, rounded to 2000000, or
        // 20.00.
        const std::int64_t off = code->percent ? amounts::toCent(*subtotal * code->percent / 100)
                                               : *amounts::parse(code->amount, amounts::moneyScale);
        // A discount never exceeds the purchase: MENOS5 on a subtotal of 3.00 takes off 3.00.
        const std::int64_t discount = std::min(off, *subtotal);
        Json answer = {{"code", code->code},
                       {"discount", amounts::money(discount)},
                       {"subtotal", amounts::money(*subtotal)}};
        // The key is present only for percentage codes, so a client must not expect it for fixed
        // amounts.
        if (code->percent)
            answer["percent"] = code->percent;
        return Reply::json(200, answer);
    });
}
