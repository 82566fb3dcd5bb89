#pragma once

#include <QWidget>

#include <optional>

class TextBlock;

// One row of a form: the label, the field under it, and a note under the field (the error
// when there is one, else the hint), with 14 pixels below so stacked rows keep apart.
class LabeledField : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString label;
        QWidget* child = nullptr;
        std::optional<QString> hint{};
        // Replaces the hint while given.
        std::optional<QString> error{};
        // Adds " *" to the label.
        bool required = false;
    };

    explicit LabeledField(Options options, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    QString labelText() const;
    // The note as shown: the error, else the hint, else none.
    std::optional<QString> noteText() const;
    bool showsError() const { return _error.has_value(); }

    void setHint(std::optional<QString> hint);
    void setError(std::optional<QString> error);

private:
    void showNote();

    QWidget* _child;
    TextBlock* _label;
    QWidget* _noteBox;
    TextBlock* _note;
    std::optional<QString> _hint;
    std::optional<QString> _error;
};
