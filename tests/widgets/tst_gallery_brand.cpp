// Renders the brand pieces and the date range control in both themes at a phone and a desktop
// width into <build>/gallery/brand-*.png to be looked at, and checks that all their text is
// in the bundled family.
#include "core/app_clock.h"
#include "core/day_range.h"
#include "features/auth/brand_panel.h"
#include "features/reports/date_range_button.h"
#include "models/company.h"
#include "platform/state/state.h"
#include "services/session/session_data_providers.h"
#include "style/fonts.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_accents.h"
#include "widgets/brand/brand_loader.h"
#include "widgets/brand/legal_links.h"
#include "widgets/brand/marching_dashes.h"
#include "widgets/layers/layer.h"
#include "widgets/sheets/range_calendar.h"
#include "widgets/sheets/range_sheet.h"

#include "support/gallery.h"
#include <QAbstractAnimation>
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <QtTest>

#include <memory>

namespace {

// Still rings of marching dashes on a few outlines, one of them a quarter period on.
class DashSamples : public QWidget {
public:
    // The samples reach down to 58 (the third starts at 2 and is 56 high) and right to 350, so
    // they fit in a height of 64 and in the 358 px a 390 px phone leaves between its 16 px
    // margins.
    DashSamples() { setFixedHeight(64); }

protected:
    // The rings are temporaries built anew on each paint and nothing here schedules an update, so
    // a grab gives the same picture every time.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        MarchingDashes(0, std::nullopt, 2, 9, 6).paint(painter, QRectF(0, 8, 120, 44));
        MarchingDashes(0.25, std::nullopt, 2, 9, 6).paint(painter, QRectF(132, 8, 120, 44));
        MarchingDashes(0, 14.0, 2.5, 12, 8).paint(painter, QRectF(264, 2, 56, 56));
        // Shorter than one and a half periods: one dash goes round.
        MarchingDashes(0, std::nullopt, 2, 9, 6).paint(painter, QRectF(332, 24, 18, 12));
    }
};

// The margins sit on the text block itself, so the gaps above and below a caption come from here;
// the column that holds the captions has a spacing of 0.
QWidget* caption(const QString& text) {
    auto* block = new TextBlock(text);
    block->setFont(theme::uiFont(13, QFont::DemiBold));
    block->setColor(theme::ColorRole::mutedForeground);
    block->setContentsMargins(4, 18, 4, 8);
    return block;
}

// Adding the children to the layout makes them children of the returned box. The closing stretch
// takes the spare room, which keeps them packed at the start at their own size.
QWidget* row(const QList<QWidget*>& children, bool stacked = false) {
    auto* box = new QWidget;
    // The two layout classes are different pointer types, so both branches are cast to their
    // common base for the conditional to compile.
    QBoxLayout* layout = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout(box))
                                 : static_cast<QBoxLayout*>(new QHBoxLayout(box));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    for (QWidget* child : children)
        layout->addWidget(child, 0, stacked ? Qt::AlignLeft : Qt::AlignVCenter);
    layout->addStretch(1);
    return box;
}

QWidget* loaderBox() {
    auto* loader = new BrandLoader;
    loader->setFixedHeight(220);
    return loader;
}

// The company is built through fromJson, so its dates and numbers take the same route as parsed
// data and the keys must match what that function reads.
Company sampleCompany() {
    json::Value body = json::Value::object();
    body["name"] = "Comercial Andina";
    body["period_start_day"] = 28;
    body["operations_started_at"] = "2024-11-04";
    return Company::fromJson(body);
}

// Returns one line per text drawn in another family, and an empty list when all match. The search
// goes through the descendants of root and leaves out root itself. Texts that are empty or hidden
// relative to root are skipped, since they do not show in the picture.
QStringList nonPoppinsTexts(const QWidget* root) {
    QStringList offenders;
    const auto check = [&](const QWidget* widget, const QString& text) {
        if (!widget->isVisibleTo(root) || text.isEmpty())
            return;
        // QFontInfo reports the font that was really matched, not the one asked for. If the
        // bundled font failed to load, widget->font() would still name it, while this gives the
        // fallback family.
        const QString family = QFontInfo(widget->font()).family();
        if (family != fonts::uiFamily)
            offenders << QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), text, family);
    };
    for (const TextBlock* block : root->findChildren<TextBlock*>())
        check(block, block->text());
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
        check(button, button->text());
    for (const GradientText* text : root->findChildren<GradientText*>())
        check(text, text->text());
    // The calendar is checked through its widget font and has no text read here, so a fixed word
    // gets it past the empty check and names it in the message.
    for (const RangeCalendar* calendar : root->findChildren<RangeCalendar*>())
        check(calendar, QStringLiteral("calendar"));
    return offenders;
}

} // namespace

// The slots share the output folder, which initTestCase sets before any picture is saved. Each
// data row then builds a window of its own.
class TestGalleryBrand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        _folder = support::galleryFolder();
        // mkpath also succeeds when the folder already exists, so repeated runs pass. A failure
        // here makes Qt Test skip the remaining test functions.
        QVERIFY(QDir().mkpath(_folder));
        // The logo is prepared in the background. QTRY_VERIFY keeps the event loop running while
        // it waits, so the loader has its logo ready before the first grab.
        QFuture<void> logo = BrandLoader::precache();
        QTRY_VERIFY(logo.isFinished());
    }

    void cleanupTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Gives four rows: light-390, light-1280, dark-390 and dark-1280. The row name becomes part of
    // the file name, as in brand-light-390.png, so it must stay unique and valid in a path.
    void render_data() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<int>("width");
        for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                        std::pair{"dark", theme::Brightness::dark}}) {
            for (int width : {390, 1280})
                QTest::addRow("%s-%d", name, width) << brightness << width;
        }
    }

    void render() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        theme::applyTheme(theme::appTheme(brightness));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        // Pins the clock to the last day of the first button's range, so the pictures do not
        // change with the day of the run. At 16:00 UTC the local date is still 31 March for
        // offsets from -12 to +7 hours. It is declared before the window and so outlives it.
        const app_clock::FixedNow pinned(QDateTime(QDate(2025, 3, 31), QTime(16, 0), Qt::UTC));
        state::Container container(
            {session::currentCompanyProvider.overrideWithValue(sampleCompany())});
        // The root is set before the first widget is created, so a lookup made in a constructor
        // already finds the sample company.
        state::setRoot(&container);

        QWidget window;
        window.setAutoFillBackground(true);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        // Without a bar the content is as wide as the window, which the height calculation below
        // relies on, and none shows up in the pictures.
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        outer->addWidget(scroll);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        // Centres a 760 px column: 1280 gives (1280 - 760) / 2 = 260 on each side, and 390 gives
        // 16. The limit 792 is 760 + 2 * 16, so the margin does not jump where the rule changes.
        const int side = width > 792 ? (width - 760) / 2 : 16;
        column->setContentsMargins(side, 16, side, 32);
        column->setSpacing(0);
        column->addWidget(caption(QStringLiteral("Panel de marca")));
        column->addWidget(new BrandPanel);
        column->addWidget(caption(QStringLiteral("Pantalla de carga")));
        column->addWidget(loaderBox());
        column->addWidget(caption(QStringLiteral("Acentos")));
        column->addWidget(
            row({new RainbowPill(QStringLiteral("Nueva venta"), [] {}),
                 new GradientText(QStringLiteral("Tendal"), theme::uiFont(24, QFont::DemiBold))}));
        column->addSpacing(12);
        column->addWidget(new DashSamples);
        column->addWidget(caption(QStringLiteral("Enlaces legales")));
        column->addWidget(new LegalLinks);
        column->addWidget(caption(QStringLiteral("Período")));
        auto* withRange = new DateRangeButton(
            DayRange("2025-03-25", "2025-03-31"), [](DayRange) {}, QStringLiteral("Período"));
        withRange->setObjectName(QStringLiteral("rangeWithValue"));
        // Three cases stand together: a range within one month, no range, and a range that crosses
        // the new year. Under 600 px they are stacked, as a phone has no room for them side by
        // side.
        column->addWidget(row(
            {withRange,
             new DateRangeButton(
                 std::nullopt, [](DayRange) {}, QStringLiteral("Cualquier fecha")),
             new DateRangeButton(
                 DayRange("2024-12-28", "2025-01-03"), [](DayRange) {}, QStringLiteral("Período"))},
            width < 600));
        column->addStretch(1);
        scroll->setWidget(content);
        window.resize(width, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoreApplication::processEvents();
        // The window is first shown at 800 px so that styles and fonts are settled, then grown to
        // the height the content needs at this width. Nothing is left to scroll, so the grab holds
        // the whole page.
        window.resize(width, content->layout()->totalHeightForWidth(width));
        QCoreApplication::processEvents();

        QStringList offenders = nonPoppinsTexts(&window);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QStringLiteral("; "))));
        QVERIFY(window.grab().save(_folder + QStringLiteral("/brand-%1.png").arg(tag)));

        // The "Período" sheet of the first button, on a window of the device's size.
        window.resize(width, width < 600 ? 844 : 800);
        QCoreApplication::processEvents();
        // The sheet opens from a real click, and the wait below allows for it appearing a few
        // events later. It is looked up under the window, so it must be one of its descendants to
        // be found.
        QTest::mouseClick(withRange, Qt::LeftButton);
        QTRY_VERIFY(window.findChild<RangeSheet*>());
        auto* sheet = window.findChild<RangeSheet*>();
        QCoreApplication::processEvents();
        offenders = nonPoppinsTexts(sheet);
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QStringLiteral("; "))));
        QVERIFY(window.grab().save(_folder + QStringLiteral("/brand-sheet-%1.png").arg(tag)));
        // The wait after this lets the sheet disappear before the root is cleared. The sheet
        // pointer must not be used past this point.
        layers::Layer::dismissFrom(sheet);
        QTRY_VERIFY(!window.findChild<RangeSheet*>());
        // The container is a local of this function, so the root is reset while it still exists.
        state::setRoot(nullptr);
    }

    // The panel caught in its entrance: blocks rising out of the blur, the strike half drawn.
    void renderIntro_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("atMs");
        QTest::newRow("390-500") << 390 << 500;
        QTest::newRow("390-1500") << 390 << 1500;
        QTest::newRow("1280-1500") << 1280 << 1500;
    }

    // Saves one frozen moment of the entrance per row, for example brand-intro-390-500.png for 500
    // ms at 390 px.
    void renderIntro() {
        QFETCH(int, width);
        QFETCH(int, atMs);
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        // Switched on before the panel is created so that its entrance is there to be caught, and
        // off again at the end of the row.
        theme::setAnimationsEnabled(true);
        QWidget window;
        window.setAutoFillBackground(true);
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(16, 16, 16, 16);
        auto* panel = new BrandPanel;
        column->addWidget(panel);
        column->addStretch(1);
        // The 32 is the sum of two 16 px margins. A width of 390 gives a panel of 358; 1280 is
        // capped at 560 and gives 528. The same 32 is added to the height for the top and bottom
        // margins.
        const int panelWidth = qMin(width, 560) - 32;
        window.resize(qMin(width, 560), panel->heightForWidth(panelWidth) + 32);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The animation is found by its object name, so renaming it in the panel makes the check
        // below fail.
        auto* intro = panel->findChild<QAbstractAnimation*>("intro");
        QVERIFY(intro);
        // Pausing comes first: a running animation would move past the chosen time while the
        // events below are processed. pause() works only on a running animation, so the window has
        // to be shown before.
        intro->pause();
        intro->setCurrentTime(atMs);
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(
            _folder + QStringLiteral("/brand-intro-%1.png").arg(QTest::currentDataTag())));
        theme::setAnimationsEnabled(false);
    }

private:
    QString _folder;
};

// Supplies the main function. The .moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
TENDAL_TEST_MAIN(TestGalleryBrand)
#include "tst_gallery_brand.moc"
