#pragma once

#include "style/theme/theme_color.h"
#include "style/typography.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <utility>

// A run of text drawn in a theme colour: wraps at spaces, may stop after a number of lines
// with an ellipsis, may shrink its font to stay on one line, and may draw figures of equal
// width. The text controls of the cards and lists are built from it.
class TextBlock : public QWidget {
    Q_OBJECT
public:
    explicit TextBlock(const QString& text = {}, QWidget* parent = nullptr);
    // A block of that text role and colour, the way most screens make their texts.
    static TextBlock* styled(const QString& text, const typography::TextStyle& style,
                             const theme::ThemeColor& color = theme::ColorRole::foreground);

    QString text() const { return _text; }
    void setText(const QString& text);
    void setColor(const theme::ThemeColor& color);
    theme::ThemeColor color() const { return _color; }
    void setAlignment(Qt::Alignment alignment); // horizontal: left, right or centre
    void setWrap(bool wrap);
    void setMaxLines(int lines); // 0: no limit
    void setTabular(bool tabular);
    void setShrinkToFit(bool shrink); // one line; the font shrinks until the text fits
    void setLineHeight(qreal factor); // times the font size; 0: the font's own spacing
    // The role's font and line height.
    void setTextStyle(const typography::TextStyle& style);

    // What a paint at this width draws: the lines (elided) and the font (maybe shrunk).
    QStringList linesFor(int width) const;
    QFont fontFor(int width) const;
    // One line cut as a text block cuts it: whole when it fits, else the longest start that
    // fits with an ellipsis after it. One pass however long the text.
    static QString elided(const QFont& font, const QString& text, qreal width,
                          bool tabular = false);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    qreal measure(const QFont& font, const QString& text) const;
    qreal lineHeight(const QFont& font) const;
    QStringList linesAt(int width) const;
    void changed();

    QString _text;
    theme::ThemeColor _color;
    Qt::Alignment _alignment = Qt::AlignLeft;
    bool _wrap = true;
    int _maxLines = 0;
    bool _tabular = false;
    bool _shrink = false;
    qreal _lineHeight = 0;
    // Measuring shapes the text, and layouts ask again for the same widths: the answers stand
    // until the text or its look changes.
    mutable QList<std::pair<int, QStringList>> _linesByWidth;
    mutable std::optional<qreal> _widest;
};
