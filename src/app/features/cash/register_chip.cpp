/*
 * Builds and paints a tappable card for one cash register. The constructor lays out the name with
 * an open or closed badge, then the branch, then a bottom line with the expected drawer amount.
 * Texts and selection are set there and nothing here changes them later, so a new register state,
 * currency or selection needs a new chip. The paint handler draws just the card behind those child
 * widgets and resolves its colours from the current theme at each paint.
 */
#include "features/cash/register_chip.h"

#include "core/money.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace cash_screen::detail {

namespace {

constexpr qreal radius = 16;
constexpr int padding = 12;

} // namespace

RegisterChip::RegisterChip(const CashRegisterState& cashRegister, bool selected,
                           const QString& currency, std::function<void()> onTap, QWidget* parent)
    : TapSurface(std::move(onTap), parent), _id(cashRegister.id()), _selected(selected) {
    setObjectName(QStringLiteral("registerChip"));
    setFixedSize(width, height);
    setSemanticLabel(cashRegister.name());
    setFocusRingShape(radius);
    auto* column = new QVBoxLayout(this);
    // Two pixels less above and below than at the sides: with margins of 10, the fixed height of
    // 92 leaves 72 for the three lines and their gaps.
    column->setContentsMargins(padding, padding - 2, padding, padding - 2);
    column->setSpacing(2);

    auto* top = new QHBoxLayout;
    top->setSpacing(6);
    auto* name = TextBlock::styled(cashRegister.name(), typography::bodyStrong,
                                   theme::ColorRole::foreground);
    name->setMaxLines(1);
    top->addWidget(name, 1);
    // Picks both the badge and the drawer line, so the two agree, and guards the session access
    // below, which is reached only when a session exists.
    const bool open = cashRegister.session().has_value();
    _state = new Badge(open ? QStringLiteral("Abierta") : QStringLiteral("Cerrada"),
                       open ? Badge::Variant::primary : Badge::Variant::outline);
    top->addWidget(_state, 0, Qt::AlignVCenter);
    column->addLayout(top);

    auto* branch = TextBlock::styled(cashRegister.branchName(), typography::note,
                                     theme::ColorRole::mutedForeground);
    branch->setMaxLines(1);
    column->addWidget(branch);
    // Takes the spare height, so the drawer line stays at the bottom edge.
    column->addStretch(1);

    _drawer =
        open ? TextBlock::styled(money::formatMoney(cashRegister.session()->expected(), currency) +
                                     QStringLiteral(" en el cajón"),
                                 typography::caption.weighted(QFont::DemiBold),
                                 theme::ColorRole::foreground)
             : TextBlock::styled(QStringLiteral("Sin turno abierto"), typography::note,
                                 theme::ColorRole::mutedForeground);
    _drawer->setObjectName(QStringLiteral("registerChipDrawer"));
    _drawer->setMaxLines(1);
    column->addWidget(_drawer);
}

QString RegisterChip::stateText() const {
    return _state->text();
}

QString RegisterChip::drawerText() const {
    return _drawer->text();
}

void RegisterChip::paintEvent(QPaintEvent*) {
    const theme::AppTheme& t = theme::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = _selected ? 2 : 1;
    const QColor edge =
        theme::ThemeColor(_selected ? theme::ColorRole::primary : theme::ColorRole::border)
            .resolve(t);
    painter.setPen(QPen(edge, stroke));
    painter.setBrush(isPressed() ? theme::ThemeColor(theme::ColorRole::fill).resolve(t)
                                 : t.card.background);
    // A pen is centred on its path, so half of it would fall outside the widget and be cut off.
    // Moving the path in by half the stroke keeps the border whole: by 1 when selected (stroke 2),
    // by 0.5 otherwise.
    const qreal inset = stroke / 2;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

} // namespace cash_screen::detail
