/*
 * Shows an open shift: the cash expected in the drawer, the booking buttons, the sections and a
 * link to the full report. The constructor lays out the widgets and wires the actions but has no
 * figures; present() must be called to fill them in and can be called again for any shift. The
 * widget makes no bookings itself, it just passes clicks to the callbacks it was given.
 */
#include "features/cash/open_shift.h"

#include "core/dates.h"
#include "core/money.h"
#include "features/cash/shift_sections.h"
#include "style/icons.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/lists/stat_tile.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

constexpr int gap = 12;

} // namespace

OpenShift::OpenShift(Actions actions, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("openShift"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(gap);
    // The caption starts as a blank and is written over by present(), which goes through the
    // tile's own text blocks.
    _tile = new StatTile({.label = QStringLiteral("Debería haber en el cajón"),
                          .caption = QStringLiteral(" "),
                          .icon = icons::wallet});
    _tile->setObjectName(QStringLiteral("expectedTile"));
    column->addWidget(_tile);

    _in = new AppButton(QStringLiteral("Ingreso"), AppButton::Variant::outline,
                        AppButton::Size::regular, icons::arrowDownLeft);
    _in->setObjectName(QStringLiteral("movementInButton"));
    _out = new AppButton(QStringLiteral("Retiro"), AppButton::Variant::outline,
                         AppButton::Size::regular, icons::arrowUpRight);
    _out->setObjectName(QStringLiteral("movementOutButton"));
    // Both movement buttons share one callback, so each lambda takes a copy; moving it into the
    // first would leave the second without it. The text "IN" must match what MovementDialog
    // compares with.
    connect(_in, &QPushButton::clicked, this,
            [movement = actions.movement] { movement(QStringLiteral("IN")); });
    connect(_out, &QPushButton::clicked, this,
            [movement = actions.movement] { movement(QStringLiteral("OUT")); });
    auto* pair = new QHBoxLayout;
    pair->setSpacing(gap);
    pair->addWidget(_in, 1);
    pair->addWidget(_out, 1);
    column->addLayout(pair);

    _advance =
        new AppButton(QStringLiteral("Adelanto a un trabajador"), AppButton::Variant::outline,
                      AppButton::Size::regular, icons::handCoins);
    _advance->setObjectName(QStringLiteral("advanceButton"));
    // This callback, like close and report below, serves a single button and is moved out of
    // actions, so it cannot be used again afterwards.
    connect(_advance, &QPushButton::clicked, this, std::move(actions.advance));
    column->addWidget(_advance);
    _close = new AppButton(QStringLiteral("Cerrar la caja"), AppButton::Variant::destructive,
                           AppButton::Size::regular, icons::lock);
    _close->setObjectName(QStringLiteral("closeShiftButton"));
    connect(_close, &QPushButton::clicked, this, std::move(actions.close));
    column->addWidget(_close);

    _sections = new ShiftSections;
    column->addWidget(_sections);

    _report = new AppButton(QStringLiteral("Ver el arqueo completo"), AppButton::Variant::ghost,
                            AppButton::Size::regular, icons::fileText);
    _report->setObjectName(QStringLiteral("shiftReportButton"));
    connect(_report, &QPushButton::clicked, this, std::move(actions.report));
    column->addWidget(_report);
}

// Replaces the figures in place and leaves buttons and connections alone, so it suits every
// reload. For a shift opened by Ana the caption reads "Abierta por Ana · " followed by the opening
// date and time.
void OpenShift::present(const CashSession& shift, const QString& currency, bool canAdvance) {
    _advance->setVisible(canAdvance);
    // A copy is kept because the reference may point to data that the caller replaces with its
    // next answer.
    _shift = shift;
    _tile->valueBlock()->setText(money::formatMoney(shift.expected(), currency));
    _tile->captionBlock()->setText(QStringLiteral("Abierta por ") + shift.openedBy() +
                                   QStringLiteral(" · ") + dates::formatDateTime(shift.openedAt()));
    _sections->present(shift, currency);
}

void OpenShift::setBookingEnabled(bool enabled) {
    // These four lead to bookings. The report button is left out, so the shift can still be read
    // while booking is off. Enabling is separate from visibility: an advance button hidden by
    // present() stays hidden.
    for (AppButton* button : {_in, _out, _advance, _close})
        button->setEnabled(enabled);
}

} // namespace cash_screen::detail
