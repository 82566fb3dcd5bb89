/*
 * Turns one cash shift into three stacked cards: sales by method, drawer figures and cash
 * movements. The public entry is present(), which stores the shift and the currency, empties the
 * column and then has each card built in turn. The card builders take no arguments and read those
 * stored copies, so they depend on present() having run first. Amounts come ready from the shift
 * and are only formatted here, never added up.
 */
#include "features/cash/shift_sections.h"

#include "core/dates.h"
#include "core/labels.h"
#include "core/money.h"
#include "features/cash/cash_rules.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/hairline.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/layout_swap.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/section_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

constexpr int sectionGap = 12;
constexpr int rowGap = 10;
// U+2212, not a hyphen: it lines up with the plus.
const QString minus = QStringLiteral("\u2212 ");

// Compares as decimals, not as text, so "0" and "0.00" are both treated as nothing to show.
bool positive(const QString& amount) {
    return money::toDecimal(amount) > money::Decimal::zero();
}

QString methodLabel(const QString& code) {
    return labels::labelOf(labels::paymentMethodLabels(), code);
}

// The children arrive without a parent; adding them to the layout makes `box` their owner, and
// whoever takes `box` then owns them all.
QWidget* rows(const QList<QWidget*>& children) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowGap);
    for (QWidget* child : children)
        column->addWidget(child);
    return box;
}

QWidget* movementRow(const CashMovement& movement, const QString& currency) {
    // Only "IN" counts as money coming in. Every other type gets the outgoing arrow, the
    // destructive colour and the minus sign.
    const bool in = movement.type() == QLatin1String("IN");
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("movementRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(10);
    // Icon and amount are aligned to the top so they stay beside the reason when the texts between
    // them grow taller.
    line->addWidget(new IconGlyph(in ? icons::arrowDownLeft : icons::arrowUpRight, 16,
                                  in ? theme::ColorRole::success : theme::ColorRole::destructive),
                    0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* reason =
        TextBlock::styled(movement.reason(), typography::rowTitle, theme::ColorRole::foreground);
    reason->setObjectName(QStringLiteral("movementReason"));
    texts->addWidget(reason);
    // A type that is neither "IN" nor "OUT" shows its raw code, so the caption does not pass it
    // off as a withdrawal.
    const QString kind = in                                        ? QStringLiteral("Ingreso")
                         : movement.type() == QLatin1String("OUT") ? QStringLiteral("Retiro")
                                                                   : movement.type();
    auto* caption =
        TextBlock::styled(kind + QStringLiteral(" · ") + movement.createdBy() +
                              QStringLiteral(" · ") + dates::formatDateTime(movement.created()),
                          typography::note, theme::ColorRole::mutedForeground);
    caption->setObjectName(QStringLiteral("movementCaption"));
    texts->addWidget(caption);
    // The stretch gives the texts all the spare width, which keeps the amount at the right edge.
    line->addLayout(texts, 1);
    auto* amount = TextBlock::styled((in ? QStringLiteral("+ ") : minus) +
                                         money::formatMoney(movement.amount(), currency),
                                     typography::bodyStrong, theme::ColorRole::foreground);
    amount->setObjectName(QStringLiteral("movementAmount"));
    line->addWidget(amount, 0, Qt::AlignTop);
    return row;
}

} // namespace

// Starts with an empty column; the cards appear with the first present().
ShiftSections::ShiftSections(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("shiftSections"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(sectionGap);
}

void ShiftSections::present(const CashSession& shift, const QString& currency) {
    // Before the first call `_shift` is empty and equals no shift, so that call builds the cards.
    // Later, an equal shift in the same currency leaves the widgets as they are; a field added to
    // the cards must therefore take part in the shift's comparison, or its change would not be
    // drawn.
    if (_shift == shift && _currency == currency)
        return;
    // Both are stored before any card is built, because the builders read them from the members.
    _shift = shift;
    _currency = currency;
    // Without this the new cards would be added below the old ones.
    layout_swap::clear(_column);
    _column->addWidget(salesCard());
    _column->addWidget(drawerCard());
    _column->addWidget(movementsCard());
}

// Dereferences `_shift` unchecked, so it may run only once present() has stored one. The lines
// come in a fixed order: the methods as the shift lists them, then sales on credit, then credit to
// workers.
QWidget* ShiftSections::salesCard() const {
    const CashSession& shift = *_shift;
    QList<QWidget*> lines;
    for (const CashSession::MethodSales& sales : shift.salesByMethod())
        lines << new InfoRow(
            {.label = methodLabel(sales.method) + QStringLiteral(" · ") + ordersText(sales.count),
             .value = money::formatMoney(sales.total, _currency)});
    // The test is on the count, not the total: no credit sales leave the line out, while one sale
    // with a total of zero would still be listed.
    if (shift.salesCredit().count > 0)
        lines << new InfoRow({.label = QStringLiteral("Fiado (a crédito) · ") +
                                       QString::number(shift.salesCredit().count),
                              .value = money::formatMoney(shift.salesCredit().total, _currency)});
    if (shift.salesPayroll().count > 0)
        lines << new InfoRow({.label = QStringLiteral("Crédito a trabajador · ") +
                                       QString::number(shift.salesPayroll().count),
                              .value = money::formatMoney(shift.salesPayroll().total, _currency)});
    // With no lines at all a message takes their place; the title, the order count and the total
    // stay on the card.
    QWidget* body =
        lines.isEmpty()
            ? new EmptyState({.message = QStringLiteral("Todavía no se cobró nada en este turno.")})
            : rows(lines);
    // This is the shift's own total, not a sum of the lines above, so both must already agree in
    // the data.
    auto* total = TextBlock::styled(money::formatMoney(shift.salesTotal(), _currency),
                                    typography::bodyStrong, theme::ColorRole::foreground);
    total->setObjectName(QStringLiteral("salesTotal"));
    auto* card =
        new SectionCard({.title = QStringLiteral("Ventas del turno"),
                         .subtitle = QStringLiteral("Total · ") + ordersText(shift.salesCount()),
                         .trailing = total,
                         .child = body});
    card->setObjectName(QStringLiteral("shiftSalesCard"));
    return card;
}

// Lists what goes into the drawer and what leaves it, then the expected amount as the shift
// reports it. Debts collected appear only when above zero, whereas "Ingresos" and "Retiros" are
// shown even at zero.
QWidget* ShiftSections::drawerCard() const {
    const CashSession& shift = *_shift;
    QList<QWidget*> lines;
    // Each call appends to `lines`, so the order of the calls is the order on the card. The rows
    // share one object name and are told apart by their label.
    const auto line = [&](const QString& label, const QString& value, bool emphasis = false) {
        auto* row = new InfoRow({.label = label, .value = value, .emphasis = emphasis});
        row->setObjectName(QStringLiteral("drawerRow"));
        lines << row;
    };
    line(QStringLiteral("Fondo de apertura"), money::formatMoney(shift.openingAmount(), _currency));
    line(QStringLiteral("Efectivo cobrado"), money::formatMoney(shift.cashCollected(), _currency));
    if (positive(shift.debtCollected()))
        line(QStringLiteral("Deudas cobradas · ") + QString::number(shift.debtPaymentsCount()),
             QStringLiteral("+ ") + money::formatMoney(shift.debtCollected(), _currency));
    line(QStringLiteral("Ingresos"),
         QStringLiteral("+ ") + money::formatMoney(shift.movementIn(), _currency));
    line(QStringLiteral("Retiros"), minus + money::formatMoney(shift.movementOut(), _currency));
    // Goes straight into the list, without the name "drawerRow", so a lookup by that name finds
    // figures only.
    lines << new Hairline;
    line(QStringLiteral("Debería haber"), money::formatMoney(shift.expected(), _currency), true);
    auto* card = new SectionCard(
        {.title = QStringLiteral("Cajón"),
         .subtitle = QStringLiteral("Lo cobrado por QR o tarjeta no está en el cajón, y lo fiado "
                                    "todavía no se cobró: por eso no suman al esperado."),
         .child = rows(lines)});
    card->setObjectName(QStringLiteral("drawerCard"));
    return card;
}

// Keeps the order in which the shift holds its movements; nothing is sorted here.
QWidget* ShiftSections::movementsCard() const {
    QList<QWidget*> lines;
    for (const CashMovement& movement : _shift->movements())
        lines << movementRow(movement, _currency);
    QWidget* body =
        lines.isEmpty()
            ? new EmptyState({.message = QStringLiteral("Sin movimientos en este turno.")})
            : rows(lines);
    auto* card = new SectionCard({.title = QStringLiteral("Ingresos y retiros"), .child = body});
    card->setObjectName(QStringLiteral("movementsCard"));
    return card;
}

} // namespace cash_screen::detail
