/*
 * Builds a form row as a column of label, caller's field and note box, and keeps the note in step
 * with two stored texts. The constructor, setHint and setError all end in showNote, which asks
 * noteText which text wins. Both texts are kept, so a hint covered by an error comes back once the
 * error is cleared.
 */
#include "widgets/inputs/labeled_field.h"

#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"

#include <QVBoxLayout>

LabeledField::LabeledField(Options options, QWidget* parent)
    : QWidget(parent), _child(options.child), _hint(std::move(options.hint)),
      _error(std::move(options.error)) {
    setObjectName(QStringLiteral("labeledField"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 14);
    column->setSpacing(0);

    _label = new TextBlock(options.required ? options.label + QStringLiteral(" *") : options.label);
    _label->setObjectName(QStringLiteral("fieldLabel"));
    _label->setFont(theme::current().text.small);
    _label->setColor(theme::ColorRole::foreground);
    column->addWidget(_label);
    column->addSpacing(6);
    // Adding the field to the layout makes it a child of this row, which then deletes it. Without
    // a field the row holds just the label and the note.
    if (_child)
        column->addWidget(_child);

    // The note keeps 4 pixels from the field, and the gap goes with it.
    _noteBox = new QWidget;
    auto* noteColumn = new QVBoxLayout(_noteBox);
    noteColumn->setContentsMargins(0, 4, 0, 0);
    _note = new TextBlock;
    _note->setObjectName(QStringLiteral("fieldNote"));
    _note->setTextStyle(typography::note);
    noteColumn->addWidget(_note);
    column->addWidget(_noteBox);
    showNote();
}

QString LabeledField::labelText() const {
    return _label->text();
}

std::optional<QString> LabeledField::noteText() const {
    // The test is on presence, not on the text: an error given as an empty string still hides the
    // hint.
    if (_error)
        return _error;
    return _hint;
}

void LabeledField::setHint(std::optional<QString> hint) {
    _hint = std::move(hint);
    showNote();
}

void LabeledField::setError(std::optional<QString> error) {
    _error = std::move(error);
    showNote();
}

void LabeledField::showNote() {
    const std::optional<QString> note = noteText();
    _note->setText(note.value_or(QString()));
    _note->setColor(_error ? theme::ColorRole::destructive : theme::ColorRole::mutedForeground);
    _noteBox->setVisible(note.has_value());
}
