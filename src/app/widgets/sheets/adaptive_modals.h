#pragma once

#include "style/layout.h"
#include "style/theme/box_shadow.h"

#include <QSizeF>
#include <QWidget>

#include <optional>

// The size rules of dialogs and sheets.
struct ModalRules {
    // Ordinary and alert dialogs.
    qreal dialogMaxWidth = 0;
    // On windows of layout::sheetCardMinWidth and more sheets are cards within these limits,
    // no longer stretched to the window's width, rounded on all four corners and lifted by
    // sheetShadow. Narrower windows keep the theme's sheet from the edge: all of these absent.
    std::optional<layout::SheetConstraints> sheetConstraints;
    std::optional<qreal> sheetCornerRadius;
    std::optional<theme::BoxShadow> sheetShadow;

    bool sheetsAreCards() const { return sheetConstraints.has_value(); }
};

// Sets the size rules of dialogs and sheets for everything below it (the routed pages).
class AdaptiveModals : public QWidget {
    Q_OBJECT
public:
    explicit AdaptiveModals(QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return _child; }
    // For the present size of its window.
    ModalRules rules() const;

    static ModalRules rulesFor(QSizeF window);
    // The rules of the nearest AdaptiveModals around the widget; none outside of one.
    static std::optional<ModalRules> rulesOf(const QWidget* widget);

private:
    QWidget* _child;
};
