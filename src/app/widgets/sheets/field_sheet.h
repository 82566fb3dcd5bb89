#pragma once

#include "widgets/sheets/sheet_panel.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QLineEdit;
class QPushButton;
class TextBlock;

// A sheet that edits one value: a box that has the focus from the start and "Guardar". Open it
// with app_sheet::showAppSheet; it closes itself (with true) when onSave answers true.
class FieldSheet : public SheetPanel {
    Q_OBJECT
public:
    enum class KeyboardType { text, number, decimal, phone, email, url };

    struct Options {
        QString title;
        QString initialText;
        // Gets the trimmed text; true stores it and closes the sheet. It shows its own notice
        // when it refuses the value.
        std::function<QCoro::Task<bool>(QString)> onSave;
        KeyboardType keyboardType = KeyboardType::text;
        // Kept for the platforms that autofill; the desktop has no autofill.
        QStringList autofillHints;
        std::optional<QString> placeholder;
        std::optional<QString> footnote;
        std::optional<int> maxLength;
        std::optional<QString> prefixText;
    };

    explicit FieldSheet(Options options, QWidget* parent = nullptr);

    QLineEdit* box() const { return _controller; }
    bool isSaving() const { return _saving; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _submit();
    static QCoro::Task<void> _save(QPointer<FieldSheet> sheet,
                                   std::function<QCoro::Task<bool>(QString)> onSave, QString text);
    void placePrefix();

    Options _options;
    QLineEdit* _controller = nullptr;
    TextBlock* _prefix = nullptr;
    QPushButton* _button = nullptr;
    bool _saving = false;
};
