#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class SelectMenuLayer;

// The closed drop-down under SelectField<T>, working on positions: a box like a text input
// that shows the chosen entry's label (or a text of the caller's, or the placeholder) and
// opens its list of entries as a layer under it. Like the kit's select it shows a pick at
// once; the caller's next value replaces it.
class SelectBox : public QWidget {
    Q_OBJECT
public:
    SelectBox(QStringList labels, std::optional<int> chosen, std::optional<QString> ownText,
              QString placeholder, std::function<void(int)> onPicked, bool enabled = true,
              QWidget* parent = nullptr);
    ~SelectBox() override;

    const QStringList& entryLabels() const { return _labels; }
    std::optional<int> shownIndex() const { return _shown; }
    QString displayText() const;
    bool showsPlaceholder() const;
    QString placeholder() const { return _placeholder; }

    void openMenu();
    bool isMenuOpen() const;
    SelectMenuLayer* menu() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // The caller's value: an entry, or a value the entries lack shown as its own text.
    void showValue(std::optional<int> index, std::optional<QString> ownText);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void picked(int index);

    QStringList _labels;
    std::optional<int> _shown;
    std::optional<QString> _ownText;
    QString _placeholder;
    std::function<void(int)> _onPicked;
    QPointer<SelectMenuLayer> _menu;
    bool _pressed = false;
};
