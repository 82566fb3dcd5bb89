#pragma once

#include <QWidget>

class QScrollArea;
class QVBoxLayout;
class TextBlock;

// The sheet that forms and pickers fill: its title and description centred at the top, the
// round close button at the top left, and a body that scrolls when the window is too short.
class SheetPanel : public QWidget {
    Q_OBJECT
public:
    explicit SheetPanel(const QString& title, const QString& description = {},
                        QWidget* parent = nullptr);

    // The body's column: callers add their content here.
    QVBoxLayout* body() const { return _body; }

    bool hasHeightForWidth() const override { return true; }
    // Tall enough for the whole body; the layer limits it and the body scrolls.
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TextBlock* _title = nullptr;
    TextBlock* _description = nullptr;
    QScrollArea* _scroll = nullptr;
    QWidget* _bodyWidget = nullptr;
    QVBoxLayout* _body = nullptr;
    QWidget* _close = nullptr;
};
