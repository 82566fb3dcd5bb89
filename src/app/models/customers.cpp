#include "models/customers.h"

#include "models/json.h"

#include <QStringList>

#include <string_view>

namespace {

std::optional<QString> _text(const json::Value& value, std::string_view key) {
    return json::asString(json::at(value, key));
}

QString _text(const json::Value& value, std::string_view key, const QString& fallback) {
    return _text(value, key).value_or(fallback);
}

qint64 _int(const json::Value& value, std::string_view key) {
    return json::asInt(json::at(value, key)).value_or(0);
}

// Read in place: json::asJsonList would copy every element, nested values and all.
template <class Read> auto _list(const json::Value& value, std::string_view key, Read read) {
    static const json::Value emptyObject = json::Value::object();
    std::vector<decltype(read(emptyObject))> list;
    const json::Value& rows = json::at(value, key);
    if (!rows.is_array())
        return list;
    list.reserve(rows.size());
    for (const auto& row : rows)
        list.push_back(read(row.is_object() ? row : emptyObject));
    return list;
}

bool _filled(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

Customer Customer::fromJson(const json::Value& value) {
    Customer customer;
    customer._id = _int(value, "id");
    customer._name = _text(value, "name", customer._name);
    customer._documentType = _text(value, "document_type");
    customer._document = _text(value, "document");
    customer._complement = _text(value, "complement");
    customer._email = _text(value, "email");
    customer._phone = _text(value, "phone");
    customer._address = _text(value, "address");
    customer._city = _text(value, "city");
    customer._notes = _text(value, "notes");
    customer._isWalkIn = json::boolOrFalse(json::at(value, "is_walk_in"));
    return customer;
}

std::optional<QString> Customer::hint() const {
    QStringList parts;
    if (_filled(_document)) {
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
    const json::Value& customer = json::at(value, "customer");
    Debtor debtor;
    debtor._id = _int(customer, "id");
    debtor._name = _text(customer, "name", debtor._name);
    debtor._document = _text(customer, "document");
    debtor._phone = _text(customer, "phone");
    debtor._debt = _text(value, "debt", debtor._debt);
    return debtor;
}

Debtors Debtors::fromJson(const json::Value& value) {
    Debtors debtors;
    debtors._data = _list(value, "data", Debtor::fromJson);
    debtors._totalDebt = _text(value, "totalDebt", debtors._totalDebt);
    return debtors;
}

QMap<qint64, QString> Debtors::debtByCustomer() const {
    QMap<qint64, QString> debts;
    for (const Debtor& debtor : _data)
        debts.insert(debtor.id(), debtor.debt());
    return debts;
}

DebtPayment DebtPayment::fromJson(const json::Value& value) {
    DebtPayment payment;
    payment._id = _int(value, "id");
    payment._amount = _text(value, "amount", payment._amount);
    payment._method = _text(value, "method", payment._method);
    payment._paidAt = _text(value, "paid_at");
    payment._notes = _text(value, "notes");
    payment._createdBy = _text(value, "created_by", payment._createdBy);
    return payment;
}

DebtSale DebtSale::fromJson(const json::Value& value) {
    DebtSale sale;
    sale._id = _int(value, "id");
    sale._code = _text(value, "code", sale._code);
    sale._issuedAt = _text(value, "issued_at");
    sale._dueDate = _text(value, "due_date");
    sale._total = _text(value, "total", sale._total);
    sale._paid = _text(value, "paid", sale._paid);
    sale._balance = _text(value, "balance", sale._balance);
    sale._branchName = _text(json::at(value, "branch"), "name", sale._branchName);
    sale._payments = _list(value, "payments", DebtPayment::fromJson);
    return sale;
}

CustomerAccount CustomerAccount::fromJson(const json::Value& value) {
    CustomerAccount account;
    account._name = _text(json::at(value, "customer"), "name", account._name);
    account._debt = _text(value, "debt", account._debt);
    account._sales = _list(value, "sales", DebtSale::fromJson);
    return account;
}
