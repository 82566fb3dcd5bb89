/*
 * Checks the brand pieces from the inside out: the dash and pulse calculations as plain numbers,
 * the decoding of the logo, the legal links, and then the moving widgets as a whole. Animations
 * are switched off before each test, and the tests about motion switch them on before they build a
 * widget. Those tests pause the frame clocks or set times by hand where they can, so that little
 * depends on the speed of the machine. The link opener, the web address variable and the reduced
 * motion setting are shared by the whole process, so `cleanup` or a guard object puts them back.
 */
#include "features/auth/brand_panel.h"
#include "platform/url_opener.h"
#include "style/brand_motion.h"
#include "style/reduced_motion.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/text_block.h"
#include "widgets/brand/brand_accents.h"
#include "widgets/brand/brand_loader.h"
#include "widgets/brand/frame_clock.h"
#include "widgets/brand/legal_links.h"
#include "widgets/brand/marching_dashes.h"
#include "widgets/layers/notify_host.h"

#include <QAbstractAnimation>
#include <QGraphicsEffect>
#include <QPushButton>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QtMath>
#include <QtTest>

#include <memory>

namespace {

// A plain sum is enough because a dash that crosses the start of the outline comes as two spans,
// each with its start before its end.
qreal drawnLength(const QList<MarchingDashes::Span>& spans) {
    qreal total = 0;
    for (const MarchingDashes::Span& span : spans)
        total += span.end - span.start;
    return total;
}

// Adds the sides between neighbouring points only, so the last point has to repeat the first or
// the closing side is missed. Fewer than two points give 0.
qreal perimeter(const QPolygonF& closed) {
    qreal total = 0;
    for (qsizetype i = 1; i < closed.size(); ++i)
        total += QLineF(closed[i - 1], closed[i]).length();
    return total;
}

// Named animations and frame clocks that run, or animations that ran once already (a short fade
// may be over by now).
QStringList running(const QWidget* root) {
    QStringList names;
    for (const QAbstractAnimation* a : root->findChildren<QAbstractAnimation*>()) {
        // A finished animation keeps its current time, which tells it from one that never started.
        // Endless loops are left out here: they count only while they run.
        const bool ranOnce = a->loopCount() == 1 && a->currentTime() > 0;
        if (!a->objectName().isEmpty() && (a->state() == QAbstractAnimation::Running || ranOnce))
            names << a->objectName();
    }
    for (const FrameClock* clock : root->findChildren<FrameClock*>()) {
        if (clock->isRunning())
            names << clock->objectName();
    }
    // Sorted, so the result does not depend on the order of the children; the lists expected by
    // the tests have to be alphabetical too. A name carried by two running pieces appears twice.
    names.sort();
    return names;
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    // Qt drops the filter when the counter is destroyed, so a counter may live shorter than the
    // widget it watches.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false lets the paint go on to the widget. Paints of its children are not
        // counted, as those events go to the children.
        return false;
    }
};

// Moves a held clock through `spanMs` of its time in ticks of the animation clock, letting
// every repaint it asks for happen, and gives the paints `watched` received.
int paintsWhileStepping(FrameClock* clock, QWidget* watched, int spanMs) {
    PaintCounter counter(watched);
    constexpr int tickMs = 16;
    // Both ends are included: 2000 ms makes 126 steps, from 0 to 2000.
    for (int ms = 0; ms <= spanMs; ms += tickMs) {
        clock->setElapsedMs(ms);
        // Repaints are asked for through posted events and merged while they wait. Without a flush
        // at each step many frames would end in one paint and the count would be too low.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    return counter.paints;
}

// Restores the platform's answer after a test changed it.
struct MotionSetting {
    // A guard object, because a failed check returns from the test at once and would skip a reset
    // written at its end.
    explicit MotionSetting(bool reduced) { reduced_motion::set(reduced); }
    ~MotionSetting() { reduced_motion::set(std::nullopt); }
};

struct Opened {
    QList<QUrl> urls;
    bool succeed = true;
};

} // namespace

class TestBrand : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::applyTheme(theme::appTheme(theme::Brightness::light)); }

    // Runs before each test, so it also undoes the switch of a motion test that ended early.
    void init() { theme::setAnimationsEnabled(false); }
    void cleanup() {
        url_opener::setOpener({});
        qunsetenv("TENDAL_WEB_URL");
    }

    // The dashes divide any outline evenly: n = L / (dash + gap) rounded, at least 1.
    void dashesDivideTheOutline_data() {
        QTest::addColumn<qreal>("length");
        QTest::addColumn<qreal>("animation");
        QTest::addColumn<int>("periods");
        QTest::addColumn<int>("pieces");
        // 100 / 15 = 6.67 gives 7 periods.
        QTest::newRow("at rest") << 100.0 << 0.0 << 7 << 7;
        // One dash crosses the start of the outline and is drawn in two pieces.
        QTest::newRow("half way") << 100.0 << 0.5 << 7 << 8;
        // Looks the same as at rest, so the run can start over without a jump.
        QTest::newRow("a full period on") << 100.0 << 1.0 << 7 << 7;
        // 1.5 periods round away from zero.
        QTest::newRow("a half rounds up") << 22.5 << 0.0 << 2 << 2;
        // 20 / 15 = 1.33 gives 1 period with a dash of 12. Moved by 10 it runs from 10 to 22 and
        // is cut at 20.
        QTest::newRow("shorter than 1.5 periods") << 20.0 << 0.5 << 1 << 2;
        // 5 / 15 = 0.33 rounds to 0, which would leave nothing to draw and no period to divide by,
        // so 1 is the least.
        QTest::newRow("rounding gives 0") << 5.0 << 0.0 << 1 << 1;
    }

    void dashesDivideTheOutline() {
        QFETCH(qreal, length);
        QFETCH(qreal, animation);
        QFETCH(int, periods);
        QFETCH(int, pieces);
        const qreal dash = 9;
        const qreal gap = 6;
        const QList<MarchingDashes::Span> spans =
            MarchingDashes::spans(length, dash, gap, animation);
        QCOMPARE(spans.size(), pieces);
        const qreal period = length / periods;
        // Stretching the period keeps the share of dash to gap: 9 of 15, so 60 of an outline of
        // 100 is drawn wherever the dashes stand.
        QVERIFY(qAbs(drawnLength(spans) - periods * period * dash / (dash + gap)) < 1e-6);
        for (const MarchingDashes::Span& span : spans) {
            QVERIFY(span.start >= 0 && span.end <= length && span.end > span.start);
            // A dash cut in two may give shorter spans, never longer ones. The small allowance is
            // for rounding.
            QVERIFY(span.end - span.start <= period * dash / (dash + gap) + 1e-9);
        }
    }

    void dashesMoveOnePeriodPerRun() {
        const qreal period = 100.0 / 7;
        const QList<MarchingDashes::Span> rest = MarchingDashes::spans(100, 9, 6, 0);
        // A quarter period is 3.57. The last dash, at 85.71 at rest, now runs from 89.29 to 97.86,
        // so none is cut and the spans can be compared one to one.
        const QList<MarchingDashes::Span> quarter = MarchingDashes::spans(100, 9, 6, 0.25);
        QCOMPARE(rest.first().start, 0.0);
        // The dash that crossed the start is not drawn yet; the next moved a quarter period on.
        QCOMPARE(quarter.size(), rest.size());
        for (qsizetype i = 0; i < rest.size(); ++i)
            QVERIFY(qAbs(quarter[i].start - (rest[i].start + period / 4)) < 1e-9);
    }

    void theOutlineIsInsetByHalfTheStroke_data() {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("stroke");
        QTest::addColumn<qreal>("length");
        // No radius: a pill of the inset box, 98 × 42.
        QTest::newRow("pill") << QRectF(0, 0, 100, 44) << -1.0 << 2.0
                              << 2 * (98.0 - 42.0) + M_PI * 42.0;
        // The inset side is 119 - 2.5 = 116.5. Its straight parts are 116.5 - 64.5 = 52 each, and
        // the four corners make one full circle of radius 32.25: 208 + 202.6 = 410.6. The radius
        // itself is not reduced by the inset.
        QTest::newRow("rounded square")
            << QRectF(0, 0, 119, 119) << 32.25 << 2.5 << 4 * (116.5 - 2 * 32.25) + 2 * M_PI * 32.25;
    }

    void theOutlineIsInsetByHalfTheStroke() {
        QFETCH(QRectF, box);
        QFETCH(qreal, radius);
        QFETCH(qreal, stroke);
        QFETCH(qreal, length);
        // The table writes "no radius" as a negative number, since its column holds a plain qreal.
        const MarchingDashes dashes(0, radius < 0 ? std::nullopt : std::optional<qreal>(radius),
                                    stroke, 9, 6);
        const QPolygonF outline = dashes.outline(box);
        QCOMPARE(outline.boundingRect(),
                 box.adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2));
        // The outline is a polygon, whose short chords measure a little less than the true arcs;
        // hence the allowance of half a pixel.
        QVERIFY2(qAbs(perimeter(outline) - length) < 0.5,
                 qPrintable(QString::number(perimeter(outline))));
    }

    void thePulseSwellsOnlyAtTheEndOfEachCycle_data() {
        QTest::addColumn<qreal>("t");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("start") << 0.0 << 1.0;
        QTest::newRow("before the swell") << 0.71 << 1.0;
        // The second argument of `beatScale` is the height of the swell: 1 + 0.12 = 1.12 at its
        // top. The scale is 1 at both ends, so one cycle runs into the next without a jump.
        QTest::newRow("top of the swell") << 0.86 << 1.12;
        QTest::newRow("end") << 1.0 << 1.0;
    }

    void thePulseSwellsOnlyAtTheEndOfEachCycle() {
        QFETCH(qreal, t);
        QFETCH(qreal, scale);
        QVERIFY(qAbs(brand_motion::beatScale(t, 0.12) - scale) < 1e-9);
    }

    void precacheDecodesTheLogo() {
        QFuture<void> decoding = BrandLoader::precache();
        // Keeps handling events while it waits, and fails if the decoding does not end within the
        // time limit.
        QTRY_VERIFY(decoding.isFinished());
        const QImage logo = BrandLoader::logo();
        QCOMPARE(logo.size(), QSize(512, 512));
        // Later calls share the finished decoding.
        QVERIFY(BrandLoader::precache().isFinished());
    }

    void precacheCompletesWithABrokenOrMissingPicture_data() {
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing") << true;
        QTest::newRow("broken") << false;
    }

    void precacheCompletesWithABrokenOrMissingPicture() {
        QFETCH(bool, missing);
        QTemporaryFile broken;
        QString asset = QStringLiteral(":/assets/images/nothing.png");
        if (!missing) {
            // The file has a name only once it was opened. Closing it writes the bytes out but
            // leaves it on disk until `broken` is destroyed, so it is still there while the
            // decoding runs.
            QVERIFY(broken.open());
            broken.write("\x89PNG not really a picture");
            broken.close();
            asset = broken.fileName();
        }
        QFuture<void> decoding = BrandLoader::precache(asset);
        QTRY_VERIFY(decoding.isFinished());
        // A failed picture shows as a null image, not as a future that never finishes, so whoever
        // waits for the decoding is not held up.
        QVERIFY(BrandLoader::logo(asset).isNull());
    }

    void legalLinksOpenTheSitesPages_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("url");
        QTest::newRow("privacy") << "https://web.example"
                                 << "privacyLink"
                                 << "https://web.example/privacidad";
        QTest::newRow("terms") << "https://web.example"
                               << "termsLink"
                               << "https://web.example/terminos";
        // The page is added with a single slash and the path of the base is kept: "/app/" gives
        // "/app/terminos".
        QTest::newRow("base with a final slash") << "https://web.example/app/"
                                                 << "termsLink"
                                                 << "https://web.example/app/terminos";
    }

    void legalLinksOpenTheSitesPages() {
        QFETCH(QString, base);
        QFETCH(QString, link);
        QFETCH(QString, url);
        // Set before the links are built, so the test holds whether the address is read then or at
        // the click.
        qputenv("TENDAL_WEB_URL", base.toUtf8());
        // The opener stays installed until `cleanup`, after the locals of this test are gone.
        // Sharing the record keeps it alive for as long as the opener holds it.
        auto opened = std::make_shared<Opened>();
        url_opener::setOpener([opened](const QUrl& u) {
            opened->urls << u;
            return true;
        });
        LegalLinks links;
        links.resize(360, 80);
        links.show();
        auto* button = links.findChild<QPushButton*>(link);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(opened->urls, QList<QUrl>{QUrl(url)});
    }

    void aLinkThatCannotOpenNamesTheAddress() {
        qputenv("TENDAL_WEB_URL", "https://web.example");
        url_opener::setOpener([](const QUrl&) { return false; });
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        auto* page = new QWidget;
        auto* links = new LegalLinks(page);
        auto* host = new NotifyHost(page);
        column->addWidget(host);
        window.resize(600, 500);
        window.show();
        QTest::mouseClick(links->findChild<QPushButton*>("privacyLink"), Qt::LeftButton);
        // The notice may take a few turns of the event loop to appear. The lines below use its
        // title at once, so it has to be there first.
        QTRY_VERIFY(window.findChild<TextBlock*>("noticeTitle"));
        QCOMPARE(window.findChild<TextBlock*>("noticeTitle")->text(),
                 QStringLiteral("No se pudo abrir"));
        QCOMPARE(window.findChild<TextBlock*>("noticeDescription")->text(),
                 QStringLiteral("https://web.example/privacidad"));
    }

    void theLinksStackWhenNarrow() {
        LegalLinks links;
        const int wide = links.sizeHint().width();
        QCOMPARE(links.heightForWidth(wide), links.sizeHint().height());
        // The size hint is that of the two links side by side; 20 pixels less no longer fit them
        // and the height has to grow.
        QVERIFY(links.heightForWidth(wide - 20) > links.sizeHint().height());
        links.resize(wide - 20, links.heightForWidth(wide - 20));
        links.show();
        auto* privacy = links.findChild<QPushButton*>("privacyLink");
        auto* terms = links.findChild<QPushButton*>("termsLink");
        QVERIFY(privacy->geometry().bottom() < terms->geometry().top());
    }

    void thePillRunsItsActionWithItsLabelAnnounced() {
        int pressed = 0;
        // The action holds `pressed` by reference, so the counter is declared first and outlives
        // the pill.
        RainbowPill pill(QStringLiteral("Nueva venta"), [&] { ++pressed; });
        pill.show();
        QCOMPARE(pill.semanticLabel(), QStringLiteral("Nueva venta"));
        QCOMPARE(pill.height(), 44);
        QTest::mouseClick(&pill, Qt::LeftButton, {}, pill.rect().center());
        QCOMPARE(pressed, 1);
    }

    // Reduced motion stops the loader's ring and pulse and the panel's intro and glow; the
    // panel's pill keeps moving.
    void animationsFollowReducedMotion_data() {
        QTest::addColumn<QString>("piece");
        QTest::addColumn<bool>("reduced");
        QTest::addColumn<QStringList>("moving");
        // Each list is complete: an animation that runs without being named here fails the test
        // just as a missing one does.
        QTest::newRow("loader") << "loader" << false << QStringList{"beat", "march", "show"};
        QTest::newRow("loader, reduced") << "loader" << true << QStringList{};
        QTest::newRow("panel") << "panel" << false
                               << QStringList{"aurora", "beat", "intro", "march"};
        QTest::newRow("panel, reduced") << "panel" << true << QStringList{"beat", "march"};
        QTest::newRow("pill, reduced") << "pill" << true << QStringList{"march"};
    }

    void animationsFollowReducedMotion() {
        QFETCH(QString, piece);
        QFETCH(bool, reduced);
        QFETCH(QStringList, moving);
        theme::setAnimationsEnabled(true);
        // Comes before the widget, so the setting is in force when the widget is built and is
        // lifted only after the widget is destroyed.
        const MotionSetting setting(reduced);
        std::unique_ptr<QWidget> widget;
        if (piece == "loader")
            widget = std::make_unique<BrandLoader>();
        else if (piece == "panel")
            widget = std::make_unique<BrandPanel>();
        else
            widget = std::make_unique<RainbowPill>(QStringLiteral("Nueva venta"), [] {});
        widget->resize(400, 500);
        widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
        QCOMPARE(running(widget.get()), moving);
        if (piece == "panel" && reduced) {
            // Every block stands in its final place, drawn without the entrance effect.
            for (const char* block : {"brandBlock", "bigBlock", "struckBlock", "simpleBlock"}) {
                auto* found = widget->findChild<QWidget*>(block);
                QVERIFY(found);
                QVERIFY(!found->graphicsEffect());
            }
        }
    }

    // A clock of 4 frames over 1 s: where it stands after so many milliseconds.
    void aFrameClockStepsThroughItsCycle_data() {
        QTest::addColumn<bool>("alternate");
        QTest::addColumn<int>("elapsedMs");
        QTest::addColumn<qreal>("progress");
        QTest::newRow("start") << false << 0 << 0.0;
        QTest::newRow("within the first frame") << false << 249 << 0.0;
        QTest::newRow("the second frame") << false << 250 << 0.25;
        // Progress is the frame and not the time: 999 ms lies in the fourth frame, which begins at
        // 750, so it reads 0.75. A repeating clock never reaches 1.
        QTest::newRow("the last frame") << false << 999 << 0.75;
        QTest::newRow("again from the start") << false << 1000 << 0.0;
        QTest::newRow("alternating: forwards") << true << 500 << 0.5;
        QTest::newRow("alternating: at the end") << true << 1000 << 1.0;
        // An alternating cycle takes 2000 ms there and back. At 1250 one frame of the way back is
        // done: 1 - 0.25 = 0.75.
        QTest::newRow("alternating: backwards") << true << 1250 << 0.75;
        QTest::newRow("alternating: back at the start") << true << 2000 << 0.0;
    }
    void aFrameClockStepsThroughItsCycle() {
        QFETCH(bool, alternate);
        QFETCH(int, elapsedMs);
        QFETCH(qreal, progress);
        FrameClock clock(QStringLiteral("clock"), 1000, 4,
                         alternate ? FrameClock::Loop::alternate : FrameClock::Loop::repeat,
                         nullptr);
        QSignalSpy frames(&clock, &FrameClock::frameChanged);
        // Started and paused at once, the clock has a place in its cycle but does not tick, so
        // only `setElapsedMs` moves it.
        clock.start();
        clock.pause();
        clock.setElapsedMs(elapsedMs);
        QCOMPARE(clock.progress(), progress);
        // Starting gives no signal, and a jump over several frames gives one: 999 ms passes three
        // frame borders. At 1000 ms the repeating clock reads 0 again and still has to signal.
        QCOMPARE(frames.count(), elapsedMs >= 250 ? 1 : 0);
        clock.stop();
        // Stopping goes back to the start, unlike pausing.
        QCOMPARE(clock.progress(), 0.0);
    }

    // Paused, a clock keeps its place; it goes on from there.
    void aPausedFrameClockHoldsItsPlace() {
        FrameClock clock(QStringLiteral("clock"), 1000, 4, FrameClock::Loop::repeat, nullptr);
        clock.start();
        clock.pause();
        clock.setElapsedMs(600);
        QVERIFY(clock.isPaused() && !clock.isRunning());
        QCOMPARE(clock.elapsedMs(), 600);
        // The exact time is kept beside the frame: 600 ms lies in the third frame, which begins at
        // 500 and reads 0.5.
        QCOMPARE(clock.progress(), 0.5);
        clock.resume();
        QVERIFY(clock.isRunning());
        QVERIFY(clock.elapsedMs() >= 600);
        // The next frame is due at 750 ms, 150 after the place it was held at; had resuming begun
        // anew, it would take the full 750.
        QTRY_COMPARE(clock.progress(), 0.75);
    }

    // The glow drifts slowly and the dashes and the pulse move a fraction of a pixel per tick:
    // each repaints when its picture changes, a few times a second, not on every tick.
    void slowMotionRepaintsOnlyWhenItsFrameChanges_data() {
        QTest::addColumn<QString>("animation");
        QTest::addColumn<QString>("watched");
        QTest::addColumn<int>("spanMs");
        QTest::addColumn<int>("atMost");
        // Stepping through 2000 ms takes 126 ticks, of which 9 at most may repaint the panel. The
        // dashes get 25 paints for the 76 ticks of 1200 ms.
        QTest::newRow("glow") << "aurora"
                              << "brandPanel" << 2000 << 9;
        QTest::newRow("dashes") << "march"
                                << "brandPill" << 1200 << 25;
    }
    void slowMotionRepaintsOnlyWhenItsFrameChanges() {
        QFETCH(QString, animation);
        QFETCH(QString, watched);
        QFETCH(int, spanMs);
        QFETCH(int, atMost);
        theme::setAnimationsEnabled(true);
        BrandPanel panel;
        panel.resize(400, panel.heightForWidth(400));
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
        auto* intro = panel.findChild<QAbstractAnimation*>("intro");
        // Taken to its end, so that the entrance adds no paints to the count.
        intro->setCurrentTime(intro->duration());
        // Held, so that only the steps below move them.
        for (FrameClock* clock : panel.findChildren<FrameClock*>())
            clock->pause();
        auto* stepped = panel.findChild<FrameClock*>(animation);
        // `findChild` looks only below the panel, so the panel itself has to be picked by hand.
        QWidget* target = watched == "brandPanel" ? &panel : panel.findChild<QWidget*>(watched);
        QVERIFY(stepped && target);
        // Paints still waiting from the lines above are done before the counting starts.
        QCoreApplication::processEvents();
        const int paints = paintsWhileStepping(stepped, target, spanMs);
        // The lower bound matters as much: a picture that stands still would keep under any upper
        // one.
        QVERIFY2(paints >= 2, qPrintable(QString::number(paints)));
        QVERIFY2(paints <= atMost, qPrintable(QString::number(paints)));
    }

    // Hidden (another page in front, or the window minimised), the panel stops moving; shown
    // again, it goes on where it was.
    void theHiddenPanelHoldsItsAnimations() {
        theme::setAnimationsEnabled(true);
        QWidget window;
        auto* panel = new BrandPanel(&window);
        panel->resize(400, panel->heightForWidth(400));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* aurora = panel->findChild<FrameClock*>("aurora");
        auto* intro = panel->findChild<QAbstractAnimation*>("intro");
        QVERIFY(aurora->isRunning());
        // No events are handled between setting these times and hiding the panel, so no tick comes
        // in between and the held times can be compared exactly.
        intro->setCurrentTime(1000);
        aurora->setElapsedMs(5000);
        panel->hide();
        QCOMPARE(intro->state(), QAbstractAnimation::Paused);
        for (const FrameClock* clock : panel->findChildren<FrameClock*>())
            QVERIFY2(!clock->isRunning(), qPrintable(clock->objectName()));
        QCOMPARE(intro->currentTime(), 1000);
        QCOMPARE(aurora->elapsedMs(), 5000);
        panel->show();
        QVERIFY(aurora->isRunning());
        // At least, not exactly: both run again from here on.
        QVERIFY(aurora->elapsedMs() >= 5000);
        QCOMPARE(intro->state(), QAbstractAnimation::Running);
        QVERIFY(intro->currentTime() >= 1000);
    }

    void theIntroEndsWithEveryBlockInPlace() {
        theme::setAnimationsEnabled(true);
        BrandPanel panel;
        panel.resize(400, panel.heightForWidth(400));
        panel.show();
        auto* intro = panel.findChild<QAbstractAnimation*>("intro");
        QVERIFY(intro);
        QCOMPARE(intro->state(), QAbstractAnimation::Running);
        // The effect belongs to the entrance: it is there while the intro runs and has to be gone
        // at its end, so that the block is then drawn directly.
        QVERIFY(panel.findChild<QWidget*>("simpleBlock")->graphicsEffect());
        // Reaching the full duration ends the animation by itself, which spares the test the wait.
        intro->setCurrentTime(intro->duration());
        QTRY_COMPARE(intro->state(), QAbstractAnimation::Stopped);
        QVERIFY(!panel.findChild<QWidget*>("simpleBlock")->graphicsEffect());
    }
};

TENDAL_TEST_MAIN(TestBrand)
#include "tst_brand.moc"
