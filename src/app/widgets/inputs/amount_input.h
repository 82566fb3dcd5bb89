#pragma once

#include <QLineEdit>

#include <functional>

class AmountInputFormatter;

// The box for money and quantities. The box itself is the caller's text controller: the
// caller keeps it, sets its text and reads it with form_fields::parseAmount when it saves.
class AmountInput : public QLineEdit {
    Q_OBJECT
public:
    struct Options {
        QString placeholder = QStringLiteral("0,00");
        // After each accepted edit by the user.
        std::function<void(const QString&)> onChanged{};
        // Enter.
        std::function<void(const QString&)> onSubmitted{};
        // Takes the keyboard focus when first shown.
        bool autofocus = false;
        // Most digits after the separator: 2 for money, 4 for fractional quantities, 0 for
        // counts.
        int decimals = 2;
        bool enabled = true;
    };

    AmountInput();
    explicit AmountInput(Options options, QWidget* parent = nullptr);

    int decimals() const;
    const AmountInputFormatter* formatter() const { return _formatter; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    AmountInputFormatter* _formatter;
    bool _autofocusPending;
};
