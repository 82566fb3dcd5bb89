/*
 * Builds a notice's card once, in the constructor, as a centred column of badge, title, optional
 * description and buttons; adding each widget to the layout makes it a child of the card. A click
 * only runs one of the two callbacks handed in. The card neither closes nor deletes itself, so
 * what a press leads to is decided by whoever supplied them.
 */
#include "widgets/layers/notice_card.h"

#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int padding = 24;
constexpr int badgeSize = 56;
constexpr int iconSize = 28;

// The button has no parent until it is added to the card's column. With Qt::NoFocus a mouse click
// leaves the focus where it was; a focused button would take Space for itself.
QPushButton* noFocusButton(const QString& text, const QString& name, const char* variant) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("variant", QString::fromLatin1(variant));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// There is no default label, so a compiler can warn when a new kind is not handled. Info breaks
// out to the final return, which also covers a value outside the enum.
theme::ColorRole roleOf(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::success:
        return theme::ColorRole::success;
    case NoticeKind::error:
        return theme::ColorRole::destructive;
    case NoticeKind::info:
        break;
    }
    return theme::ColorRole::primary;
}

// Keep these cases in step with roleOf: the badge takes its glyph here and its colour there.
char32_t iconOf(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::success:
        return icons::check;
    case NoticeKind::error:
        return icons::x;
    case NoticeKind::info:
        break;
    }
    return icons::info;
}

} // namespace

NoticeCard::NoticeCard(const Notice& notice, std::function<void()> onClose,
                       std::function<void()> onAction, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("noticeCard"));
    setAccessibleName(notice.title);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);

    const theme::ThemeColor kindColor(roleOf(notice.kind));
    auto* badge = new IconGlyph(iconOf(notice.kind), iconSize, kindColor, badgeSize);
    badge->setObjectName(QStringLiteral("noticeBadge"));
    // The radius is half the badge's side, 56 / 2 = 28, which rounds the square into a full circle
    // tinted with 12 % of the glyph's own colour.
    badge->setBackground(kindColor.withOpacity(0.12), badgeSize / 2.0);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    column->addSpacing(16);

    auto* title = new TextBlock(notice.title);
    title->setObjectName(QStringLiteral("noticeTitle"));
    title->setTextStyle(typography::cardTitle);
    title->setColor(theme::ColorRole::foreground);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    // An absent and an empty description are treated alike: neither the text nor its 6 pixel gap
    // is added, so the title is followed directly by the 22 pixels above the buttons.
    if (notice.description && !notice.description->isEmpty()) {
        column->addSpacing(6);
        auto* description = new TextBlock(*notice.description);
        description->setObjectName(QStringLiteral("noticeDescription"));
        description->setTextStyle(typography::bodySmall);
        description->setColor(theme::ColorRole::mutedForeground);
        description->setAlignment(Qt::AlignHCenter);
        column->addWidget(description);
        setAccessibleDescription(*notice.description);
    }
    column->addSpacing(22);

    // The presence of an action picks the buttons, not the kind of notice.
    if (notice.action) {
        auto* act = noFocusButton(notice.action->label, QStringLiteral("noticeAction"), "primary");
        // The callback is captured by value because the constructor's parameter is gone by the
        // time of a click. Calling an empty std::function would throw, hence the test inside.
        connect(act, &QPushButton::clicked, this, [onAction] {
            if (onAction)
                onAction();
        });
        column->addWidget(act);
        column->addSpacing(6);
        auto* close =
            noFocusButton(QStringLiteral("Cerrar"), QStringLiteral("noticeClose"), "ghost");
        connect(close, &QPushButton::clicked, this, [onClose] {
            if (onClose)
                onClose();
        });
        column->addWidget(close);
    } else {
        auto* accept =
            noFocusButton(QStringLiteral("Aceptar"), QStringLiteral("noticeAccept"), "primary");
        connect(accept, &QPushButton::clicked, this, [onClose] {
            if (onClose)
                onClose();
        });
        column->addWidget(accept);
    }
}
