#pragma once

#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _text;
    Variant _variant;
};
