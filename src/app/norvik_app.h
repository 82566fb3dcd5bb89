#pragma once

#include <QWidget>

// The root view: every page of the program is shown inside it.
class NorvikApp : public QWidget {
    Q_OBJECT
public:
    explicit NorvikApp(QWidget* parent = nullptr);
};
