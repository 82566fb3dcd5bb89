#pragma once

#include "style/theme/theme_color.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// A full-page message centred in its space: an icon tile, an optional eyebrow, the title, the
// message, a wrapping row of actions and an optional footnote. Scrolls when the page is short.
class MessageScreen : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<QString> eyebrow;
        // Taken over by the screen.
        QList<QWidget*> actions;
        std::optional<QString> footnote;
        // Defaults: the muted foreground and the muted colour of the scheme.
        std::optional<theme::ThemeColor> iconColor;
        std::optional<theme::ThemeColor> tileColor;
    };

    MessageScreen(char32_t icon, const QString& title, const QString& message, Options options = {},
                  QWidget* parent = nullptr);

    // In a dialog: as tall as its content at the width it is given, so it never scrolls.
    void setSizedToContent(bool sized) { _sizedToContent = sized; }
    bool hasHeightForWidth() const override { return _sizedToContent; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _page = nullptr;
    bool _sizedToContent = false;
};
