/*
 * Lays out a kitchen ticket and a test page as a sequence of EscPos calls and returns the bytes.
 * Styles stay on until changed, so each block sets bold, size and alignment before its text and
 * resets them for the next.
 */
#include "services/printing/comanda.h"

#include "services/printing/escpos.h"

namespace {

bool filled(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

} // namespace

namespace comanda {

QByteArray _renderOne(const Comanda& comanda, int columns, bool plain) {
    EscPos out(columns, plain);
    out.center().bold(true).size(true, true).text(QStringLiteral("COMANDA"));
    out.size().text(comanda.header);
    out.bold(false).left();
    out.text(comanda.code ? QStringLiteral("Venta ") + *comanda.code
                          : QStringLiteral("Venta sin conexión"));
    out.text(comanda.date);
    if (filled(comanda.customer))
        out.text(QStringLiteral("Cliente: ") + *comanda.customer, 2);
    out.rule();
    // The indent of 4 puts a wrapped name under its start for a one-digit quantity, as "2 x " is
    // four characters wide. Details start at column 4 and wrap to 6, so a continued detail differs
    // from a new one.
    for (const ComandaItem& item : comanda.items) {
        // Double height only, so the line keeps the full column count.
        out.bold(true).size(false, true).text(item.quantity + QStringLiteral(" x ") + item.name, 4);
        out.size().bold(false);
        for (const QString& detail : item.details)
            out.text(QStringLiteral("    ") + detail, 6);
    }
    out.rule();
    // Trimmed first, so notes of nothing but blanks print no heading.
    if (comanda.notes) {
        const QString notes = comanda.notes->trimmed();
        if (!notes.isEmpty())
            out.bold(true).text(QStringLiteral("NOTA: ") + notes, 2).bold(false);
    }
    if (filled(comanda.attendant))
        out.text(QStringLiteral("Atendió: ") + *comanda.attendant);
    out.feed().cut();
    return out.bytes();
}

QByteArray renderComanda(const Comanda& comanda, int columns, int copies, bool plain) {
    const QByteArray one = _renderOne(comanda, columns, plain);
    if (copies <= 1)
        return one;
    return one.repeated(copies);
}

QByteArray renderTestPage(const QString& companyName, int columns, bool plain) {
    EscPos out(columns, plain);
    out.center().bold(true).size(true, true).text(QStringLiteral("Tendal"));
    out.size().text(companyName);
    out.bold(false).text(QStringLiteral("Prueba de impresión"));
    out.rule();
    out.left().text(QStringLiteral("Si lees bien estas letras, las comandas van a salir bien:"));
    // With plain set this prints as "aeiou n N ? !", since the opening signs are dropped.
    out.text(QStringLiteral("áéíóú ñ Ñ ¿? ¡!"));
    out.rule();
    out.center().text(QStringLiteral("¡Listo para imprimir comandas!"));
    out.feed().cut();
    return out.bytes();
}

} // namespace comanda
