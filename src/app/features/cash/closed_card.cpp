/*
 * Builds the card for a register that has no shift: a lock icon, a title, a line of advice and a
 * button that runs the caller's callback. The whole layout is made once, in the constructor.
 * CurrentShift reads registerId() and a showName property it sets on the card to decide whether
 * the card on screen can stay or a new one must take its place.
 */
#include "features/cash/closed_card.h"

#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_tile.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/lists/section_card.h"

#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

constexpr int padding = 24;
constexpr int iconSize = 48;

} // namespace

ClosedCard::ClosedCard(const CashRegisterState& cashRegister, bool showName,
                       std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), _id(cashRegister.id()) {
    setObjectName(QStringLiteral("closedRegister"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new IconTile(icons::lockKeyhole, theme::ColorRole::mutedForeground, iconSize),
                      0, Qt::AlignHCenter);
    // With showName set, a register called Norte gives "«Norte» está cerrada"; without it the
    // title names no register.
    _title = TextBlock::styled(showName ? QStringLiteral("«") + cashRegister.name() +
                                              QStringLiteral("» está cerrada")
                                        : QStringLiteral("La caja está cerrada"),
                               typography::cardTitle, theme::ColorRole::foreground);
    _title->setObjectName(QStringLiteral("closedTitle"));
    _title->setAlignment(Qt::AlignHCenter);
    column->addWidget(_title);
    auto* text = TextBlock::styled(
        QStringLiteral("Ábrela con el fondo para dar cambio y podrás empezar a cobrar."),
        typography::paragraph, theme::ColorRole::mutedForeground);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addSpacing(6);
    _open = new AppButton(QStringLiteral("Abrir la caja"), AppButton::Variant::primary,
                          AppButton::Size::regular, icons::lockKeyholeOpen);
    _open->setObjectName(QStringLiteral("openShiftButton"));
    // The callback moves into the connection, so onOpen must not be used below this line. With the
    // card as context, Qt drops the connection when the card is destroyed.
    connect(_open, &QPushButton::clicked, this, std::move(onOpen));
    column->addWidget(_open, 0, Qt::AlignHCenter);
    outer->addWidget(
        new SectionCard({.child = body, .padding = QMargins(padding, padding, padding, padding)}));
}

} // namespace cash_screen::detail
