#pragma once

#include "core/json/json_value.h"
#include "models/customers.h"
#include "platform/state/container.h"
#include "widgets/sheets/sheet_panel.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>
#include <utility>

class ApiClient;
class AppButton;
class LabeledField;
class QLineEdit;
class TextArea;
template <typename T> class SelectField;

namespace customer_form {

// The customer form as a sheet, creating one when `customer` is none; the saved customer, or none
// when it was closed without saving.
QCoro::Task<std::optional<Customer>> showCustomerForm(QWidget* context,
                                                      std::optional<Customer> customer = {});

namespace detail {

// (code, label) of each document type, in the order the selector offers them.
const QList<std::pair<QString, QString>>& documentTypes();

// The form's texts as typed.
struct Typed {
    QString name{};
    QString documentType{};
    QString document{};
    QString complement{};
    QString phone{};
    QString email{};
    QString address{};
    QString city{};
    QString notes{};
};

// The inline error of the name, or none when it may be sent.
std::optional<QString> nameError(const QString& name);
// The request's body: trimmed texts, a key only for a field that is not empty, the document
// type only with a document.
json::Value bodyOf(const Typed& typed);

class CustomerForm : public SheetPanel {
    Q_OBJECT
public:
    explicit CustomerForm(std::optional<Customer> customer,
                          state::Container& container = state::root(), QWidget* parent = nullptr);

    Typed typed() const;
    bool isSaving() const { return _saving; }
    AppButton* saveButton() const { return _save; }
    LabeledField* nameField() const { return _nameRow; }
    SelectField<QString>* documentTypeField() const { return _type; }

    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // "Guardar": checks the name, then sends the body.
    void save();

private:
    QLineEdit* _line(const QString& objectName, const std::optional<QString>& value,
                     const QString& placeholder = {});
    void _setSaving(bool saving);
    static QCoro::Task<void> _send(QPointer<CustomerForm> form, std::shared_ptr<ApiClient> api,
                                   std::optional<qint64> id, json::Value body);

    std::optional<Customer> _customer;
    state::Container& _container;
    QString _documentType;
    bool _saving = false;
    QLineEdit* _name = nullptr;
    QLineEdit* _document = nullptr;
    QLineEdit* _complement = nullptr;
    QLineEdit* _phone = nullptr;
    QLineEdit* _email = nullptr;
    QLineEdit* _address = nullptr;
    QLineEdit* _city = nullptr;
    TextArea* _notes = nullptr;
    LabeledField* _nameRow = nullptr;
    SelectField<QString>* _type = nullptr;
    QWidget* _footer = nullptr;
    AppButton* _save = nullptr;
};

} // namespace detail

} // namespace customer_form
