/*
 * Lays out a title, an optional note and a ToggleSwitch on one tappable surface. The switch holds
 * the only copy of the value, and value() and setValue() forward to it. A tap on the row and a
 * click on the switch both call the caller's onChanged with the opposite value, and neither moves
 * the switch: it changes when setValue is called.
 */
#include "widgets/inputs/switch_row.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/toggle_switch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

SwitchRow::SwitchRow(Options options, QWidget* parent) : TapSurface({}, parent) {
    setObjectName(QStringLiteral("switchRow"));
    _switch = new ToggleSwitch(options.value, options.onChanged);
    // The value is read at tap time, so it follows later setValue calls. Without onChanged the row
    // gets an empty handler, and the switch is disabled too.
    setOnTap(options.onChanged ? std::function<void()>([this, onChanged = options.onChanged] {
        onChanged(!_switch->value());
    })
                               : std::function<void()>());
    setSemanticLabel(options.title);
    // The switch takes the keyboard; the row only widens the target for the pointer.
    setFocusPolicy(Qt::NoFocus);
    setFocusProxy(_switch);

    auto* text = new QWidget;
    // Presses on the title or note fall through to the row, which handles the tap.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* column = new QVBoxLayout(text);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    _title = new TextBlock(options.title);
    _title->setObjectName(QStringLiteral("switchTitle"));
    _title->setFont(theme::current().text.p);
    _title->setColor(theme::ColorRole::foreground);
    column->addWidget(_title);
    if (options.note) {
        auto* note = new TextBlock(*options.note);
        note->setObjectName(QStringLiteral("switchNote"));
        note->setTextStyle(typography::note);
        note->setColor(theme::ColorRole::mutedForeground);
        column->addWidget(note);
    }

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 6, 0, 6);
    row->setSpacing(12);
    if (options.switchFirst) {
        // Top alignment keeps the switch level with the title when a note makes the text taller.
        row->addWidget(_switch, 0, Qt::AlignTop);
        row->addWidget(text, 1, Qt::AlignVCenter);
    } else {
        row->addWidget(text, 1, Qt::AlignVCenter);
        row->addWidget(_switch, 0, Qt::AlignVCenter);
    }
}

bool SwitchRow::value() const {
    return _switch->value();
}

void SwitchRow::setValue(bool value) {
    _switch->setValue(value);
}

QString SwitchRow::title() const {
    return _title->text();
}

void SwitchRow::setTitle(const QString& title) {
    _title->setText(title);
    setSemanticLabel(title);
}
