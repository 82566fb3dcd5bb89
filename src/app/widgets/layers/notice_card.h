#pragma once

#include "widgets/layers/notice.h"

#include <QWidget>

// The card of one notice: a badge in the kind's colour, the title, the description and the
// buttons ("Aceptar", or the action and "Cerrar"). Its buttons never take the keyboard focus,
// so the keys stay with the notice layer.
class NoticeCard : public QWidget {
    Q_OBJECT
public:
    explicit NoticeCard(const Notice& notice, QWidget* parent = nullptr);

signals:
    void closeClicked();
    void actionClicked();
};
