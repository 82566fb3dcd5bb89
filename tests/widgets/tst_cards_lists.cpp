/*
 * Builds the card, list, tile, text and notice widgets in a light theme and compares what their
 * accessors, geometry and pixels report with expected values. Many cases first pass the widget
 * through layOut, because visibility, row positions and elided text can be read only once it has a
 * width and has been shown. Cases about colours or properties read the widget as constructed. The
 * applied theme is state shared by the whole run, so a case that needs dark colours resolves them
 * against a dark theme object and leaves the applied one alone.
 */
#include "style/icons.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/icon_tile.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/lists/section_card.h"
#include "widgets/lists/stat_tile.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using theme::Brightness;

namespace {

// Lays a control out at a width, as a page would.
void layOut(QWidget* widget, int width) {
    // Polishing settles the font and palette that the style gives the widget. Without it, the
    // height below could be measured with a different font from the one shown.
    widget->ensurePolished();
    // A widget whose height depends on its width has to be asked for that width, since its size
    // hint may assume another one and cut off wrapped text.
    const int height =
        widget->hasHeightForWidth() ? widget->heightForWidth(width) : widget->sizeHint().height();
    widget->resize(width, height);
    // Showing makes isVisible() meaningful for the children, and draining the event queue lets
    // pending layout requests finish before the caller reads any geometry.
    widget->show();
    QCoreApplication::processEvents();
}

// The row comes back without a parent, and callers hand it to a ListSection. An icon of 0 stands
// for a row with no glyph.
ListRow* row(const QString& title, char32_t icon = 0) {
    return new ListRow({.title = title, .icon = icon});
}

} // namespace

// QtTest runs each private slot as a case, in order of declaration. A slot whose name ends in
// _data fills the table for the slot it is named after, which then runs once per table row and
// reads its columns with QFETCH, so column names and types must match on both sides.
class TestCardsLists : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(Brightness::light)); }

    void sectionCardShowsSubtitleAndTrailingOnlyWithATitle() {
        auto* trailing = new QPushButton(QStringLiteral("Ver"));
        // With no title the card drops the subtitle and does not show the trailing button. The
        // button must still exist afterwards, because the test reads its visibility through the
        // pointer kept here.
        SectionCard bare({.subtitle = QStringLiteral("Hoy"),
                          .trailing = trailing,
                          .child = new QLabel(QStringLiteral("contenido"))});
        layOut(&bare, 300);
        QVERIFY(!bare.titleBlock());
        QVERIFY(!bare.subtitleBlock());
        QVERIFY(!trailing->isVisible());

        auto* shown = new QPushButton(QStringLiteral("Ver"));
        SectionCard titled({.title = QStringLiteral("Resumen"),
                            .subtitle = QStringLiteral("Hoy"),
                            .trailing = shown,
                            .child = new QLabel(QStringLiteral("contenido"))});
        layOut(&titled, 300);
        QCOMPARE(titled.subtitleBlock()->text(), QStringLiteral("Hoy"));
        QVERIFY(shown->isVisible());
    }

    void sectionCardReactsOnlyWithACallback() {
        int taps = 0;
        SectionCard tappable({.onTap = [&] { ++taps; }, .child = new QLabel(QStringLiteral("x"))});
        SectionCard still({.child = new QLabel(QStringLiteral("x"))});
        layOut(&tappable, 200);
        layOut(&still, 200);
        // The click is sent straight to the card, in its own coordinates, so no child label can
        // take it first. The second card gets the same click, which must leave the count at 1.
        QTest::mouseClick(&tappable, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseClick(&still, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(taps, 1);
        QVERIFY(!still.isInteractive());
    }

    void emptyBoxesAreNoRows() {
        // Of the four entries only the first is a real row: plain QWidgets and a null pointer are
        // skipped. One remaining row has no neighbour, so no separator is expected either.
        ListSection section(
            {{row(QStringLiteral("Impresora")), new QWidget, nullptr, new QWidget}});
        layOut(&section, 360);
        QCOMPARE(section.rows().size(), 1);
        QVERIFY(section.separatorRects().isEmpty());
    }

    void separatorsClearGlyphsOfAnyRow_data() {
        QTest::addColumn<bool>("withGlyph");
        QTest::addColumn<int>("inset");
        // A single glyph moves the separators of the whole section, not just those next to its
        // row. At a width of 360 the lines run from 60 to 360 with a glyph and from 16 to 360
        // without one.
        QTest::newRow("one row with a glyph") << true << 60;
        QTest::newRow("no glyphs") << false << 16;
    }

    void separatorsClearGlyphsOfAnyRow() {
        QFETCH(bool, withGlyph);
        QFETCH(int, inset);
        // Three rows give two separators. The glyph sits in the middle row, so the rows around it
        // have none and still get the wider inset.
        ListSection section({{row(QStringLiteral("Empresa")),
                              row(QStringLiteral("Impresora"), withGlyph ? icons::printer : 0),
                              row(QStringLiteral("Sucursal"))},
                             QStringLiteral("CUENTA")});
        layOut(&section, 360);
        QCOMPARE(section.separatorInset(), inset);
        const auto lines = section.separatorRects();
        QCOMPARE(lines.size(), 2);
        for (const QRectF& line : lines) {
            QCOMPARE(line.left(), qreal(inset));
            QCOMPARE(line.height(), ListSection::separatorHeight);
            QCOMPARE(line.right(), qreal(360));
        }
        // The line is centred on the boundary, half over the first row and half over the second,
        // rather than lying wholly inside one of them.
        QCOMPARE(lines[0].center().y(), qreal(section.rows()[1]->geometry().top()));
    }

    void rowTitleColourAndChevron_data() {
        QTest::addColumn<bool>("tappable");
        QTest::addColumn<std::optional<bool>>("showChevron");
        QTest::addColumn<bool>("destructive");
        QTest::addColumn<bool>("accent");
        QTest::addColumn<bool>("centered");
        // This column and the next hold the expected results; the ones before them are inputs to
        // the row.
        QTest::addColumn<theme::ColorRole>("title");
        QTest::addColumn<bool>("chevron");
        // An empty optional leaves the choice to the row, which shows a chevron when it is
        // tappable and is not accent, destructive or centered.
        const std::optional<bool> automatic;
        QTest::newRow("plain") << false << automatic << false << false << false
                               << theme::ColorRole::foreground << false;
        QTest::newRow("plain tappable")
            << true << automatic << false << false << false << theme::ColorRole::foreground << true;
        // Accent colours the title only when the row can be tapped; otherwise the title is muted.
        QTest::newRow("accent without tap") << false << automatic << false << true << false
                                            << theme::ColorRole::mutedForeground << false;
        QTest::newRow("accent with tap")
            << true << automatic << false << true << false << theme::ColorRole::primary << false;
        QTest::newRow("destructive") << true << automatic << true << false << false
                                     << theme::ColorRole::destructive << false;
        QTest::newRow("centered") << true << automatic << false << false << true
                                  << theme::ColorRole::foreground << false;
        QTest::newRow("chevron forced off") << true << std::optional(false) << false << false
                                            << false << theme::ColorRole::foreground << false;
        // An explicit value wins both ways. Forcing the chevron on does not make the row tappable,
        // so the click in this case must still count 0.
        QTest::newRow("chevron forced on") << false << std::optional(true) << false << false
                                           << false << theme::ColorRole::foreground << true;
    }

    void rowTitleColourAndChevron() {
        QFETCH(bool, tappable);
        QFETCH(std::optional<bool>, showChevron);
        QFETCH(bool, destructive);
        QFETCH(bool, accent);
        QFETCH(bool, centered);
        QFETCH(theme::ColorRole, title);
        QFETCH(bool, chevron);
        int taps = 0;
        // A null callback is what makes a row not tappable. The callback holds taps by reference,
        // so the counter is declared before the row and outlives it.
        ListRow r({.title = QStringLiteral("Cerrar sesión"),
                   .onTap = tappable ? std::function<void()>([&] { ++taps; }) : nullptr,
                   .showChevron = showChevron,
                   .destructive = destructive,
                   .accent = accent,
                   .centered = centered});
        layOut(&r, 360);
        // Both sides are resolved to concrete colours under the applied theme before they are
        // compared.
        QCOMPARE(r.titleBlock()->color().resolve(), theme::ThemeColor(title).resolve());
        QCOMPARE(r.hasChevron(), chevron);
        QTest::mouseClick(&r, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(taps, tappable ? 1 : 0);
        QVERIFY(r.height() >= ListRow::minHeight);
    }

    void rowTitleMakesRoomForItsValue() {
        ListRow r({.title = QStringLiteral("Impresora de comandas del mostrador principal"),
                   .value = QStringLiteral("XP-58 Bluetooth de la caja uno")});
        layOut(&r, 400);
        const QWidget* column = r.titleBlock()->parentWidget();
        // The column holding the title takes 55 percent of the row: 400 * 0.55 gives 220. The
        // value has to fit in what is left, which is why its first line ends in an ellipsis.
        QCOMPARE(column->width(), int(400 * 0.55));
        QVERIFY(r.valueBlock()->linesFor(r.valueBlock()->width()).first().endsWith(u'…'));
    }

    void statTileTones_data() {
        QTest::addColumn<StatTone>("tone");
        QTest::addColumn<Brightness>("brightness");
        QTest::addColumn<QColor>("glyph");
        const auto light = theme::appTheme(Brightness::light).scheme;
        const auto dark = theme::appTheme(Brightness::dark).scheme;
        QTest::newRow("normal light")
            << StatTone::normal << Brightness::light << light.mutedForeground;
        QTest::newRow("normal dark")
            << StatTone::normal << Brightness::dark << dark.mutedForeground;
        // Positive and warning tones use fixed colours, and the positive one differs between light
        // and dark. The normal tone follows the scheme's muted foreground.
        QTest::newRow("positive light")
            << StatTone::positive << Brightness::light << QColor::fromRgba(0xFF34C759);
        QTest::newRow("positive dark")
            << StatTone::positive << Brightness::dark << QColor::fromRgba(0xFF30D158);
        QTest::newRow("warning") << StatTone::warning << Brightness::dark
                                 << QColor::fromRgba(0xFFFF9F0A);
    }

    void statTileTones() {
        QFETCH(StatTone, tone);
        QFETCH(Brightness, brightness);
        QFETCH(QColor, glyph);
        StatTile tile({.label = QStringLiteral("Ventas"),
                       .value = QStringLiteral("Bs 10,00"),
                       .icon = icons::wallet,
                       .tone = tone});
        // Passing the theme to resolve() gives the dark result without applying the dark theme, so
        // later cases still run in light.
        QCOMPARE(tile.iconGlyph()->color().resolve(theme::appTheme(brightness)), glyph);
    }

    void statTileShrinksALongFigure() {
        StatTile tile({.label = QStringLiteral("Ticket promedio"),
                       .value = QStringLiteral("Bs 1.234.567.890,00")});
        layOut(&tile, 170);
        TextBlock* value = tile.valueBlock();
        const int width = value->width();
        // The figure must stay whole on one line, neither wrapped nor elided, which leaves a
        // smaller font as the way to fit.
        QCOMPARE(value->linesFor(width), QStringList{QStringLiteral("Bs 1.234.567.890,00")});
        QVERIFY(value->fontFor(width).pixelSize() < value->font().pixelSize());
        // The measured advance may be fractional while the width is a whole number, so up to two
        // pixels over are accepted.
        QVERIFY(QFontMetricsF(value->fontFor(width)).horizontalAdvance(value->text()) <= width + 2);
        QVERIFY(!tile.isInteractive());
    }

    // A block asked for its lines and sizes, then changed, answers like a block made with the
    // change from the start.
    void aChangedTextBlockLaysOutAfresh_data() {
        // Each table row names the one property that changes. The names are matched as strings in
        // the test, so a new one needs a branch there too.
        QTest::addColumn<QString>("change");
        for (const char* change : {"text", "font", "inheritedFont", "wrap", "maxLines", "shrink"})
            QTest::newRow(change) << change;
    }
    void aChangedTextBlockLaysOutAfresh() {
        QFETCH(QString, change);
        // Sets all five properties on each call, so two blocks passed through it with the same
        // flag differ only in their history. With changed set, just the named property departs
        // from the base: for "font", size 22 instead of 15.
        const auto apply = [&](TextBlock& block, bool changed) {
            block.setText(changed && change == "text"
                              ? QStringLiteral("Otra frase bastante más larga que la primera")
                              : QStringLiteral("Una frase que ocupa varias líneas"));
            block.setFont(theme::uiFont(changed && change == "font" ? 22 : 15));
            block.setWrap(!(changed && change == "wrap"));
            block.setMaxLines(changed && change == "maxLines" ? 1 : 0);
            block.setShrinkToFit(changed && change == "shrink");
        };
        QWidget parent;
        parent.setFont(theme::uiFont(15));
        auto* asked = new TextBlock(QString(), &parent);
        apply(*asked, false);
        // A default QFont sets no attributes, so the block falls back to its parent's font, which
        // is 15 for now.
        if (change == "inheritedFont")
            asked->setFont(QFont());
        const QList<int> widths{80, 140, 400};
        // Asking before the change gives the block the chance to keep results. Any that survive
        // the change would differ from those of the fresh block below.
        for (int width : widths) {
            (void)asked->linesFor(width);
            (void)asked->heightForWidth(width);
        }
        (void)asked->sizeHint();
        TextBlock fresh;
        if (change == "inheritedFont") {
            // The change reaches the asked block through its parent, with no setter called on the
            // block itself. The fresh block has no parent, so it gets size 22 directly.
            parent.setFont(theme::uiFont(22));
            fresh.setText(asked->text());
            fresh.setFont(theme::uiFont(22));
        } else {
            apply(*asked, true);
            apply(fresh, true);
        }
        for (int width : widths) {
            QCOMPARE(asked->linesFor(width), fresh.linesFor(width));
            QCOMPARE(asked->heightForWidth(width), fresh.heightForWidth(width));
        }
        QCOMPARE(asked->sizeHint(), fresh.sizeHint());
    }

    void infoRowWrapsALongLabelWithin160() {
        InfoRow info({QStringLiteral("Método de pago de la venta registrada en caja"),
                      QStringLiteral("Efectivo")});
        layOut(&info, 360);
        TextBlock* label = info.labelBlock();
        // The long label fills its maximum width exactly, then wraps, and its height must hold all
        // the wrapped lines.
        QCOMPARE(label->width(), InfoRow::labelMaxWidth);
        QVERIFY(label->linesFor(label->width()).size() > 1);
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        // QRect::right() is left + width - 1, so 359 means the value ends flush with the right
        // edge of the 360 wide row.
        QCOMPARE(info.valueBlock()->geometry().right(), 359);
    }

    void emphasisedInfoRowColoursBothParts() {
        const theme::ThemeColor green(theme::ColorRole::success);
        InfoRow total({QStringLiteral("Total"), QStringLiteral("Bs 10,00"), true, green});
        // ThemeColor values are compared here without resolving them, so the role itself has to
        // match and not merely the colour it yields.
        QCOMPARE(total.labelBlock()->color(), green);
        QCOMPARE(total.valueBlock()->font().pixelSize(), 16);
        InfoRow plain({QStringLiteral("Subtotal"), QStringLiteral("Bs 10,00")});
        QCOMPARE(plain.labelBlock()->color(), theme::ThemeColor(theme::ColorRole::mutedForeground));
    }

    void alertStripActionIsOptional() {
        int actions = 0;
        AlertStrip with({icons::triangleAlert, QStringLiteral("Stock bajo"),
                         QStringLiteral("Hay que reponer antes de quedarte sin stock."),
                         theme::ThemeColor(theme::ColorRole::warning), QStringLiteral("Ver"),
                         [&] { ++actions; }});
        layOut(&with, 360);
        QVERIFY(with.actionButton());
        QTest::mouseClick(with.actionButton(), Qt::LeftButton);
        QCOMPARE(actions, 1);
        // Leaving out the action label and callback means no button is created, and leaving out
        // the colour gives a muted glyph.
        AlertStrip without(
            {icons::triangleAlert, QStringLiteral("Sin novedades"), QStringLiteral("Nada.")});
        QVERIFY(!without.actionButton());
        QCOMPARE(without.iconGlyph()->color(),
                 theme::ThemeColor(theme::ColorRole::mutedForeground));
    }

    // Its message never opens as a window of its own, not even for a moment: a window shown
    // takes the keyboard's window from the one the strip goes into.
    void alertStripOpensNoWindowOfItsOwn() {
        // Installed on the application, this filter sees events for all objects of the main
        // thread. It notes the class name of each top-level widget that is shown, so a failure
        // tells which widget it was.
        struct WindowsShown : QObject {
            QStringList shown;
            bool eventFilter(QObject* watched, QEvent* event) override {
                // The type check has to come before the cast, since the watched object may not be
                // a widget. Child widgets are shown too, but isWindow() is false for them.
                if (event->type() == QEvent::Show && watched->isWidgetType() &&
                    static_cast<QWidget*>(watched)->isWindow())
                    shown << watched->metaObject()->className();
                // Returning false lets the event go on to its receiver, so watching changes
                // nothing.
                return false;
            }
        } spy;
        qApp->installEventFilter(&spy);
        AlertStrip strip({icons::triangleAlert, QStringLiteral("Stock bajo"),
                          QStringLiteral("Hay que reponer antes de quedarte sin stock.")});
        // The strip is constructed but not shown, so anything recorded comes from its
        // construction. The filter is removed before the check because a failing QCOMPARE returns
        // at once.
        qApp->removeEventFilter(&spy);
        QCOMPARE(spy.shown, QStringList());
    }

    void iconTileScalesItsGlyph() {
        QWidget page;
        // The page has to paint its own background for the corner pixel to have a known colour.
        // The 30 by 30 tile covers the page completely.
        page.setAutoFillBackground(true);
        page.resize(30, 30);
        auto* tile = new IconTile(icons::printer, QColor::fromRgba(0xFF0A84FF), 30, &page);
        QCOMPARE(tile->size(), QSize(30, 30));
        const QImage image = page.grab().toImage();
        // This point is halfway along the top edge, clear of both the rounded corners and the
        // glyph.
        QCOMPARE(image.pixelColor(15, 1), QColor::fromRgba(0xFF0A84FF));
        // Rounded corners show the page; the glyph is white.
        QCOMPARE(image.pixelColor(0, 0), page.palette().window().color());
        bool white = false;
        // Searches the middle 18 by 18 pixels, 6 to 23 each way, for one near-white pixel. Red is
        // what tells the glyph from the tile: the tile's blue channel is 255 and passes the first
        // test, but its red is just 10.
        for (int y = 6; y < 24 && !white; ++y)
            for (int x = 6; x < 24 && !white; ++x)
                white = image.pixelColor(x, y).blue() > 240 && image.pixelColor(x, y).red() > 200;
        QVERIFY(white);
        EmptyState empty({QStringLiteral("Sin ventas")});
        QCOMPARE(empty.messageBlock()->text(), QStringLiteral("Sin ventas"));
    }
};

// Q_OBJECT is used on a class defined in a .cpp file, so the moc file has to be included here,
// after the class.
TENDAL_TEST_MAIN(TestCardsLists)
#include "tst_cards_lists.moc"
