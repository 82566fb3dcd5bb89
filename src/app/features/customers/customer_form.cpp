/*
 * Asks for a customer's data in a sheet and sends it to the API, as a new customer or as a change
 * to an existing one. showCustomerForm builds a CustomerForm and waits for its sheet to finish.
 * Inside the form, save copies the texts into a Typed, checks the name, turns the copy into JSON
 * with bodyOf and detaches _send. That coroutine waits for the answer, then either reports the
 * error and leaves the form open or finishes the layer with the saved customer. The _saving flag
 * spans the whole trip, so one request at a time leaves a form.
 */
#include "features/customers/customer_form.h"

#include "core/json/json.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/api/guard.h"
#include "services/session/session_providers.h"
#include "style/layout.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/select_field.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/sheets/app_sheet.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

namespace customer_form {

namespace {

constexpr qreal heightShare = 0.92;
// Counted after trimming, in nameError.
constexpr int minNameLength = 2;

// The id alone picks the request: 42 sends a PATCH to "/customers/42", none sends a POST to
// "/customers".
QCoro::Task<json::Value> sendBody(std::shared_ptr<ApiClient> api, std::optional<qint64> id,
                                  json::Value body) {
    if (id)
        co_return co_await api->patch(QStringLiteral("/customers/%1").arg(*id), std::move(body));
    co_return co_await api->post(QStringLiteral("/customers"), std::move(body));
}

// `required` is only handed on to the field; what stops an empty name from being sent is
// nameError, called by save.
LabeledField* labeled(const QString& label, QWidget* child, bool required = false) {
    LabeledField::Options options;
    options.label = label;
    options.child = child;
    options.required = required;
    return new LabeledField(options);
}

// Blank text adds no key at all: "  La Paz " is stored as "La Paz", while "   " leaves the body as
// it was.
void putTrimmed(json::Value& body, const char* key, const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty())
        body[key] = trimmed.toStdString();
}

} // namespace

QCoro::Task<std::optional<Customer>> showCustomerForm(QWidget* context,
                                                      std::optional<Customer> customer) {
    // Null only when there is no context, and then the form gets no height limit. The builder
    // keeps this as a raw pointer, so the window must still exist when the builder runs.
    QWidget* window = context ? context->window() : nullptr;
    const app_sheet::Builder builder = [customer, window] {
        auto* form = new detail::CustomerForm(customer);
        if (window)
            form->setMaximumHeight(
                int(layout::sheetConstraints(QSizeF(window->size()), heightShare).maxHeight));
        return form;
    };
    QCoro::Task<std::optional<Customer>> shown =
        app_sheet::showAppSheet<Customer>(context, builder);
    co_return co_await std::move(shown);
}

namespace detail {

// The static list is built on the first call, so the returned reference stays valid afterwards.
// The codes are what bodyOf sends as document_type, and "CI" must stay among them because the
// constructor falls back to it.
const QList<std::pair<QString, QString>>& documentTypes() {
    static const QList<std::pair<QString, QString>> types{
        {QStringLiteral("CI"), QStringLiteral("CI — Cédula de identidad")},
        {QStringLiteral("CEX"), QStringLiteral("CEX — Cédula de extranjero")},
        {QStringLiteral("PAS"), QStringLiteral("PAS — Pasaporte")},
        {QStringLiteral("OD"), QStringLiteral("OD — Otro documento")},
        {QStringLiteral("NIT"), QStringLiteral("NIT — Identificación tributaria")}};
    return types;
}

// Spaces around the name do not count: " A " trims to one character and gets the error, "Al"
// passes.
std::optional<QString> nameError(const QString& name) {
    if (name.trimmed().size() < minNameLength)
        return QStringLiteral("Escribe el nombre o la razón social.");
    return std::nullopt;
}

json::Value bodyOf(const Typed& typed) {
    json::Value body = json::Value::object();
    // Set without the emptiness test of putTrimmed, so the key is present in every body; save has
    // already refused a name that is too short.
    body["name"] = typed.name.trimmed().toStdString();
    // A type without a number says nothing about the customer.
    if (!typed.document.trimmed().isEmpty())
        putTrimmed(body, "document_type", typed.documentType);
    putTrimmed(body, "document", typed.document);
    putTrimmed(body, "complement", typed.complement);
    putTrimmed(body, "phone", typed.phone);
    putTrimmed(body, "email", typed.email);
    putTrimmed(body, "address", typed.address);
    putTrimmed(body, "city", typed.city);
    putTrimmed(body, "notes", typed.notes);
    return body;
}

// The base class is built first, so the title is chosen from `customer` before it is moved into
// _customer. From there on only _customer may be read.
CustomerForm::CustomerForm(std::optional<Customer> customer, state::Container& container,
                           QWidget* parent)
    : SheetPanel(customer ? QStringLiteral("Editar cliente") : QStringLiteral("Nuevo cliente"),
                 QStringLiteral("El nombre es lo que sale impreso en el comprobante."), parent),
      _customer(std::move(customer)), _container(container) {
    setObjectName(QStringLiteral("customerForm"));
    // Reads one optional text through a pointer to a Customer getter. It gives none when a new
    // customer is being created, so the same lines below fill the form in both cases.
    const auto has = [this](auto read) -> std::optional<QString> {
        return _customer ? (*_customer.*read)() : std::nullopt;
    };
    // Must be set before the selector is built, which takes it as its starting value. A customer
    // with no stored type starts on "CI".
    _documentType = has(&Customer::documentType).value_or(QStringLiteral("CI"));

    _name = _line(QStringLiteral("customerName"),
                  _customer ? std::optional(_customer->name()) : std::nullopt,
                  QStringLiteral("Juan José Mamani Quispe"));
    _nameRow = labeled(QStringLiteral("Nombre o razón social"), _name, true);
    body()->addWidget(_nameRow);

    // The callback keeps _documentType in step with the selector; typed() reads that member and
    // does not ask the widget.
    _type = new SelectField<QString>(_documentType, documentTypes(),
                                     [this](const QString& code) { _documentType = code; });
    _type->setObjectName(QStringLiteral("customerDocumentType"));
    body()->addWidget(labeled(QStringLiteral("Tipo de documento"), _type));

    _document = _line(QStringLiteral("customerDocument"), has(&Customer::document));
    _complement = _line(QStringLiteral("customerComplement"), has(&Customer::complement),
                        QStringLiteral("1A"));
    auto* documentRow = new QHBoxLayout;
    documentRow->setSpacing(12);
    // The stretches 3 and 2 share what the gap leaves: in a row of 312 pixels, 300 remain, so 180
    // go to the number and 120 to the complement, if their minimum sizes allow it.
    documentRow->addWidget(labeled(QStringLiteral("Número"), _document), 3);
    documentRow->addWidget(labeled(QStringLiteral("Complemento"), _complement), 2);
    body()->addLayout(documentRow);

    _phone = _line(QStringLiteral("customerPhone"), has(&Customer::phone));
    // A hint for on-screen keyboards, not a check: bodyOf sends whatever text the field holds,
    // trimmed.
    _phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    body()->addWidget(labeled(QStringLiteral("Celular"), _phone));
    _email = _line(QStringLiteral("customerEmail"), has(&Customer::email));
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    body()->addWidget(labeled(QStringLiteral("Correo"), _email));
    _address = _line(QStringLiteral("customerAddress"), has(&Customer::address));
    body()->addWidget(labeled(QStringLiteral("Dirección"), _address));
    _city = _line(QStringLiteral("customerCity"), has(&Customer::city));
    body()->addWidget(labeled(QStringLiteral("Ciudad"), _city));
    _notes = new TextArea;
    _notes->setObjectName(QStringLiteral("customerNotes"));
    _notes->setText(has(&Customer::notes).value_or(QString()));
    body()->addWidget(labeled(QStringLiteral("Notas"), _notes));
    body()->setSpacing(0);

    // "Guardar" stays in sight below the scrolling fields.
    _footer = new QWidget;
    _footer->setObjectName(QStringLiteral("customerFormFooter"));
    auto* footer = new QVBoxLayout(_footer);
    footer->setContentsMargins(20, 10, 20, 20);
    _save = new AppButton(QStringLiteral("Guardar"), AppButton::Variant::primary,
                          AppButton::Size::large);
    _save->setObjectName(QStringLiteral("customerSave"));
    connect(_save, &QPushButton::clicked, this, &CustomerForm::save);
    footer->addWidget(_save);
    // Goes into the panel's own layout and not into body(), which is why heightForWidth has to add
    // the footer by itself.
    layout()->addWidget(_footer);

    // The layer gives the focus to the name as soon as the sheet opens.
    setFocusProxy(_name);
}

// The field is created without a parent, so the caller has to place it in the form's layouts.
QLineEdit* CustomerForm::_line(const QString& objectName, const std::optional<QString>& value,
                               const QString& placeholder) {
    auto* line = new QLineEdit(value.value_or(QString()));
    line->setObjectName(objectName);
    line->setPlaceholderText(placeholder);
    // Enter in any one-line field saves, as "Guardar" does.
    connect(line, &QLineEdit::returnPressed, this, &CustomerForm::save);
    return line;
}

// The footer is counted on top of the panel's height: with 600 from the base class and a footer
// hint of 70, the sheet asks for 670.
int CustomerForm::heightForWidth(int width) const {
    return SheetPanel::heightForWidth(width) + _footer->sizeHint().height();
}

// Takes only the width from the base class; the height is worked out again by the override above
// so that it includes the footer.
QSize CustomerForm::sizeHint() const {
    const int width = SheetPanel::sizeHint().width();
    return QSize(width, heightForWidth(width));
}

// Texts are returned untrimmed; nameError and bodyOf each trim for themselves.
Typed CustomerForm::typed() const {
    return Typed{.name = _name->text(),
                 .documentType = _documentType,
                 .document = _document->text(),
                 .complement = _complement->text(),
                 .phone = _phone->text(),
                 .email = _email->text(),
                 .address = _address->text(),
                 .city = _city->text(),
                 .notes = _notes->text()};
}

void CustomerForm::save() {
    // Only the button turns busy during a request. Enter in a one-line field still lands here, and
    // without this test it would send the customer twice.
    if (_saving)
        return;
    const Typed now = typed();
    const std::optional<QString> error = nameError(now.name);
    // Also called with none, which clears the message left by an earlier attempt.
    _nameRow->setError(error);
    if (error) {
        _name->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Must come before _send starts. A QCoro task runs at once up to its first suspension, so an
    // answer that came without waiting would lower the flag first, and raising it afterwards would
    // leave the form stuck.
    _setSaving(true);
    const std::optional<qint64> id =
        _customer ? std::optional<qint64>(_customer->id()) : std::nullopt;
    // Ends by itself; an answer for a closed sheet is dropped.
    async::detach(_send(this, _container.read(session::apiClientProvider), id, bodyOf(now)),
                  "saving a customer");
}

void CustomerForm::_setSaving(bool saving) {
    _saving = saving;
    _save->setBusy(saving);
    _save->setText(saving ? QStringLiteral("Guardando…") : QStringLiteral("Guardar"));
}

// Static, with its arguments by value, so the coroutine touches nothing of a form that may be
// destroyed while it waits. The QPointer turns null in that case.
QCoro::Task<void> CustomerForm::_send(QPointer<CustomerForm> form, std::shared_ptr<ApiClient> api,
                                      std::optional<qint64> id, json::Value body) {
    // The lambda owns copies of the client, id and body, and copies them again on each call, so
    // calling it does not use up the body.
    auto call = [api, id, body] { return sendBody(api, id, body); };
    const Result<json::Value> answer = co_await result::guard(std::move(call));
    if (!form)
        co_return;
    // Lowered before the answer is looked at, so after an error the button works again and the
    // typed texts are still there for another try.
    form->_setSaving(false);
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo guardar el cliente"), answer.error);
        co_return;
    }
    // The customer handed back is the one the server answered with, not the typed texts. An answer
    // without data is read from a default json::Value.
    const Customer saved = Customer::fromJson(json::asJson(answer.data.value_or(json::Value())));
    if (id)
        Notify::success(QStringLiteral("Cliente actualizado"));
    else
        Notify::success(QStringLiteral("Cliente ") + saved.name() + QStringLiteral(" registrado"));
    layers::Layer::finishFrom(form, saved);
}

} // namespace detail

} // namespace customer_form
