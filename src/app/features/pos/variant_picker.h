#pragma once

#include "models/product.h"
#include "widgets/basics/pressable.h"

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// Which variant of a product is sold: on windows from 600 wide a board of large tiles with the
// digits 1 to 9 as keys, on narrower ones a sheet of plain rows. None when the seller closes it.
namespace variant_picker {

QCoro::Task<std::optional<ProductVariant>> pickVariant(QWidget* context, QString currency,
                                                       Product product);

// The variant's full price: the product's plus the variant's difference, exactly.
QString priceOf(const Product& product, const ProductVariant& variant, const QString& currency);

namespace detail {

// One variant as a tile of the board (or, `row`, as a row of the sheet). A disabled one is
// struck through, reads "hoy no hay" and takes no tap. A tile shrinks a little while pressed.
class VariantChoice : public Pressable {
    Q_OBJECT
public:
    enum class Form { tile, row };

    VariantChoice(Form form, const ProductVariant& variant, const QString& price,
                  std::optional<int> shortcut, std::function<void()> onTap,
                  QWidget* parent = nullptr);

    const ProductVariant& variant() const { return _variant; }
    bool isEnabledChoice() const { return _variant.enabled(); }
    std::optional<int> shortcut() const { return _shortcut; }
    // How far the pointer's highlight has come in: 0 off, 1 full.
    qreal hoverProgress() const { return _hover; }
    QSize sizeHint() const override;

    static constexpr int hoverMs = 120;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    Form _form;
    ProductVariant _variant;
    QString _price;
    std::optional<int> _shortcut;
    bool _hovered = false;
    qreal _hover = 0;
    QVariantAnimation* _hoverAnimation = nullptr;
};

// The board of windows from 600 wide; the digit keys choose.
class VariantDialog : public QWidget {
    Q_OBJECT
public:
    VariantDialog(const Product& product, const QString& currency, QWidget* parent = nullptr);

    QList<VariantChoice*> choices() const { return _choices; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<VariantChoice*> _choices;
    QWidget* _close = nullptr;
};

} // namespace detail

} // namespace variant_picker
