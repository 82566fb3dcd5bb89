#pragma once

#include "models/company.h"
#include "platform/state/state.h"
#include "services/pos/cart_controller.h"
#include "services/pos/cart_line.h"
#include "services/pos/cart_state.h"
#include "services/pos/pos_data.h"
#include "widgets/basics/pressable.h"
#include "widgets/inputs/choice_option.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>

class AmountInput;
class AppButton;
class IconGlyph;
class LabeledField;
class PaymentMethodSelector;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TextArea;
class TextBlock;
template <typename T> class OptionSelector;

namespace pos_screen {

// What the cart panel reads: the cart, the network and the company's methods.
struct PanelView {
    CartState cart;
    // True while the state is not known.
    bool online = true;
    QStringList companyMethods = Company::defaultPaymentMethods();
    // The company's offline QR picture is kept on this device.
    bool offlineQrCached = false;

    bool operator==(const PanelView&) const = default;
};

extern const state::Provider<PanelView> panelViewProvider;

namespace detail {

// A 34 × 34 press target with one glyph; without onTap it is dimmed and takes no press.
class StepButton : public Pressable {
    Q_OBJECT
public:
    StepButton(char32_t icon, const QString& label, std::function<void()> onTap,
               QWidget* parent = nullptr);

    void setAction(std::function<void()> onTap);

private:
    IconGlyph* _glyph;
};

// A label on the left and its value on the right; both larger and heavier when strong.
class Row : public QWidget {
    Q_OBJECT
public:
    Row(const QString& label, const QString& value, bool strong, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setLabel(const QString& label);
    void setValue(const QString& value);

private:
    TextBlock* _label;
    TextBlock* _value;
};

// "Vuelto: " and the change, or what cash is still missing, in the destructive colour.
class Change : public QWidget {
    Q_OBJECT
public:
    explicit Change(QWidget* parent = nullptr);

    void setChange(const money::Decimal& amount, const QString& currency, bool isCashPart);
    QString text() const;
    bool isShort() const { return _short; }

private:
    TextBlock* _lead;
    TextBlock* _amount;
    bool _short = false;
};

// One cart line: what it is, its unit price, the quantity stepper, its total and removal.
class LineRow : public QWidget {
    Q_OBJECT
public:
    LineRow(const CartLine& line, state::Container& container, std::function<void()> onEdit,
            QWidget* parent = nullptr);

    // The same line (same key) with the cart around it.
    void setLine(const CartLine& line, const CartState& cart, const QString& currency);

    const CartLine& line() const { return _line; }
    TextBlock* nameText() const { return _name; }
    TextBlock* variantText() const { return _variant; }
    TextBlock* componentsText() const { return _components; }
    TextBlock* modifiersText() const { return _modifiers; }
    TextBlock* unitText() const { return _unit; }
    TextBlock* quantityText() const { return _quantity; }
    TextBlock* totalText() const { return _total; }
    StepButton* lessButton() const { return _less; }
    StepButton* moreButton() const { return _more; }
    Pressable* quantityButton() const { return _quantityButton; }
    StepButton* removeButton() const { return _remove; }

private:
    void _step(int by);

    state::Container& _container;
    CartLine _line;
    TextBlock* _name;
    TextBlock* _variant;
    TextBlock* _components;
    TextBlock* _modifiers;
    TextBlock* _unit;
    TextBlock* _quantity;
    TextBlock* _total;
    StepButton* _less;
    StepButton* _more;
    Pressable* _quantityButton;
    StepButton* _remove;
};

// "¿Cuántos lleva?" for one line; closes with the amount read, or none.
class QuantityDialog : public QWidget {
    Q_OBJECT
public:
    QuantityDialog(const CartLine& line, QWidget* parent = nullptr);

    AmountInput* box() const { return _box; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void _done();

    AmountInput* _box;
};

} // namespace detail

// Where the seller finishes a sale: customer, lines, discount, how it is collected, the cash
// handed over with the change, a note and the charge button. Everything it edits lives in the
// cart; its boxes write into it as they change.
class CartPanel : public QWidget {
    Q_OBJECT
public:
    using Charge = std::function<QCoro::Task<void>()>;

    CartPanel(PosSetup setup, QString currency, Charge charge, bool busy,
              state::Container& container = state::root(), QWidget* parent = nullptr);
    ~CartPanel() override;

    void setSetup(PosSetup setup);
    void setCurrency(const QString& currency);
    void setBusy(bool busy);

    AppButton* customerButton() const { return _customer; }
    AppButton* newCustomerButton() const { return _newCustomerButton; }
    QWidget* customerBox() const { return _customerBox; }
    // The worker of a sale charged to a worker's pay goes here.
    QWidget* workerSlot() const { return _workerSlot; }
    QList<detail::LineRow*> lineRows() const;
    TextBlock* emptyText() const { return _empty; }
    detail::Row* subtotalRow() const { return _subtotal; }
    QLineEdit* codeBox() const { return _code; }
    AppButton* codeButton() const { return _codeButton; }
    detail::Row* codeRow() const { return _codeRow; }
    AmountInput* discountBox() const { return _discount; }
    QWidget* discountBoxRow() const { return _discountRow; }
    detail::Row* totalRow() const { return _total; }
    OptionSelector<QString>* modeSelector() const { return _mode; }
    PaymentMethodSelector* methodSelector() const { return _method; }
    QWidget* creditWarning() const { return _creditWarning; }
    TextBlock* qrNote() const { return _qrNote; }
    // The editor of a mixed payment's parts goes here.
    QWidget* mixedSlot() const { return _mixedSlot; }
    TextBlock* mixedQrNote() const { return _mixedQrNote; }
    AmountInput* paidBox() const { return _paid; }
    QWidget* paidField() const { return _paidField; }
    detail::Change* change() const { return _change; }
    TextArea* notesBox() const { return _notes; }
    AppButton* chargeButton() const { return _charge; }
    bool checkingCode() const { return _applyingCode; }
    // The accepted methods as last shown.
    const QStringList& methods() const { return _methods; }

private:
    void _show(const PanelView& view);
    void _render();
    QStringList _acceptedMethods() const;
    void _showLines(const CartState& cart);
    void _showModes(bool mixed);
    void _showMethods();
    void _showMixed(const CartState& cart);
    void _followSubtotal(const CartState& before, const CartState& after);

    void _setMode(const QString& mode, const QStringList& methods, bool online);
    QCoro::Task<void> _applyCode(bool quiet = false);
    QCoro::Task<void> _editQuantity(CartLine line);
    QCoro::Task<void> _newCustomer(bool online);
    QCoro::Task<void> _pickCustomer();
    QCoro::Task<void> _runCharge();
    void _removeCode();
    CartController& _cart() const;

    state::Container& _container;
    PosSetup _setup;
    QString _currency;
    Charge _chargeAction;
    bool _busy = false;
    PanelView _view;
    bool _shownOnce = false;
    QStringList _methods;
    QList<ChoiceOption<QString>> _modes;
    bool _applyingCode = false;
    // Only the latest check's answer counts; an older subtotal's never overwrites it.
    int _codeRequest = 0;
    bool _methodFixPending = false;
    QMetaObject::Connection _focusWatch;

    QScrollArea* _scroll = nullptr;
    QVBoxLayout* _column = nullptr;
    QWidget* _customerBox = nullptr;
    AppButton* _customer = nullptr;
    AppButton* _newCustomerButton = nullptr;
    QWidget* _workerSlot = nullptr;
    QWidget* _worker = nullptr; // the worker field while the sale is on a worker's pay
    QWidget* _linesBox = nullptr;
    QVBoxLayout* _linesColumn = nullptr;
    std::map<QString, QPointer<detail::LineRow>> _rows;
    TextBlock* _empty = nullptr;
    detail::Row* _subtotal = nullptr;
    QWidget* _codeBoxRow = nullptr;
    QLineEdit* _code = nullptr;
    AppButton* _codeButton = nullptr;
    detail::Row* _codeRow = nullptr;
    QWidget* _discountRow = nullptr;
    AmountInput* _discount = nullptr;
    detail::Row* _total = nullptr;
    QVBoxLayout* _modeHost = nullptr;
    OptionSelector<QString>* _mode = nullptr;
    QVBoxLayout* _methodHost = nullptr;
    PaymentMethodSelector* _method = nullptr;
    QWidget* _creditWarning = nullptr;
    TextBlock* _qrNote = nullptr;
    QWidget* _mixedSlot = nullptr;
    QWidget* _mixed = nullptr; // the parts' editor while the cart is mixed
    detail::Change* _mixedChange = nullptr;
    TextBlock* _mixedQrNote = nullptr;
    QWidget* _paidField = nullptr;
    AmountInput* _paid = nullptr;
    detail::Change* _change = nullptr;
    TextArea* _notes = nullptr;
    AppButton* _charge = nullptr;
};

} // namespace pos_screen
