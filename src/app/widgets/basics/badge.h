#pragma once

#include <QWidget>

class QPainter;

// A small pill of text beside a title: a status, a tag, a count.
class Badge : public QWidget {
    Q_OBJECT
public:
    enum class Variant { primary, secondary, outline, destructive, warning };

    explicit Badge(const QString& text, Variant variant = Variant::primary,
                   QWidget* parent = nullptr);

    QString text() const { return _text; }
    void setText(const QString& text);
    Variant variant() const { return _variant; }
    void setVariant(Variant variant);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int height = 22;
    static constexpr int padding = 9;

    // The pill as the widget draws it, for painters that draw badges themselves (list items).
    static QFont labelFont();
    static QSize sizeFor(const QString& text, const QFont& font = labelFont());
    static void paint(QPainter& painter, const QRect& rect, const QString& text, Variant variant,
                      const QFont& font = labelFont());

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    Variant _variant;
};
