// Switching between the light and the dark theme with a frame of about 200 of the kit's
// widgets open, offscreen in a 1280×800 window: the UI thread's work from the switch until the
// new look is painted. Beside it, the same frame merely repainted, as the yardstick.
#include "style/fonts.h"
#include "style/icons.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/inputs/password_input.h"
#include "widgets/inputs/switch_row.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QSize windowSize(1280, 800);

// Four rows of six. There are six variants as well, so each column shows one of them. Every third
// button has the plus icon, which falls on the primary and ghost columns: i = 9 is "Acción 10", a
// ghost button with an icon in row 1, column 3.
QWidget* buttons() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    const QList<AppButton::Variant> variants{
        AppButton::Variant::primary, AppButton::Variant::secondary,   AppButton::Variant::outline,
        AppButton::Variant::ghost,   AppButton::Variant::destructive, AppButton::Variant::link};
    for (int i = 0; i < 24; ++i)
        grid->addWidget(new AppButton(QStringLiteral("Acción %1").arg(i + 1),
                                      variants[i % variants.size()], AppButton::Size::regular,
                                      i % 3 == 0 ? icons::plus : 0),
                        i / 6, i % 6);
    return box;
}

// Four rows of three; i = 3, 7 and 11 are password inputs and the other nine plain line edits. The
// layout gives each field to the box as its parent.
QWidget* fields() {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < 12; ++i) {
        QWidget* input = nullptr;
        if (i % 4 == 3) {
            input = new PasswordInput;
        } else {
            auto* line = new QLineEdit;
            line->setPlaceholderText(QStringLiteral("Escribe aquí"));
            input = line;
        }
        grid->addWidget(new LabeledField({.label = QStringLiteral("Campo %1").arg(i + 1),
                                          .child = input,
                                          .hint = QStringLiteral("Una nota bajo el campo"),
                                          .error = {},
                                          .required = false}),
                        i / 3, i % 3);
    }
    return box;
}

// The section number only tells the titles apart: the third row of section 2 is "Opción 2.3", and
// it is the one with a badge.
QWidget* rows(int section) {
    QList<QWidget*> list;
    for (int i = 0; i < 6; ++i)
        list << new ListRow({.title = QStringLiteral("Opción %1.%2").arg(section).arg(i + 1),
                             .icon = icons::settings,
                             .subtitle = QStringLiteral("Lo que hace esta opción"),
                             .value = QStringLiteral("Valor"),
                             .trailing = i == 2 ? new Badge(QStringLiteral("Nuevo")) : nullptr,
                             .onTap = [] {}});
    return new ListSection({.children = list});
}

QWidget* switches() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    for (int i = 0; i < 6; ++i)
        column->addWidget(new SwitchRow({.title = QStringLiteral("Ajuste %1").arg(i + 1),
                                         .note = QStringLiteral("Explica el ajuste"),
                                         .value = i % 2 == 0,
                                         .onChanged = [](bool) {}}));
    return box;
}

// A settings-like page in a scroll area, built, shown and painted in the constructor so that a
// benchmark's loop starts from a finished frame. The window is a member and everything else hangs
// below it, so the widgets go with the Frame.
struct Frame {
    Frame() {
        window.resize(windowSize);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        auto* title = new TextBlock(QStringLiteral("Ajustes del negocio"));
        title->setTextStyle(typography::title);
        column->addWidget(title);
        column->addWidget(buttons());
        column->addWidget(fields());
        for (int section = 1; section <= 2; ++section)
            column->addWidget(rows(section));
        column->addWidget(switches());
        column->addStretch(1);
        // The page already has its layout here. QScrollArea needs it that way: a layout added
        // after setWidget would leave the page invisible.
        scroll->setWidget(page);
        layout->addWidget(scroll);
        window.show();
        settle();
    }

    // Handling events can post new ones, as when a layout request leads to a repaint, so a single
    // round might stop before the new look is painted.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    // Counts descendants at every depth, among them the inner parts of composite widgets and of
    // the scroll area, but not the window itself.
    int widgets() const { return int(window.findChildren<QWidget*>().size()); }

    QWidget window;
};

void BM_ThemeSwitch(benchmark::State& state) {
    // Light is set before the frame is built, so the first iteration, which goes to dark, is a
    // real switch. The direction then alternates, and the mean covers both.
    theme::applyTheme(theme::appTheme(theme::Brightness::light));
    Frame frame;
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        theme::applyTheme(
            theme::appTheme(dark ? theme::Brightness::dark : theme::Brightness::light));
        Frame::settle();
    }
    state.counters["widgets"] = frame.widgets();
    // An odd number of iterations ends in dark, so the theme is put back for whatever runs next.
    theme::applyTheme(theme::appTheme(theme::Brightness::light));
}

void BM_FrameRepaint(benchmark::State& state) {
    theme::applyTheme(theme::appTheme(theme::Brightness::light));
    Frame frame;
    for (auto _ : state) {
        // update() only marks a widget for painting; the painting itself happens in settle().
        // Every widget is marked, so the work is a full repaint without a change of style.
        for (QWidget* widget : QApplication::allWidgets())
            widget->update();
        Frame::settle();
    }
    state.counters["widgets"] = frame.widgets();
}

} // namespace

BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FrameRepaint)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
    // Offscreen unless told otherwise, so the figures do not depend on a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication chooses its platform plugin as it is constructed, so the variable has to be set
    // before this line. The fonts are registered after it, as Qt's font database needs the
    // application object.
    QApplication app(argc, argv);
    if (!fonts::registerAppFonts())
        return 1;
    // With animations on, a switch could still be under way when settle() returns, and the figure
    // would miss part of it.
    theme::setAnimationsEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
