#pragma once

#include <functional>

#include "widgets/layers/notice.h"

#include <QWidget>

// The card of one notice: a badge in the kind's colour, the title, the description and the
// buttons ("Aceptar", or the action and "Cerrar"). Its buttons never take the keyboard focus,
// so the keys stay with the notice layer.
class NoticeCard : public QWidget {
    Q_OBJECT
public:
    // onClose: "Aceptar" or "Cerrar"; onAction: the notice's own action.
    NoticeCard(const Notice& notice, std::function<void()> onClose, std::function<void()> onAction,
               QWidget* parent = nullptr);
};
