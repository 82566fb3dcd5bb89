/*
 * Times the rendering of a kitchen ticket to printer bytes, and the wrapping of text on its own.
 * The ticket is built once per benchmark, outside the timed loop, and rendered in two modes; the
 * wrapping runs on growing input to show how its cost scales. Both also report the size of their
 * result, which makes a change in output visible beside a change in time.
 */
#include "services/printing/comanda.h"
#include "services/printing/escpos.h"

#include <benchmark/benchmark.h>

#include <QString>

namespace {

// A busy table: accented names, modifier and combo lines that wrap, a customer and a note.
Comanda bigTicket() {
    Comanda ticket;
    ticket.header = QStringLiteral("Restaurante Doña Ñusta — Sucursal Centro");
    ticket.date = QStringLiteral("05/03/2025, 01:30 p. m.");
    ticket.code = QStringLiteral("V-004512");
    ticket.customer = QStringLiteral("María Fernanda Quispe de la Cruz, mesa 12 (terraza)");
    ticket.attendant = QStringLiteral("Óscar Núñez");
    ticket.notes = QStringLiteral("Traer todo junto, el cumpleañero es alérgico al maní.");
    for (int i = 0; i < 50; ++i) {
        ComandaItem item;
        // Every third item has the fractional "1,5"; the others get 1 + i % 4, so items 0 to 4
        // read 1,5, 2, 3, 1,5 and 1.
        item.quantity = i % 3 == 0 ? QStringLiteral("1,5") : QString::number(1 + i % 4);
        item.name = QStringLiteral("Hamburguesa doble con queso número ") + QString::number(i) +
                    QStringLiteral(" — Grande");
        item.details = {QStringLiteral("+ Sin cebolla, Extra queso ×2, Tocino, Salsa de ají"),
                        QStringLiteral("Trae: 1 × Papas fritas, 1 × Refresco 500 ml, 1 × Postre")};
        ticket.items.push_back(item);
    }
    return ticket;
}

void BM_RenderComanda48(benchmark::State& state) {
    const Comanda ticket = bigTicket();
    // The benchmark's argument, 0 or 1, chooses the mode.
    const bool plain = state.range(0) != 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray out = comanda::renderComanda(ticket, 48, 1, plain);
        bytes = std::size_t(out.size());
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_RenderComanda48)->Arg(0)->Arg(1)->ArgName("plain")->Unit(benchmark::kMicrosecond);

// A pasted note without a blank: one word cut into many lines.
void BM_WrapLongWord(benchmark::State& state) {
    const QString word(qsizetype(state.range(0)), QLatin1Char('x'));
    qsizetype lines = 0;
    for (auto _ : state) {
        const QStringList out = escpos::wrap(word, 48, 2);
        lines = out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.counters["lines"] = double(lines);
    state.SetComplexityN(state.range(0));
}
// Each length is four times the one before: linear wrapping takes about four times as long per
// step, quadratic about sixteen. Complexity() fits the curve from the lengths given to
// SetComplexityN().
BENCHMARK(BM_WrapLongWord)
    ->Arg(10000)
    ->Arg(40000)
    ->Arg(160000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

} // namespace

BENCHMARK_MAIN();
