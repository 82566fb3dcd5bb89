#include "core/app_clock.h"
#include "models/sale.h"
#include "services/pos/cart_state.h"
#include "services/printing/comanda.h"
#include "features/printing/print_comanda.h"
#include "support/test_main.h"

#include "support/json_text.h"
#include "support/shown.h"

#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(Comanda)

namespace {

using support::shown;

const char* const init = "1b40 1c2e 1b7402"; // initialise, leave double-byte, code page 850
const char* const rule32 = "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 0a";
const char* const rule48 = "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d "
                           "2d2d2d2d2d2d2d2d 2d2d2d2d2d2d2d2d 0a";

QByteArray hex(std::initializer_list<const char*> chunks) {
    QByteArray bytes;
    for (const char* chunk : chunks)
        bytes += QByteArray::fromHex(chunk);
    return bytes;
}

// Every field filled; the customer line and two details are longer than 32 columns.
Comanda fullTicket() {
    Comanda ticket;
    ticket.header = QStringLiteral("Café Niño");
    ticket.date = QStringLiteral("05/03/2025, 01:30 p. m.");
    ticket.items = {
        {"2", "Hamburguesa doble con queso", {"+ Sin cebolla, Extra queso ×2"}},
        {"1,5", "Café — Grande", {}},
        {"1", "Helado Pingüino", {"Trae: 2 × Bola de vainilla, 1 × Cono", "Servir a 4°"}},
    };
    ticket.code = QStringLiteral("V-0012");
    ticket.customer = QStringLiteral("Ana Lucía Rojas Vaca de la Cruz");
    ticket.attendant = QStringLiteral("Óscar Núñez");
    ticket.notes = QStringLiteral("  Sin ají, por favor \n");
    return ticket;
}

QByteArray fullTicket32() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",        // centre, bold on, double width and height
        "434f4d414e44410a",            // "COMANDA"
        "1d2100",                      // normal size
        "43616682204e69a4 6f0a",       // "Café Niño"
        "1b4500 1b6100",               // bold off, left
        "56656e746120562d 303031320a", // "Venta V-0012"
        // "05/03/2025, 01:30 p. m."
        "30352f30332f3230 32352c2030313a33 3020702e206d2e0a",
        // "Cliente: Ana Lucía Rojas Vaca de"
        "436c69656e74653a 20416e61204c7563 a16120526f6a6173 2056616361206465 "
        "0a",
        "20206c6120437275 7a0a", // "  la Cruz"
        rule32,
        "1b4501 1d2101", // bold on, double height
        // "2 x Hamburguesa doble con queso"
        "3220782048616d62 7572677565736120 646f626c6520636f 6e20717565736f0a",
        "1d2100 1b4500", // normal size, bold off
        // "    + Sin cebolla, Extra queso"
        "202020202b205369 6e206365626f6c6c 612c204578747261 20717565736f0a",
        "2020202020209e32 0a", // "      ×2"
        "1b4501 1d2101",       // bold on, double height
        // "1,5 x Café — Grande"
        "312c352078204361 6682202d20477261 6e64650a",
        "1d2100 1b4500 1b4501 1d2101", // normal size, bold off, bold on, double height
        // "1 x Helado Pingüino"
        "3120782048656c61 646f2050696e6781 696e6f0a",
        "1d2100 1b4500", // normal size, bold off
        // "    Trae: 2 × Bola de vainilla,"
        "2020202054726165 3a2032209e20426f 6c61206465207661 696e696c6c612c0a",
        "2020202020203120 9e20436f6e6f0a",   // "      1 × Cono"
        "2020202053657276 697220612034f80a", // "    Servir a 4°"
        rule32,
        "1b4501", // bold on
        // "NOTA: Sin ají, por favor"
        "4e4f54413a205369 6e20616aa12c2070 6f72206661766f72 0a",
        "1b4500", // bold off
        // "Atendió: Óscar Núñez"
        "4174656e6469a23a 20e073636172204e a3a4657a0a",
        "1b6404 1d564200", // feed 4, partial cut
    });
}

QByteArray fullTicket48Plain() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",        // centre, bold on, double width and height
        "434f4d414e44410a",            // "COMANDA"
        "1d2100",                      // normal size
        "43616665204e696e 6f0a",       // "Cafe Nino"
        "1b4500 1b6100",               // bold off, left
        "56656e746120562d 303031320a", // "Venta V-0012"
        // "05/03/2025, 01:30 p. m."
        "30352f30332f3230 32352c2030313a33 3020702e206d2e0a",
        // "Cliente: Ana Lucia Rojas Vaca de la Cruz"
        "436c69656e74653a 20416e61204c7563 696120526f6a6173 2056616361206465 "
        "206c61204372757a 0a",
        rule48,
        "1b4501 1d2101", // bold on, double height
        // "2 x Hamburguesa doble con queso"
        "3220782048616d62 7572677565736120 646f626c6520636f 6e20717565736f0a",
        "1d2100 1b4500", // normal size, bold off
        // "    + Sin cebolla, Extra queso x2"
        "202020202b205369 6e206365626f6c6c 612c204578747261 20717565736f2078 "
        "320a",
        "1b4501 1d2101", // bold on, double height
        // "1,5 x Cafe - Grande"
        "312c352078204361 6665202d20477261 6e64650a",
        "1d2100 1b4500 1b4501 1d2101", // normal size, bold off, bold on, double height
        // "1 x Helado Pinguino"
        "3120782048656c61 646f2050696e6775 696e6f0a",
        "1d2100 1b4500", // normal size, bold off
        // "    Trae: 2 x Bola de vainilla, 1 x Cono"
        "2020202054726165 3a2032207820426f 6c61206465207661 696e696c6c612c20 "
        "31207820436f6e6f 0a",
        "2020202053657276 6972206120346f0a", // "    Servir a 4o"
        rule48,
        "1b4501", // bold on
        // "NOTA: Sin aji, por favor"
        "4e4f54413a205369 6e20616a692c2070 6f72206661766f72 0a",
        "1b4500", // bold off
        // "Atendio: Oscar Nunez"
        "4174656e64696f3a 204f73636172204e 756e657a0a",
        "1b6404 1d564200", // feed 4, partial cut
    });
}

QByteArray emptyTicket32() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",                     // centre, bold on, double width and height
        "434f4d414e44410a",                         // "COMANDA"
        "1d2100",                                   // normal size
        "0a",                                       // ""
        "1b4500 1b6100",                            // bold off, left
        "56656e7461207369 6e20636f6e657869 a26e0a", // "Venta sin conexión"
        "0a",                                       // ""
        rule32, rule32,
        "1b6404 1d564200", // feed 4, partial cut
    });
}

QByteArray emptyTicket48Plain() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",                     // centre, bold on, double width and height
        "434f4d414e44410a",                         // "COMANDA"
        "1d2100",                                   // normal size
        "0a",                                       // ""
        "1b4500 1b6100",                            // bold off, left
        "56656e7461207369 6e20636f6e657869 6f6e0a", // "Venta sin conexion"
        "0a",                                       // ""
        rule48, rule48,
        "1b6404 1d564200", // feed 4, partial cut
    });
}

QByteArray controlTicket32() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",                     // centre, bold on, double width and height
        "434f4d414e44410a",                         // "COMANDA"
        "1d2100",                                   // normal size
        "0a",                                       // ""
        "1b4500 1b6100",                            // bold off, left
        "56656e7461207369 6e20636f6e657869 a26e0a", // "Venta sin conexión"
        "0a",                                       // ""
        // "Cliente: Ana?p? Ruiz"
        "436c69656e74653a 20416e613f703f20 5275697a0a", rule32, rule32,
        "1b6404 1d564200", // feed 4, partial cut

    });
}

QByteArray testPage48() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",              // centre, bold on, double width and height
        "54656e64616c0a",                    // "Tendal"
        "1d2100",                            // normal size
        "50616e61646572a1 6120a5616e64a30a", // "Panadería Ñandú"
        "1b4500",                            // bold off
        // "Prueba de impresión"
        "5072756562612064 6520696d70726573 69a26e0a", rule48,
        "1b6100", // left
        // "Si lees bien estas letras, las comandas van a"
        "5369206c65657320 6269656e20657374 6173206c65747261 732c206c61732063 "
        "6f6d616e64617320 76616e20610a",
        "73616c6972206269 656e3a0a",         // "salir bien:"
        "a082a1a2a320a420 a520a83f20ad210a", // "áéíóú ñ Ñ ¿? ¡!"
        rule48,
        "1b6101", // centre
        // "¡Listo para imprimir comandas!"
        "ad4c6973746f2070 61726120696d7072 696d697220636f6d 616e646173210a",
        "1b6404 1d564200", // feed 4, partial cut
    });
}

QByteArray testPage32Plain() {
    return hex({
        init,
        "1b6101 1b4501 1d2111",              // centre, bold on, double width and height
        "54656e64616c0a",                    // "Tendal"
        "1d2100",                            // normal size
        "50616e6164657269 61204e616e64750a", // "Panaderia Nandu"
        "1b4500",                            // bold off
        // "Prueba de impresion"
        "5072756562612064 6520696d70726573 696f6e0a", rule32,
        "1b6100", // left
        // "Si lees bien estas letras, las"
        "5369206c65657320 6269656e20657374 6173206c65747261 732c206c61730a",
        // "comandas van a salir bien:"
        "636f6d616e646173 2076616e20612073 616c697220626965 6e3a0a",
        "6165696f75206e20 4e203f20210a", // "aeiou n N ? !"
        rule32,
        "1b6101", // centre
        // "Listo para imprimir comandas!"
        "4c6973746f207061 726120696d707269 6d697220636f6d61 6e646173210a",
        "1b6404 1d564200", // feed 4, partial cut
    });
}

// One line per field and item, so a mismatch reads at a glance.
QStringList describe(const Comanda& ticket) {
    QStringList lines{"header: " + ticket.header,
                      "date: " + ticket.date,
                      "code: " + shown(ticket.code),
                      "customer: " + shown(ticket.customer),
                      "attendant: " + shown(ticket.attendant),
                      "notes: " + shown(ticket.notes)};
    for (const ComandaItem& item : ticket.items)
        lines << "item: " + item.quantity + " | " + item.name + " | " + item.details.join(" / ");
    return lines;
}

using support::parse;

Product product(const char* body) {
    return Product::fromJson(parse(body));
}

PickedModifier pick(qint64 id, const char* name, int quantity) {
    return PickedModifier(id, name, quantity, money::toDecimal(0));
}

} // namespace

class TestComanda : public QObject {
    Q_OBJECT

private slots:
    void renderComanda_data() {
        QTest::addColumn<Comanda>("ticket");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("58 mm, code page 850") << fullTicket() << 32 << false << 1 << fullTicket32();
        QTest::newRow("80 mm, plain letters")
            << fullTicket() << 48 << true << 1 << fullTicket48Plain();
        QTest::newRow("two copies back to back")
            << fullTicket() << 48 << true << 2 << fullTicket48Plain() + fullTicket48Plain();
        QTest::newRow("empty ticket") << Comanda() << 32 << false << 1 << emptyTicket32();
        QTest::newRow("empty ticket, 80 mm, plain letters")
            << Comanda() << 48 << true << 1 << emptyTicket48Plain();
        QTest::newRow("empty ticket, two copies")
            << Comanda() << 32 << false << 2 << emptyTicket32() + emptyTicket32();
        QTest::newRow("no copies prints one") << Comanda() << 32 << false << 0 << emptyTicket32();
        QTest::newRow("negative copies print one")
            << Comanda() << 32 << false << -3 << emptyTicket32();

        Comanda blanks;
        blanks.customer = QString();
        blanks.attendant = QString();
        blanks.notes = QStringLiteral(" \n\t ");
        QTest::newRow("blank optional fields leave their lines out")
            << blanks << 32 << false << 1 << emptyTicket32();

        // The name holds the bytes 1B 70 00, a drawer kick if they reached the printer.
        Comanda typed;
        typed.customer =
            QStringLiteral("Ana") + QChar(0x1B) + u'p' + QChar(0) + u'\t' + QStringLiteral("Ruiz");
        QTest::newRow("control characters in a name")
            << typed << 32 << false << 1 << controlTicket32();
    }
    void renderComanda() {
        QFETCH(Comanda, ticket);
        QFETCH(int, columns);
        QFETCH(bool, plain);
        QFETCH(int, copies);
        QFETCH(QByteArray, expected);
        QCOMPARE(comanda::renderComanda(ticket, columns, copies, plain).toHex(' '),
                 expected.toHex(' '));
    }

    void renderTestPage_data() {
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("80 mm, code page 850") << 48 << false << testPage48();
        QTest::newRow("58 mm, plain letters") << 32 << true << testPage32Plain();
    }
    void renderTestPage() {
        QFETCH(int, columns);
        QFETCH(bool, plain);
        QFETCH(QByteArray, expected);
        QCOMPARE(
            comanda::renderTestPage(QStringLiteral("Panadería Ñandú"), columns, plain).toHex(' '),
            expected.toHex(' '));
    }

    void comandaFromSale() {
        const SaleDetail detail = SaleDetail::fromJson(
            parse("{'code': 'V-0099', 'issued_at': '2025-03-05T17:30:00Z',"
                  " 'customer': {'name': 'Público general'}, 'created_by': 'Óscar Núñez',"
                  " 'notes': ' Sin sal ', 'items': ["
                  "{'product_name': 'Hamburguesa', 'variant_name': 'Grande', 'quantity': '2.0000',"
                  " 'modifiers': [{'option_name': 'Queso', 'quantity': 2},"
                  " {'option_name': 'Sin cebolla', 'quantity': 1}]},"
                  "{'product_name': 'Combo familiar', 'quantity': '1',"
                  " 'components': [{'product_name': 'Papas fritas', 'quantity': '2'},"
                  " {'product_name': 'Refresco', 'quantity': '1.5000'}]},"
                  "{'product_name': 'Combo niño', 'quantity': '3.0000',"
                  " 'modifiers': [{'option_name': 'Sin hielo', 'quantity': 1}],"
                  " 'components': [{'product_name': 'Jugo', 'quantity': '1'}]},"
                  "{'product_name': 'Queso fresco', 'quantity': '0.25'}]}"));
        QCOMPARE(
            describe(print_comanda::comandaFromSale(detail, QStringLiteral("Café Niño"))),
            (QStringList{"header: Café Niño", "date: 05/03/2025, 01:30 p. m.", "code: V-0099",
                         "customer: Público general", "attendant: Óscar Núñez", "notes:  Sin sal ",
                         "item: 2 | Hamburguesa — Grande | + Queso ×2, Sin cebolla",
                         "item: 1 | Combo familiar | Trae: 2 × Papas fritas, 1,5 × Refresco",
                         "item: 3 | Combo niño | + Sin hielo / Trae: 1 × Jugo",
                         "item: 0,25 | Queso fresco | "}));
    }

    // What the server left out still reads as a stored sale, never as one saved offline.
    void comandaFromBareSale() {
        QCOMPARE(describe(print_comanda::comandaFromSale(SaleDetail::fromJson(parse("{}")), "")),
                 (QStringList{"header: ", "date: —", "code: —", "customer: —", "attendant: —",
                              "notes: <absent>"}));
    }

    void comandaFromCart() {
        const app_clock::FixedNow now(QDateTime(QDate(2025, 3, 5), QTime(17, 30), Qt::UTC));
        const Product cafe = product("{'id': 1, 'name': 'Café', 'price': '10'}");
        const Product burger = product("{'id': 2, 'name': 'Hamburguesa', 'price': '30'}");
        const Product combo = product(
            "{'id': 3, 'name': 'Combo familiar', 'price': '60', 'kind': 'COMBO',"
            " 'combo_components': [{'quantity': '2', 'product': {'id': 8, 'name': 'Papas'}},"
            " {'quantity': '1.5000', 'product': {'id': 9, 'name': 'Refresco'}}]}");
        // Components count only for a combo.
        const Product notCombo = product(
            "{'id': 4, 'name': 'Pan', 'price': '2',"
            " 'combo_components': [{'quantity': '1', 'product': {'id': 8, 'name': 'Papas'}}]}");
        const CartState cart = CartState().copyWith({
            .lines =
                std::vector<CartLine>{CartLine(cafe,
                                               ProductVariant::fromJson(
                                                   parse("{'id': 5, 'name': 'Grande'}")),
                                               money::toDecimal("1.5")),
                                      CartLine(burger, std::nullopt, money::toDecimal(2),
                                               {pick(1, "Queso", 2), pick(2, "Sin cebolla", 1)}),
                                      CartLine(combo, std::nullopt, money::toDecimal("1.0000"),
                                               {pick(3, "Grande", 1)}),
                                      CartLine(notCombo, std::nullopt, money::toDecimal(3))},
            .customerId = 7,
            .customerName = QStringLiteral("Ana Rojas"),
            .customerIsWalkIn = false,
            .notes = QStringLiteral(" Sin sal "),
        });
        QCOMPARE(
            describe(print_comanda::comandaFromCart(cart, QStringLiteral("Óscar"),
                                                    QStringLiteral("Café Niño"),
                                                    QStringLiteral("V-0100"))),
            (QStringList{"header: Café Niño", "date: 05/03/2025, 01:30 p. m.", "code: V-0100",
                         "customer: Ana Rojas", "attendant: Óscar", "notes:  Sin sal ",
                         "item: 1,5 | Café — Grande | ",
                         "item: 2 | Hamburguesa | + Queso ×2, Sin cebolla",
                         "item: 1 | Combo familiar | + Grande / Trae: 2 × Papas, 1,5 × Refresco",
                         "item: 3 | Pan | "}));
        // A sale saved offline has no code, and the profile may not be loaded yet.
        const Comanda offline = print_comanda::comandaFromCart(CartState(), std::nullopt, "");
        QCOMPARE(shown(offline.code), QStringLiteral("<absent>"));
        QCOMPARE(shown(offline.attendant), QStringLiteral("<absent>"));
    }

    void cartCustomer_data() {
        QTest::addColumn<QString>("term");
        QTest::addColumn<bool>("walkIn");
        QTest::addColumn<QString>("expected");
        QTest::newRow("named customer") << "CASH" << false << "Ana Rojas";
        QTest::newRow("on credit") << "CREDIT" << false << "Ana Rojas";
        QTest::newRow("walk-in customer") << "CASH" << true << "<absent>";
        QTest::newRow("charged to a worker") << "PAYROLL" << false << "Luis Mamani";
        QTest::newRow("worker wins over walk-in") << "PAYROLL" << true << "Luis Mamani";
    }
    void cartCustomer() {
        QFETCH(QString, term);
        QFETCH(bool, walkIn);
        QFETCH(QString, expected);
        const CartState cart = CartState().copyWith({
            .customerId = 7,
            .customerName = QStringLiteral("Ana Rojas"),
            .customerIsWalkIn = walkIn,
            .paymentTerm = term,
            .workerId = 3,
            .workerName = QStringLiteral("Luis Mamani"),
        });
        QCOMPARE(shown(print_comanda::comandaFromCart(cart, std::nullopt, "").customer), expected);
    }
};

TENDAL_TEST_GUILESS_MAIN(TestComanda)
#include "tst_comanda.moc"
