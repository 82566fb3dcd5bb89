/*
 * Builds customers, debtors and credit accounts from JSON. Containers hand their list elements to
 * the element type's own fromJson, so a CustomerAccount reads its DebtSale entries and each of
 * those reads its DebtPayment entries. Amounts stay text all the way from the answer to the
 * accessors, and nothing here adds or compares them. The customer hint is the one text composed
 * here rather than taken from the answer.
 */
#include "models/customers.h"

#include "core/json/field_readers.h"
#include "core/json/json.h"

#include <QStringList>

namespace {

// Treats an absent text and an empty one alike. The presence test has to come first, because
// dereferencing an empty optional is undefined behaviour.
bool _filled(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

Customer Customer::fromJson(const json::Value& value) {
    Customer customer;
    customer._id = fields::integer(value, "id", 0);
    customer._name = fields::text(value, "name", customer._name);
    customer._documentType = fields::text(value, "document_type");
    customer._document = fields::text(value, "document");
    customer._complement = fields::text(value, "complement");
    customer._email = fields::text(value, "email");
    customer._phone = fields::text(value, "phone");
    customer._address = fields::text(value, "address");
    customer._city = fields::text(value, "city");
    customer._notes = fields::text(value, "notes");
    customer._isWalkIn = json::boolOrFalse(json::at(value, "is_walk_in"));
    return customer;
}

std::optional<QString> Customer::hint() const {
    QStringList parts;
    if (_filled(_document)) {
        // With type "CI", document "123" and complement "1B" the text grows from "CI 123" to "CI
        // 123-1B". Without a type it starts with a space, which the trim below removes. A
        // complement without a document is ignored.
        QString document = _documentType.value_or(QString()) + u' ' + *_document;
        if (_filled(_complement))
            document += u'-' + *_complement;
        document = document.trimmed();
        // A document of blanks alone identifies nobody.
        if (!document.isEmpty())
            parts << document;
    }
    if (_filled(_phone))
        parts << *_phone;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(QStringLiteral(" · "));
}

Debtor Debtor::fromJson(const json::Value& value) {
    // The person's details sit in the nested "customer" object, while the debt is read from the
    // row around it.
    const json::Value& customer = json::at(value, "customer");
    Debtor debtor;
    debtor._id = fields::integer(customer, "id", 0);
    debtor._name = fields::text(customer, "name", debtor._name);
    debtor._document = fields::text(customer, "document");
    debtor._phone = fields::text(customer, "phone");
    debtor._debt = fields::text(value, "debt", debtor._debt);
    return debtor;
}

Debtors Debtors::fromJson(const json::Value& value) {
    Debtors debtors;
    debtors._data = fields::list(value, "data", Debtor::fromJson);
    debtors._totalDebt = fields::text(value, "totalDebt", debtors._totalDebt);
    return debtors;
}

QMap<qint64, QString> Debtors::debtByCustomer() const {
    QMap<qint64, QString> debts;
    // Inserting overwrites an existing key, so walking the rows in list order is what lets the
    // later one win. Rows whose id fell back to 0 share a single entry, and the map iterates by
    // id, not in the server's order.
    for (const Debtor& debtor : _data)
        debts.insert(debtor.id(), debtor.debt());
    return debts;
}

DebtPayment DebtPayment::fromJson(const json::Value& value) {
    DebtPayment payment;
    payment._id = fields::integer(value, "id", 0);
    payment._amount = fields::text(value, "amount", payment._amount);
    payment._method = fields::text(value, "method", payment._method);
    payment._paidAt = fields::text(value, "paid_at");
    payment._notes = fields::text(value, "notes");
    payment._createdBy = fields::text(value, "created_by", payment._createdBy);
    return payment;
}

DebtSale DebtSale::fromJson(const json::Value& value) {
    DebtSale sale;
    sale._id = fields::integer(value, "id", 0);
    sale._code = fields::text(value, "code", sale._code);
    sale._issuedAt = fields::text(value, "issued_at");
    sale._dueDate = fields::text(value, "due_date");
    sale._total = fields::text(value, "total", sale._total);
    sale._paid = fields::text(value, "paid", sale._paid);
    // Taken as sent, not worked out from the total and the paid amount or from the payments below.
    sale._balance = fields::text(value, "balance", sale._balance);
    sale._branchName = fields::text(json::at(value, "branch"), "name", sale._branchName);
    sale._payments = fields::list(value, "payments", DebtPayment::fromJson);
    return sale;
}

CustomerAccount CustomerAccount::fromJson(const json::Value& value) {
    CustomerAccount account;
    account._name = fields::text(json::at(value, "customer"), "name", account._name);
    account._debt = fields::text(value, "debt", account._debt);
    account._sales = fields::list(value, "sales", DebtSale::fromJson);
    return account;
}
