#pragma once

#include "core/money.h"
#include "platform/state/state.h"
#include "services/pos/cart_state.h"
#include "style/theme/theme_color.h"
#include "widgets/inputs/amount_input.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class AppButton;
class GlassIconButton;
class IconGlyph;
class LabeledField;
class QHBoxLayout;
class QVBoxLayout;
class TextBlock;
template <typename T> class SelectField;

namespace mixed_parts {

namespace detail {
class MixedParts;
}

// The editor of a mixed payment, for the cart panel to place while the cart is mixed: one row
// per part with its method and amount, the way to add and remove parts, whether they add up,
// and the cash handed over when a part is cash. `methods` are the single methods the panel
// offers, in its order. The panel's change line, when given, stands under the cash field and
// is hidden with it; the panel keeps it up to date.
detail::MixedParts* makeMixedParts(QStringList methods, QString currency,
                                   QWidget* changeLine = nullptr,
                                   state::Container& container = state::root(),
                                   QWidget* parent = nullptr);

namespace detail {

// How the parts stand against the total, and in which colour.
struct Balance {
    QString text;
    theme::ColorRole tone;
    bool operator==(const Balance&) const = default;
};
Balance balanceOf(const money::Decimal& sum, const money::Decimal& total, const QString& currency);
// "Ej: " and the cash due rounded up to a whole number.
QString cashPlaceholder(const money::Decimal& cash);

// A part's amount box. It follows the value it is given, so the balancing part shows what the
// others leave; the user's typing goes to onChanged.
class PartAmount : public AmountInput {
    Q_OBJECT
public:
    PartAmount(const QString& value, std::function<void(const QString&)> onChanged,
               QWidget* parent = nullptr);

    // Replaces the text and puts the cursor at its end, only when it differs.
    void setValue(const QString& value);

private:
    static AmountInput::Options optionsFor(std::function<void(const QString&)> onChanged);
};

class MixedParts : public QWidget {
    Q_OBJECT
public:
    MixedParts(QStringList methods, QString currency, QWidget* changeLine,
               state::Container& container, QWidget* parent = nullptr);

    struct Row {
        QHBoxLayout* line = nullptr;
        SelectField<QString>* method = nullptr;
        PartAmount* amount = nullptr;
        GlassIconButton* remove = nullptr;
    };
    const std::vector<Row>& rows() const { return _rows; }
    AppButton* addButton() const { return _add; }
    TextBlock* balance() const { return _balanceText; }
    LabeledField* cashField() const { return _cashField; }
    AmountInput* paidInput() const { return _paid; }

private:
    void render(const CartState& cart);
    void showRows(const CartState& cart);
    void showCash(const CartState& cart);
    // The method of the row at that position as last shown.
    QString methodAt(size_t index) const;
    SelectField<QString>* selectFor(size_t index, const QString& method,
                                    const QStringList& codes) const;

    state::Container& _container;
    QStringList _methods;
    QString _currency;
    PartsMap _shown;
    std::vector<Row> _rows;
    // What each row's select was built with, so it is rebuilt only when that changes.
    std::vector<QStringList> _rowOptions;
    std::vector<QString> _rowValues;
    QVBoxLayout* _rowsBox;
    AppButton* _add;
    IconGlyph* _balanceIcon;
    TextBlock* _balanceText;
    QWidget* _cashBox;
    LabeledField* _cashField;
    AmountInput* _paid;
};

} // namespace detail

} // namespace mixed_parts
