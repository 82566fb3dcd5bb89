/*
 * Checks the theme from its colour tables up to rendered widgets. The first tests compare schemes,
 * text styles, button colours and the palette with fixed values; the middle ones apply a theme,
 * grab widgets as pictures and look at single pixels or compare whole pages; the last cover motion
 * curves and digit widths. The applied theme belongs to the whole application, so the tests that
 * render widgets first apply the one they need and finish on light.
 */
#include "style/fonts.h"
#include "style/theme/app_colors_x.h"
#include "style/theme/motion.h"
#include "style/theme/palette.h"
#include "style/theme/style_sheet.h"
#include "style/theme/tabular_figures.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using theme::Brightness;
using theme::ColorScheme;

namespace {

struct RoleRow {
    const char* name;
    // A pointer to member lets one test body read any role from either scheme.
    QColor ColorScheme::*member;
    // Written as 0xAARRGGBB, with the opacity in the top byte.
    quint32 light;
    quint32 dark;
};

// Some roles are translucent: secondary in light is 0x1F767680, an alpha of 31 out of 255, or
// about 12 %.
const RoleRow roleRows[] = {
    {"background", &ColorScheme::background, 0xFFF2F2F7, 0xFF000000},
    {"foreground", &ColorScheme::foreground, 0xFF1D1D1F, 0xFFF5F5F7},
    {"card", &ColorScheme::card, 0xFFFFFFFF, 0xFF1C1C1E},
    {"card foreground", &ColorScheme::cardForeground, 0xFF1D1D1F, 0xFFF5F5F7},
    {"popover", &ColorScheme::popover, 0xFFFFFFFF, 0xFF2C2C2E},
    {"popover foreground", &ColorScheme::popoverForeground, 0xFF1D1D1F, 0xFFF5F5F7},
    {"primary", &ColorScheme::primary, 0xFF0A84FF, 0xFF409CFF},
    {"primary foreground", &ColorScheme::primaryForeground, 0xFFFFFFFF, 0xFFFFFFFF},
    {"secondary", &ColorScheme::secondary, 0x1F767680, 0x3D767680},
    {"secondary foreground", &ColorScheme::secondaryForeground, 0xFF1D1D1F, 0xFFF5F5F7},
    {"muted", &ColorScheme::muted, 0x1F767680, 0x3D767680},
    {"muted foreground", &ColorScheme::mutedForeground, 0xFF6E6E73, 0xFFA1A1A6},
    {"accent", &ColorScheme::accent, 0xFFEEF4FF, 0xFF172133},
    {"accent foreground", &ColorScheme::accentForeground, 0xFF0A84FF, 0xFF409CFF},
    {"destructive", &ColorScheme::destructive, 0xFFFF3B30, 0xFFFF453A},
    {"destructive foreground", &ColorScheme::destructiveForeground, 0xFFFFFFFF, 0xFFFFFFFF},
    {"border", &ColorScheme::border, 0x17000000, 0x1FFFFFFF},
    {"input", &ColorScheme::input, 0x1F000000, 0x26FFFFFF},
    {"focus ring", &ColorScheme::focusRing, 0xFF0A84FF, 0xFF409CFF},
    {"text selection", &ColorScheme::textSelection, 0x330A84FF, 0x55409CFF},
};

// fromRgba() keeps the alpha byte. The QColor constructor that takes a QRgb ignores it, and the
// light border, 0x17000000, would become opaque black.
QColor argb(quint32 value) {
    return QColor::fromRgba(value);
}

// Polishing applies the style sheet and palette first; grab() then paints the widget even if it
// was never shown.
QImage render(QWidget* widget) {
    widget->ensurePolished();
    return widget->grab().toImage();
}

// A small page of what the sheet styles and what it does not, in a scrolling column.
std::unique_ptr<QWidget> samplePage() {
    // The caller owns the page alone. The layouts and the scroll area take the widgets created
    // below as children, so they are deleted with it.
    auto page = std::make_unique<QWidget>();
    page->resize(260, 240);
    auto* outer = new QVBoxLayout(page.get());
    auto* scroll = new QScrollArea;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    auto* primary = new QPushButton(QStringLiteral("Guardar"));
    auto* outline = new QPushButton(QStringLiteral("Cancelar"));
    // Set before the button is polished, because rules of a style sheet that select on a property
    // are not looked at again when the property changes later.
    outline->setProperty("variant", QStringLiteral("outline"));
    auto* field = new QLineEdit;
    field->setPlaceholderText(QStringLiteral("Tu usuario"));
    auto* label = new QLabel(QStringLiteral("Un texto de Qt"));
    auto* filled = new TextBlock(QStringLiteral("Sobre el fondo"));
    // Makes the block paint its own background from the palette, so a page that kept the old
    // palette would show it.
    filled->setAutoFillBackground(true);
    for (QWidget* w : QList<QWidget*>{primary, outline, field, label, filled})
        layout->addWidget(w);
    column->setMinimumHeight(400); // a scroll bar shows
    scroll->setWidget(column);
    // The column follows the width of the view but keeps its minimum height, which is more than
    // the page's 240 pixels.
    scroll->setWidgetResizable(true);
    outer->addWidget(scroll);
    return page;
}

} // namespace

class TestTheme : public QObject {
    Q_OBJECT
private slots:
    void colorRoles_data() {
        // Rows carry an index into roleRows, which spares the test table a column type for
        // pointers to members.
        QTest::addColumn<int>("row");
        for (int i = 0; i < int(std::size(roleRows)); ++i)
            QTest::newRow(roleRows[i].name) << i;
    }

    void colorRoles() {
        QFETCH(int, row);
        const RoleRow& r = roleRows[row];
        QCOMPARE(theme::colorScheme(Brightness::light).*r.member, argb(r.light));
        QCOMPARE(theme::colorScheme(Brightness::dark).*r.member, argb(r.dark));
    }

    void extraColors_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<quint32>("light");
        QTest::addColumn<quint32>("dark");
        // The u suffix matters: the type streamed must be exactly that of the column, and a
        // literal such as 0x1F767680 would otherwise be an int.
        QTest::newRow("sidebar") << "sidebar" << 0xFFF2F2F7u << 0xFF000000u;
        QTest::newRow("sidebarPrimary") << "sidebarPrimary" << 0xFF0A84FFu << 0xFF409CFFu;
        QTest::newRow("sidebarAccent") << "sidebarAccent" << 0x1F767680u << 0x3D767680u;
        QTest::newRow("warning") << "warning" << 0xFFFF9F0Au << 0xFFFF9F0Au;
        QTest::newRow("success") << "success" << 0xFF34C759u << 0xFF30D158u;
        QTest::newRow("fill") << "fill" << 0x1F767680u << 0x3D767680u;
        QTest::newRow("separator") << "separator" << 0x293C3C43u << 0x40545458u;
        QTest::newRow("sheet") << "sheet" << 0xFFF2F2F7u << 0xFF0E0E10u;
        QTest::newRow("switchOff") << "switchOff" << 0xFFE9E9EAu << 0xFF39393Du;
    }

    void extraColors() {
        QFETCH(QString, key);
        QFETCH(quint32, light);
        QFETCH(quint32, dark);
        QCOMPARE(theme::colorScheme(Brightness::light).extra.value(key), argb(light));
        QCOMPARE(theme::colorScheme(Brightness::dark).extra.value(key), argb(dark));
        // Equals the number of rows above, so a colour added to the map fails here until it gets a
        // row and this count is raised.
        QCOMPARE(theme::colorScheme(Brightness::light).extra.size(), 9);
    }

    void appColorsX_data() {
        // An index into the accessors array of appColorsX(); the two must keep the same order.
        QTest::addColumn<int>("accessor");
        QTest::addColumn<Brightness>("brightness");
        QTest::addColumn<QColor>("withMap");
        QTest::addColumn<QColor>("withoutMap");
        const ColorScheme l = theme::colorScheme(Brightness::light);
        const ColorScheme d = theme::colorScheme(Brightness::dark);
        // The last column is the fallback once the map is empty. For separator in light,
        // 0x293C3C43 gives way to the border role, 0x17000000; success falls back to the light
        // green even in the dark scheme.
        QTest::newRow("fill light") << 0 << Brightness::light << argb(0x1F767680) << l.muted;
        QTest::newRow("fill dark") << 0 << Brightness::dark << argb(0x3D767680) << d.muted;
        QTest::newRow("separator") << 1 << Brightness::light << argb(0x293C3C43) << l.border;
        QTest::newRow("sidebar") << 2 << Brightness::dark << argb(0xFF000000) << d.card;
        QTest::newRow("sidebarAccent") << 3 << Brightness::light << argb(0x1F767680) << l.accent;
        QTest::newRow("success dark")
            << 4 << Brightness::dark << argb(0xFF30D158) << argb(0xFF34C759);
        QTest::newRow("warning") << 5 << Brightness::light << argb(0xFFFF9F0A) << argb(0xFFFF9F0A);
    }

    void appColorsX() {
        QFETCH(int, accessor);
        QFETCH(Brightness, brightness);
        QFETCH(QColor, withMap);
        QFETCH(QColor, withoutMap);
        using Accessor = QColor (*)(const ColorScheme&);
        const Accessor accessors[] = {AppColorsX::fill,    AppColorsX::separator,
                                      AppColorsX::sidebar, AppColorsX::sidebarAccent,
                                      AppColorsX::success, AppColorsX::warning};
        // A copy, so clearing its map below leaves the theme's own scheme as it was.
        ColorScheme scheme = theme::colorScheme(brightness);
        QCOMPARE(accessors[accessor](scheme), withMap);
        scheme.extra.clear();
        QCOMPARE(accessors[accessor](scheme), withoutMap);
    }

    void everyTextStyleIsTheBundledFamily() {
        for (Brightness b : {Brightness::light, Brightness::dark}) {
            const theme::AppTheme t = theme::appTheme(b);
            const theme::TextStyles& s = t.text;
            // Comparing through QFontInfo checks the font Qt resolves, not just the family name
            // that was asked for.
            for (const QFont& font :
                 {s.h1Large, s.h1, s.h2, s.h3, s.h4, s.p, s.blockquote, s.table, s.list, s.lead,
                  s.large, s.small, s.muted, t.button.label, t.dialog.title})
                QCOMPARE(QFontInfo(font).family(), fonts::uiFamily);
            QCOMPARE(t.button.label.pixelSize(), 15);
            QCOMPARE(t.button.label.weight(), QFont::DemiBold);
        }
    }

    // A pressed colour is a translucent layer laid over the colour at rest. For secondary, two
    // layers of alpha 31 out of 255 let about 77 % of the page through instead of 88 %, which is
    // why its pressed alpha must be the higher one.
    void buttonsPressDarkerAndGhostsStayClear() {
        const theme::AppTheme t = theme::appTheme(Brightness::light);
        // 12 % black over 0xFF0A84FF.
        QCOMPARE(t.button.primary.pressed, QColor(9, 116, 224));
        // At rest a ghost is fully transparent, so the fill laid over it comes out as the plain
        // fill.
        QCOMPARE(t.button.ghost.background.alpha(), 0);
        QCOMPARE(t.button.ghost.pressed, AppColorsX::fill(t.scheme));
        // Fill over fill: more opaque than one layer.
        QVERIFY(t.button.secondary.pressed.alpha() > t.button.secondary.background.alpha());
        QCOMPARE(t.toggle.trackOff, argb(0xFFE9E9EA));
        QCOMPARE(theme::appTheme(Brightness::dark).toggle.trackOn, argb(0xFF30D158));
        QCOMPARE(theme::appTheme(Brightness::dark).sheet.background, argb(0xFF0E0E10));
    }

    void searchDecorationIsAnUnfilledPill() {
        const auto d = theme::searchDecoration(theme::colorScheme(Brightness::dark));
        QCOMPARE(d.radius, theme::pillRadius);
        // The border is invisible until the field has the focus, when it takes the colour of the
        // dark focus ring.
        QCOMPARE(d.border.alpha(), 0);
        QCOMPARE(d.focusedBorder, argb(0xFF409CFF));
        QVERIFY(!d.fill);
    }

    // Widgets that the style sheet does not reach take their colours from the palette, so its main
    // roles must match the scheme in both brightnesses.
    void paletteCarriesTheScheme() {
        for (Brightness b : {Brightness::light, Brightness::dark}) {
            const theme::AppTheme t = theme::appTheme(b);
            const QPalette p = theme::palette(t);
            QCOMPARE(p.color(QPalette::Window), t.scheme.background);
            QCOMPARE(p.color(QPalette::Text), t.scheme.foreground);
            QCOMPARE(p.color(QPalette::PlaceholderText), t.scheme.mutedForeground);
            QCOMPARE(p.color(QPalette::Highlight), t.scheme.textSelection);
        }
    }

    // The sheet draws pills: a radius beyond half the height would draw square corners.
    void styleSheetDrawsPillButtons_data() {
        QTest::addColumn<QString>("variant");
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("height");
        // An empty variant or size leaves that property unset on the button, which tests the
        // defaults.
        QTest::newRow("primary") << ""
                                 << "" << 44;
        QTest::newRow("secondary small") << "secondary"
                                         << "small" << 36;
        QTest::newRow("destructive large") << "destructive"
                                           << "large" << 52;
    }

    void styleSheetDrawsPillButtons() {
        QFETCH(QString, variant);
        QFETCH(QString, size);
        QFETCH(int, height);
        const theme::AppTheme t = theme::appTheme(Brightness::light);
        theme::applyTheme(t);
        // On a page, so the rounded ends show the page behind them.
        QWidget page;
        page.setAutoFillBackground(true);
        page.resize(200, 80);
        QPushButton button(QStringLiteral("Guardar"), &page);
        // Both properties have to be in place before ensurePolished(), when the style sheet
        // chooses its rules.
        if (!variant.isEmpty())
            button.setProperty("variant", variant);
        if (!size.isEmpty())
            button.setProperty("buttonSize", size);
        button.ensurePolished();
        // The size hint is read after polishing, so it includes the height the sheet asks for;
        // only the width is chosen here.
        button.resize(160, button.sizeHint().height());
        const QImage image = render(&page);
        QCOMPARE(button.height(), height);
        const QColor expected = variant == "destructive" ? t.button.destructive.background
                                : variant == "secondary" ? t.button.secondary.background
                                                         : t.button.primary.background;
        // The secondary background is translucent, so the pixel on screen is its mix with the
        // page; an opaque background comes out of this unchanged.
        const QColor over = theme::composite(expected, t.scheme.background);
        // The corner shows the window behind the rounded end.
        QCOMPARE(image.pixelColor(1, 1), t.scheme.background);
        // At half height, 14 pixels in is past the rounded end and before the centred label, so it
        // shows bare background. rgb() leaves the alpha out of the comparison.
        QCOMPARE(image.pixelColor(14, height / 2).rgb(), over.rgb());
        QCOMPARE(QFontInfo(button.font()).family(), fonts::uiFamily);
    }

    void applyingRecoloursOpenPages() {
        theme::applyTheme(theme::appTheme(Brightness::light));
        // Full blocks leave hardly any gaps, so the pixel sampled at (20, 20) lands on ink rather
        // than between letters.
        TextBlock text(QStringLiteral("████"));
        text.setFont(theme::uiFont(20));
        text.resize(120, 40);
        text.setAutoFillBackground(true);
        // Created after the first applyTheme(), so the count of one below belongs to the switch to
        // dark alone.
        QSignalSpy changed(theme::notifier(), &theme::ThemeNotifier::changed);
        const QColor lightInk = render(&text).pixelColor(20, 20);

        theme::applyTheme(theme::appTheme(Brightness::dark));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(theme::current().brightness, Brightness::dark);
        QCOMPARE(QApplication::palette().color(QPalette::Window), argb(0xFF000000));
        const QImage dark = render(&text);
        // Ink is dark on the light theme and light on the dark one, so the same pixel must become
        // lighter without the test touching the widget.
        QVERIFY(dark.pixelColor(20, 20).lightness() > lightInk.lightness());
        // Close to the top right corner, beyond the text, the pixel shows the filled background.
        QCOMPARE(dark.pixelColor(text.width() - 2, 2), argb(0xFF000000));
        theme::applyTheme(theme::appTheme(Brightness::light));
    }

    // A page open while the theme changes looks like the same page made in the new theme, back
    // and forth; and a page made later takes the theme of its time.
    void aSwitchRestylesOpenPagesLikeNewOnes_data() {
        QTest::addColumn<Brightness>("from");
        QTest::addColumn<Brightness>("to");
        QTest::newRow("to dark") << Brightness::light << Brightness::dark;
        QTest::newRow("to light") << Brightness::dark << Brightness::light;
    }
    void aSwitchRestylesOpenPagesLikeNewOnes() {
        QFETCH(Brightness, from);
        QFETCH(Brightness, to);
        theme::applyTheme(theme::appTheme(from));
        const auto open = samplePage();
        open->show();
        // Showing the window runs its layouts; both pages must have their final geometry before
        // their pictures can be compared.
        QVERIFY(QTest::qWaitForWindowExposed(open.get()));
        const QImage before = render(open.get());
        theme::applyTheme(theme::appTheme(to));
        const auto made = samplePage();
        made->show();
        QVERIFY(QTest::qWaitForWindowExposed(made.get()));
        const QImage after = render(open.get());
        // Without a visible change the later comparisons would prove nothing, as a theme that
        // never reached the pages would also give equal pictures.
        QVERIFY(after != before);
        QCOMPARE(after, render(made.get()));
        // On the way back the page made under the second theme must change as well, so both are
        // compared with the first picture.
        theme::applyTheme(theme::appTheme(from));
        QCOMPARE(render(open.get()), before);
        QCOMPARE(render(made.get()), before);
        theme::applyTheme(theme::appTheme(Brightness::light));
    }

    void motionCurveRisesFastAndSettles() {
        const QEasingCurve curve = theme::motionCurve();
        QCOMPARE(curve.valueForProgress(0), 0.0);
        QCOMPARE(curve.valueForProgress(1), 1.0);
        // At 30 % of the time the curve has covered more than 85 % of the way.
        QVERIFY(curve.valueForProgress(0.3) > 0.85);
        // A value above 1 means the overshoot curve has passed its target and still has to come
        // back.
        QVERIFY(theme::overshootCurve().valueForProgress(0.7) > 1.0);
    }

    void animationsCanBeSwitchedOff() {
        // The switch outlives the test, so it is set explicitly before each check and not assumed;
        // it is left off at the end.
        theme::setAnimationsEnabled(true);
        QCOMPARE(theme::animationDuration(260), 260);
        theme::setAnimationsEnabled(false);
        QCOMPARE(theme::animationDuration(260), 0);
    }

    void tabularFiguresHaveEqualWidths() {
        const QFont font = theme::uiFont(20);
        const QFontMetricsF metrics(font);
        // Shows that the font's own digits differ in width. If they did not, the equality below
        // would hold without any tabular layout.
        QVERIFY(metrics.horizontalAdvance(QStringLiteral("111")) <
                metrics.horizontalAdvance(QStringLiteral("888")));
        // Both texts have digits and separators in the same places, so equal widths mean that each
        // digit takes the same room whatever its value.
        QCOMPARE(theme::tabularAdvance(font, u"1.111,11"),
                 theme::tabularAdvance(font, u"8.888,88"));
        // A text without digits keeps its natural width.
        QCOMPARE(theme::tabularAdvance(font, u"Bs "),
                 metrics.horizontalAdvance(QStringLiteral("Bs ")));
    }
};

TENDAL_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
