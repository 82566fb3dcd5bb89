/*
 * Builds a centred card with a title, a hint and one button, and sends the user to the cash page
 * on a click. The constructor lays everything out once; after that only the title changes, through
 * setRegisterName, which words it with the same helper as the constructor. Nothing here reads
 * whether a shift is open, so showing and hiding the prompt is up to its owner.
 */
#include "features/pos/open_cash_prompt.h"

#include "navigation/app_router.h"
#include "navigation/paths.h"
#include "style/icons.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/lists/section_card.h"

#include <QVBoxLayout>

namespace {

constexpr int margin = 24;
constexpr int widest = 440;

// A name of "Caja 1" gives "«Caja 1» está cerrada"; with no name the title speaks of the register
// in general.
QString titleFor(const std::optional<QString>& name) {
    return name ? QStringLiteral("«") + *name + QStringLiteral("» está cerrada")
                : QStringLiteral("La caja está cerrada");
}

} // namespace

OpenCashPrompt::OpenCashPrompt(std::optional<QString> registerName, state::Container& container,
                               QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("openCashPrompt"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->addStretch(1);

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    _title = new TextBlock(titleFor(registerName));
    _title->setObjectName(QStringLiteral("openCashTitle"));
    _title->setTextStyle(typography::cardTitle);
    _title->setAlignment(Qt::AlignHCenter);
    column->addWidget(_title);
    auto* text = new TextBlock(
        QStringLiteral("Ábrela con el fondo para dar cambio y podrás empezar a cobrar."));
    text->setTextStyle(typography::paragraph);
    text->setColor(theme::ColorRole::mutedForeground);
    text->setAlignment(Qt::AlignHCenter);
    column->addWidget(text);
    column->addSpacing(6);
    _open = new AppButton(QStringLiteral("Abrir la caja"), AppButton::Variant::primary,
                          AppButton::Size::regular, icons::lockKeyholeOpen);
    _open->setObjectName(QStringLiteral("openCashButton"));
    // The handler holds the container by reference, so the container must outlive this widget;
    // with `this` as context, the connection ends with the prompt.
    connect(_open, &QPushButton::clicked, this,
            [&container] { navigation::goTo(paths::cash(), container); });
    column->addWidget(_open, 0, Qt::AlignHCenter);

    auto* card =
        new SectionCard({.child = body, .padding = QMargins(margin, margin, margin, margin)});
    // On a wide page the card stops at 440 pixels and the alignment centres it.
    card->setMaximumWidth(widest);
    outer->addWidget(card, 0, Qt::AlignHCenter);
    outer->addStretch(1);
}

void OpenCashPrompt::setRegisterName(const std::optional<QString>& name) {
    _title->setText(titleFor(name));
}
