#pragma once

#include <QString>
#include <QValidator>

// A box's text with its selection (base and extent equal: a cursor).
struct TextEditingValue {
    QString text;
    int selectionBase = 0;
    int selectionExtent = 0;

    bool operator==(const TextEditingValue&) const = default;
};

// The input rule of amount boxes: digits, then at most one "." or "," followed by at most
// `decimals` digits (none at all with 0 decimals). An edit that breaks it is refused whole, so
// the box keeps its previous text and cursor; the empty text passes.
class AmountInputFormatter : public QValidator {
    Q_OBJECT
public:
    explicit AmountInputFormatter(int decimals, QObject* parent = nullptr);

    int decimals() const { return _decimals; }
    bool accepts(const QString& text) const;
    // The value to keep: newValue when its text passes, else oldValue unchanged.
    TextEditingValue formatEditUpdate(const TextEditingValue& oldValue,
                                      const TextEditingValue& newValue) const;

    State validate(QString& input, int& pos) const override;

private:
    int _decimals;
};
