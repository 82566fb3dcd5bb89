#pragma once

#include <QObject>

// Lets lists and pages be dragged with the mouse as with a finger: every scroll area that
// appears gets kinetic scrolling on the left button. Text editors keep the mouse for selecting.
class AppScrollBehavior : public QObject {
    Q_OBJECT
public:
    // Installs one behaviour on the application; further calls do nothing.
    static void install();
    // Makes one scroll area draggable (also when it was made before install()).
    static void apply(QObject* scrollArea);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
