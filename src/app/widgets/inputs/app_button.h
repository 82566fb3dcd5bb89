#pragma once

#include <QPushButton>

class QTimer;

// A push button in one of the theme's variants and sizes, optionally with an icon-font glyph
// before its label. The look comes from the theme's style sheet (the "variant" and
// "buttonSize" properties); the glyph is drawn in the variant's label colour.
class AppButton : public QPushButton {
    Q_OBJECT
public:
    enum class Variant { primary, secondary, outline, ghost, destructive, link };
    enum class Size { regular, small, large, icon };

    explicit AppButton(const QString& text, Variant variant = Variant::primary,
                       Size size = Size::regular, char32_t icon = 0, QWidget* parent = nullptr);

    Variant variant() const { return _variant; }
    Size buttonSize() const { return _size; }
    char32_t glyph() const { return _glyph; }
    void setGlyph(char32_t glyph);

    // Busy: a turning spinner takes the glyph's place and the button is disabled, so it looks
    // it and takes no press; the label is the caller's to change. Still under reduced motion.
    void setBusy(bool busy);
    bool isBusy() const { return _busy; }
    // The spinner's present angle in degrees, for tests.
    int spinnerAngle() const { return _angle; }

    static QString variantName(Variant variant);
    static QString sizeName(Size size);

private:
    void paintGlyph();

    Variant _variant;
    Size _size;
    char32_t _glyph;
    bool _busy = false;
    int _angle = 0;
    QTimer* _spin = nullptr;
};
