/*
 * Asks a question in a dialog and gives the reply back to a waiting coroutine. ask() passes a
 * builder to showAppDialog and suspends; either button goes through answer(), which finishes the
 * surrounding layer with an Answer, and ask() resumes with that value. confirm() wraps ask() and
 * keeps only the yes or no.
 */
#include "widgets/sheets/confirm_dialog.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/text_area.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/app_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;

} // namespace

ConfirmDialog::ConfirmDialog(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("confirmDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding + 4, padding, padding);
    column->setSpacing(0);

    auto* title = app_dialog::titleBlock(options.title);
    title->setObjectName(QStringLiteral("confirmTitle"));
    column->addWidget(title);
    // An empty text leaves out both the block and its 8 px gap, so only the 20 px below separates
    // the title from what follows.
    if (!options.text.isEmpty()) {
        column->addSpacing(8);
        auto* text = new TextBlock(options.text);
        text->setObjectName(QStringLiteral("confirmText"));
        text->setTextStyle(typography::paragraph);
        text->setColor(theme::ColorRole::mutedForeground);
        text->setAlignment(Qt::AlignHCenter);
        column->addWidget(text);
    }
    column->addSpacing(20);

    if (options.field) {
        const Field& field = *options.field;
        TextArea::Options area;
        area.placeholder = field.placeholder;
        _field = new TextArea(area);
        _field->setObjectName(QStringLiteral("confirmField"));
        _field->setText(field.initialText);
        // The hint and the required mark belong to the labelled row, so they are used only when a
        // label is given. The bare box gets its 14 px gap below here instead.
        if (field.label) {
            LabeledField::Options row;
            row.label = *field.label;
            row.child = _field;
            row.hint = field.hint;
            row.required = field.required;
            column->addWidget(new LabeledField(row));
        } else {
            column->addWidget(_field);
            column->addSpacing(14);
        }
        // Focus given to the dialog lands in the text box; without a field no proxy is set.
        setFocusProxy(_field);
    }

    _cancel = new AppButton(options.cancelLabel, AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("confirmCancel"));
    _confirm =
        new AppButton(options.confirmLabel, options.destructive ? AppButton::Variant::destructive
                                                                : AppButton::Variant::primary);
    _confirm->setObjectName(QStringLiteral("confirmAccept"));
    connect(_cancel, &QPushButton::clicked, this, [this] { answer(false); });
    connect(_confirm, &QPushButton::clicked, this, [this] { answer(true); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_confirm, 1);
    column->addLayout(buttons);
}

// Goes with hasHeightForWidth() in the header: the height comes from the layout, margins included,
// for the width being tried.
int ConfirmDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

// The typed text travels with a refusal too, so callers must look at confirmed before using it.
// The value's type has to stay the one ask() names in showAppDialog.
void ConfirmDialog::answer(bool confirmed) {
    layers::Layer::finishFrom(this, Answer{confirmed, _field ? _field->text() : QString()});
}

namespace confirm_dialog {

QCoro::Task<ConfirmDialog::Answer> ask(QWidget* context, ConfirmDialog::Options options) {
    // Built apart from the await: GCC 12 mishandles a capturing lambda inside a co_await.
    const app_dialog::Builder builder = [options] { return new ConfirmDialog(options); };
    QCoro::Task<std::optional<ConfirmDialog::Answer>> shown =
        app_dialog::showAppDialog<ConfirmDialog::Answer>(context, builder);
    const std::optional<ConfirmDialog::Answer> answer = co_await std::move(shown);
    // No value means the dialog closed without either button: the default Answer is not confirmed
    // and has an empty text.
    co_return answer.value_or(ConfirmDialog::Answer{});
}

QCoro::Task<bool> confirm(QWidget* context, ConfirmDialog::Options options) {
    QCoro::Task<ConfirmDialog::Answer> asked = ask(context, std::move(options));
    const ConfirmDialog::Answer answer = co_await std::move(asked);
    co_return answer.confirmed;
}

} // namespace confirm_dialog
