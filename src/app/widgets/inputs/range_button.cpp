/*
 * Shows a range of days as the text of a button and lets the user pick another one in a sheet. A
 * click runs open, which starts the _pick coroutine and returns at once; _pick waits for the sheet
 * and reports the result through _onChanged. It does not store the picked range, so the text
 * changes when the owner calls setValue.
 */
#include "widgets/inputs/range_button.h"

#include "core/dates.h"
#include "platform/async/detach.h"
#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/range_sheet.h"

#include <QIconEngine>
#include <QPainter>

namespace {

constexpr int glyphSize = 16;
// The icon's box keeps this much room between the glyph and the text.
constexpr int glyphGap = 6;

// The glyph in the outline button's label colour of the theme applied when it is drawn.
class GlyphIcon : public QIconEngine {
public:
    explicit GlyphIcon(char32_t glyph) : _glyph(glyph) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        QColor ink = theme::current().button.outline.label;
        if (mode == QIcon::Disabled)
            ink = theme::withOpacity(ink, 0.5);
        // The painter belongs to the caller, so its font, pen and hints are put back afterwards.
        painter->save();
        painter->setRenderHint(QPainter::TextAntialiasing);
        painter->setFont(fonts::iconFont(rect.height()));
        painter->setPen(ink);
        // The glyph fills a square at the left of the box: in 22 by 16 it takes 16 by 16, and the
        // remaining 6 pixels are the gap before the text.
        const QRect glyph(rect.topLeft(), QSize(rect.height(), rect.height()));
        painter->drawText(glyph, Qt::AlignCenter, fonts::iconText(_glyph));
        painter->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pixmap(size);
        // A new pixmap has undefined contents, so it is cleared before the glyph is drawn.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }
    QIconEngine* clone() const override { return new GlyphIcon(_glyph); }

private:
    char32_t _glyph;
};

} // namespace

RangeButton::RangeButton(std::optional<DayRange> value, std::function<void(DayRange)> onChanged,
                         QString placeholder, QWidget* parent)
    : QPushButton(parent), _value(std::move(value)), _onChanged(std::move(onChanged)),
      _placeholder(std::move(placeholder)) {
    setObjectName(QStringLiteral("dateRangeButton"));
    setProperty("variant", QStringLiteral("outline"));
    setProperty("buttonSize", QStringLiteral("small"));
    setCursor(Qt::PointingHandCursor);
    // QIcon takes ownership of the engine.
    setIcon(QIcon(new GlyphIcon(icons::calendar)));
    setIconSize(QSize(glyphSize + glyphGap, glyphSize));
    // Sets the first text, either the range's label or the placeholder.
    setValue(_value);
    connect(this, &QPushButton::clicked, this, &RangeButton::open);
}

void RangeButton::setValue(std::optional<DayRange> value) {
    _value = std::move(value);
    setText(_value ? _value->label() : _placeholder);
}

// Only stored for the next open; a sheet already showing keeps the values it was given.
void RangeButton::setCalendar(int periodStartDay, std::optional<QString> openedOn) {
    _periodStartDay = periodStartDay;
    _openedOn = std::move(openedOn);
}

void RangeButton::open() {
    // With no value yet the sheet starts from the 14 days ending today, both ends counted. _value
    // is passed on as well, still empty, so this starting range is not taken for a real choice.
    const DayRange initial = _value.value_or(DayRange(dates::daysAgoIso(13), dates::todayIso()));
    // Ends by itself when the sheet closes.
    async::detach(_pick(this, initial, _value, _periodStartDay, _openedOn), "picking a range");
}

// The parameters are taken by value because the coroutine outlives the call in open, and
// references could dangle or change while the sheet is up. The QPointer turns null if the button
// is destroyed meanwhile.
QCoro::Task<void> RangeButton::_pick(QPointer<RangeButton> button, DayRange initial,
                                     std::optional<DayRange> current, int periodStartDay,
                                     std::optional<QString> openedOn) {
    const app_sheet::Builder build = [initial, current, periodStartDay, openedOn] {
        return new RangeSheet(initial, current, periodStartDay, openedOn);
    };
    const std::optional<DayRange> picked =
        co_await app_sheet::showAppSheet<DayRange>(button.data(), build);
    // Nothing is reported when the sheet gives no range, the button is gone or there is no
    // handler. The button must be tested before its _onChanged is read.
    if (!picked || !button || !button->_onChanged)
        co_return;
    button->_onChanged(*picked);
}
