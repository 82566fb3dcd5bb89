#pragma once

#include <QAbstractButton>

#include <optional>

class QVariantAnimation;
class TextBlock;

// One button of an option selector: a rounded box with an optional icon above its label,
// filled with the primary colour when chosen and drawn at 97 % of its size while pressed. Taps
// never flip its checked mark, which only shows the owner's choice.
class OptionItem : public QAbstractButton {
    Q_OBJECT
public:
    OptionItem(const QString& label, std::optional<char32_t> icon, bool tall,
               QWidget* parent = nullptr);

    QString label() const { return text(); }
    bool hasIcon() const { return _icon.has_value(); }
    bool isTall() const { return _tall; }
    bool isSelected() const { return isChecked(); }
    void setSelected(bool selected, bool animate);
    // 0 (not chosen) to 1 (chosen), animated.
    qreal selection() const { return _selection; }
    qreal scale() const { return _scale; }
    QFont labelFont() const;
    QStringList labelLines(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int tallMinHeight = 62;
    static constexpr int minHeight = 40;
    static constexpr qreal radius = 12;
    static constexpr qreal pressedScale = 0.97;
    static constexpr int animationMs = 200;

signals:
    // Its fill or size moved: the selector repaints the shadow under it.
    void lookChanged();

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void animateScale(qreal target);
    qreal lineHeight() const;

    std::optional<char32_t> _icon;
    bool _tall;
    qreal _selection = 0;
    qreal _scale = 1;
    TextBlock* _measure;
    QVariantAnimation* _selectionAnimation;
    QVariantAnimation* _scaleAnimation;
};
