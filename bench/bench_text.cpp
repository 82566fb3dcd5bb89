// Long texts on screen, offscreen: a TextBlock laying out a long server message at the width of
// a notice card, with and without a line limit, and the same message raised as an error notice
// in a 1280×800 window, shown, painted and closed.
#include "style/typography.h"
#include "widget_bench.h"
#include "widgets/basics/text_block.h"
#include "widgets/layers/notify.h"
#include "widgets/layers/notify_host.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int cardWidth = 312; // a notice card's text column

QString serverMessage(int bytes) {
    const QString sentence = QStringLiteral(
        "El servidor no pudo registrar la venta porque el producto seleccionado ya no tiene "
        "existencias suficientes en el almacén principal. ");
    QString text;
    while (text.size() < bytes)
        text += sentence;
    text.truncate(bytes);
    return text;
}

void BM_TextBlockLines(benchmark::State& state) {
    TextBlock block(serverMessage(int(state.range(0))));
    block.setTextStyle(typography::bodySmall);
    block.setMaxLines(int(state.range(1)));
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList shown = block.linesFor(cardWidth);
        lines = shown.size();
        benchmark::DoNotOptimize(shown.constData());
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_TextBlockLines)
    ->Args({20000, 0})
    ->Args({200000, 0})
    ->Args({20000, 3})
    ->Args({200000, 3})
    ->ArgNames({"bytes", "maxLines"})
    ->Unit(benchmark::kMillisecond);

void BM_ErrorNotice(benchmark::State& state) {
    const QString description = serverMessage(int(state.range(0)));
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* host = new NotifyHost(new QWidget);
    column->addWidget(host);
    window.resize(1280, 800);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        Notify::error(QStringLiteral("No se pudo guardar"), description);
        QCoreApplication::processEvents();
        window.repaint();
        auto* accept = window.findChild<QPushButton*>(QStringLiteral("noticeAccept"));
        if (!accept) {
            state.SkipWithError("the notice did not open");
            break;
        }
        accept->click();
        while (Notify::isShowing())
            QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ErrorNotice)->Arg(20000)->Arg(200000)->ArgName("bytes")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
