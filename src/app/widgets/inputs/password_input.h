#pragma once

#include "style/theme/app_theme.h"

#include <QLineEdit>
#include <QMargins>
#include <QStringList>

#include <functional>
#include <optional>

class QAbstractButton;

// A password box with a show/hide button at its end. The box is the caller's text controller.
// The text starts hidden; the button shows it as typed and hides it again, keeping the text.
class PasswordInput : public QLineEdit {
    Q_OBJECT
public:
    // The keyboard's action key; the desktop keyboard has none, forms read it for Enter.
    enum class TextInputAction { none, next, done, go, send };

    struct Options {
        std::optional<QString> placeholder;
        // Off while the caller's request runs: the box takes no input.
        bool enabled = true;
        // For the platforms that autofill; the desktop has no autofill.
        QStringList autofillHints;
        std::optional<TextInputAction> textInputAction;
        // Enter.
        std::function<void(const QString&)> onSubmitted;
        // The space inside the box, when not the theme's.
        std::optional<QMargins> padding;
        // The box's frame, when not the theme's.
        std::optional<theme::InputTheme> decoration;
    };

    PasswordInput();
    explicit PasswordInput(Options options, QWidget* parent = nullptr);

    bool isTextVisible() const { return _visible; }
    QAbstractButton* visibilityButton() const { return _toggle; }
    const QStringList& autofillHints() const { return _autofillHints; }
    std::optional<TextInputAction> textInputAction() const { return _action; }

    static constexpr int buttonSize = 28;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _toggleVisible();
    void applyVisibility();
    void placeButton();

    bool _visible = false;
    QAbstractButton* _toggle;
    QStringList _autofillHints;
    std::optional<TextInputAction> _action;
    int _rightPadding;
};
