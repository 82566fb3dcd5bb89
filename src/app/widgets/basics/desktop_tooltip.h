#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class QWidget;

// Shows `message` as a tooltip once the pointer has rested on the child for 500 ms. It lives
// on the child (as its QObject child) rather than wrapping it, so the child keeps its place
// in any layout.
class DesktopTooltip : public QObject {
    Q_OBJECT
public:
    static constexpr int restMs = 500;

    // Nothing is attached for an empty message: the child alone.
    static DesktopTooltip* attach(QWidget* child, const QString& message);

    QString message() const { return _message; }
    bool isShowing() const;
    const QTimer& restTimer() const { return _rest; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DesktopTooltip(QWidget* child, const QString& message);
    void show();
    void hide();

    QWidget* _child;
    QString _message;
    QTimer _rest;
    bool _showing = false;
};
