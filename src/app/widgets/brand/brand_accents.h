#pragma once

#include "widgets/basics/pressable.h"

#include <QFont>
#include <QString>
#include <QWidget>

#include <functional>

class TextBlock;
class QVariantAnimation;

// A pill-shaped action with a rainbow outline whose dashes keep moving: a round icon in the
// primary colour, then the label.
class RainbowPill : public Pressable {
    Q_OBJECT
public:
    RainbowPill(const QString& label, std::function<void()> onPressed, QWidget* parent = nullptr);

    QString label() const;

private:
    RainbowPill(TextBlock* label, std::function<void()> onPressed, QWidget* parent);

    TextBlock* _label = nullptr;
};

// A text whose glyphs are filled with the brand gradient, spanning the text from left to right.
class GradientText : public QWidget {
    Q_OBJECT
public:
    GradientText(const QString& text, const QFont& style, QWidget* parent = nullptr);

    QString text() const { return _text; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
};
