#pragma once

#include <QCoroTask>
#include <QWidget>

#include <optional>

class AppButton;
class TextArea;

// The alert that asks before an action: a centred title and text, optionally a text field,
// and two buttons side by side, "Cancelar" or another cancel label (answers false) and the
// confirming one (answers true). Closing it any other way answers false too.
class ConfirmDialog : public QWidget {
    Q_OBJECT
public:
    struct Field {
        std::optional<QString> label;
        QString placeholder;
        std::optional<QString> hint;
        QString initialText;
        bool required = false; // marks the label
    };

    struct Options {
        QString title;
        QString text;
        QString confirmLabel = QStringLiteral("Confirmar");
        QString cancelLabel = QStringLiteral("Cancelar");
        // Off: the confirming button is a primary one (a save rather than a removal).
        bool destructive = true;
        std::optional<Field> field;
    };

    // What the dialog closed with; the field's text as typed, untrimmed.
    struct Answer {
        bool confirmed = false;
        QString text;
    };

    explicit ConfirmDialog(Options options, QWidget* parent = nullptr);

    AppButton* cancelButton() const { return _cancel; }
    AppButton* confirmButton() const { return _confirm; }
    TextArea* textField() const { return _field; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    void answer(bool confirmed);

    AppButton* _cancel;
    AppButton* _confirm;
    TextArea* _field = nullptr;
};

namespace confirm_dialog {

// True only when the confirming button was pressed.
QCoro::Task<bool> confirm(QWidget* context, ConfirmDialog::Options options);
// The answer with the field's text; a dialog closed without an answer gives "not confirmed".
QCoro::Task<ConfirmDialog::Answer> ask(QWidget* context, ConfirmDialog::Options options);

} // namespace confirm_dialog
