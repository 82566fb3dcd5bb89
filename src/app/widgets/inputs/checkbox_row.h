#pragma once

#include <QAbstractButton>

#include <functional>

class TextBlock;

// A checkbox with its text; a tap on either reports the opposite value through onChanged and
// the caller sets the new value with setValue.
class CheckboxRow : public QAbstractButton {
    Q_OBJECT
public:
    CheckboxRow(const QString& text, bool value, std::function<void(bool)> onChanged,
                QWidget* parent = nullptr);

    bool value() const { return isChecked(); }
    void setValue(bool value);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int boxSize = 20;
    static constexpr int gap = 10;

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(bool)> _onChanged;
    TextBlock* _text;
};
