#pragma once

#include <QWidget>

#include <chrono>
#include <functional>

class ClearFieldButton;
class IconGlyph;
class QLineEdit;
class QTimer;

// The search box above a list: hands on its text, trimmed, once typing has paused, or at once
// on Enter. It does not compare with what it handed on before, so the same text can come twice.
// The text box itself is the caller's to read and set (box()); setting it hands on nothing.
class SearchField : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultPause{400};

    struct Options {
        std::function<void(const QString&)> onChanged;
        QString placeholder;
        QString initialText;
        bool autofocus = false; // takes the keyboard focus when first shown
        std::chrono::milliseconds pause = defaultPause;
    };

    explicit SearchField(Options options, QWidget* parent = nullptr);

    QLineEdit* box() const { return _controller; }
    // Whether a change waits for the pause to end.
    bool isPending() const;

    static constexpr int height = 44;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void _changed();
    void _submit();
    void _deliver();
    void updateClearButton();
    void placeChildren();
    void restyle();

    Options _options;
    QLineEdit* _controller = nullptr;
    IconGlyph* _glyph = nullptr;
    ClearFieldButton* _clear = nullptr;
    QTimer* _pause = nullptr;
    bool _shownOnce = false;
};
