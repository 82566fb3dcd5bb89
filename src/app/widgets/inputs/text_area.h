#pragma once

#include <QTextEdit>

#include <functional>
#include <optional>

// A multi-line plain text box that grows with its text between a least and a most height,
// then scrolls. The box is the caller's text controller; Tab moves on to the next field.
class TextArea : public QTextEdit {
    Q_OBJECT
public:
    struct Options {
        QString placeholder;
        // The least height, in lines of text; minHeight may ask for more.
        int minLines = 3;
        std::optional<int> minHeight;
        // Where it stops growing and scrolls; none: eight lines.
        std::optional<int> maxHeight;
        // After each change of the text.
        std::function<void(const QString&)> onChanged;
    };

    TextArea();
    explicit TextArea(Options options, QWidget* parent = nullptr);

    QString text() const { return toPlainText(); }
    void setText(const QString& text) { setPlainText(text); }
    int minimumHeight() const;
    int maximumGrowHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int linesHeight(int lines) const;
    int frameHeight() const;

    Options _options;
};
