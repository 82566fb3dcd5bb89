// Renders the shared glass, card and list controls in both themes at a phone and a desktop
// width into <build>/gallery/ to be looked at, and checks that all their text is in the
// bundled family.
#include "style/fonts.h"
#include "style/icons.h"
#include "style/layout.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/icon_tile.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/alert_strip.h"
#include "widgets/feedback/empty_state.h"
#include "widgets/glass/glass.h"
#include "widgets/glass/glass_button_group.h"
#include "widgets/glass/glass_close_button.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/glass/glass_icon_button.h"
#include "widgets/glass/glass_more_button.h"
#include "widgets/inputs/clear_field_button.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/info_row.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/lists/readable_list_view.h"
#include "widgets/lists/section_card.h"
#include "widgets/lists/stat_tile.h"
#include "widgets/sheets/adaptive_modals.h"
#include "widgets/sheets/more_menu_layer.h"

#include "support/gallery.h"
#include <QDir>
#include <QFontInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>

#include <QtTest>

namespace {

// Stands in for actions, so the clicks and releases made by the test change nothing else on the
// page.
const auto noop = [] {};

// The children become children of the returned box and are centred vertically, so controls of
// different heights share a middle line. The closing stretch keeps them at the left instead of
// spreading them out.
QWidget* hbox(const QList<QWidget*>& children, int spacing = 12) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget* child : children)
        row->addWidget(child, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return box;
}

// The margins belong to a wrapper box here and the text block itself has none, so the block's own
// area is just its text.
QWidget* caption(const QString& text) {
    auto* block = new TextBlock(text);
    block->setFont(theme::uiFont(13, QFont::DemiBold));
    block->setColor(theme::ColorRole::mutedForeground);
    block->setContentsMargins(0, 0, 0, 0);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, 18, 4, 8);
    layout->addWidget(block);
    return box;
}

// Wrapping is off so the label stays on one line and the glass takes its width from the text.
QWidget* glassLabel() {
    auto* text = new TextBlock(QStringLiteral("Superficie de vidrio"));
    text->setFont(theme::uiFont(15, QFont::DemiBold));
    text->setWrap(false);
    return new Glass(text, 18, QMargins(16, 12, 16, 12));
}

// The eight buttons show the control in several sizes side by side. The gap of 10 instead of the
// default 12 saves 14 px over seven gaps, which helps the row fit the 358 px of a phone column.
QWidget* glassRow() {
    auto* pressed = new GlassIconButton(icons::pencil, noop, QStringLiteral("Editar"), 44);
    // render() finds this button by its name and holds it down for the picture.
    pressed->setObjectName(QStringLiteral("pressedSample"));
    return hbox({new GlassIconButton(icons::settings, noop, QStringLiteral("Ajustes"), 30),
                 new GlassIconButton(icons::share2, noop, QStringLiteral("Compartir"), 36),
                 new GlassIconButton(icons::download, noop, QStringLiteral("Descargar"), 40),
                 pressed,
                 new GlassIconButton(icons::printer, {}, QStringLiteral("Sin impresora"), 40),
                 new GlassCloseButton(32), new GlassCloseButton(36), new ClearFieldButton(noop)},
                10);
}

// Both overflow buttons get a fresh copy of this list. render() expects exactly three texts in the
// open menu, so adding or removing an entry here means changing that count too.
QList<MenuAction> menuActions() {
    return {{QStringLiteral("Descargar en PDF"), icons::fileText, noop, false},
            {QStringLiteral("Compartir"), icons::share2, noop, false},
            {QStringLiteral("Anular venta"), icons::trash2, noop, true}};
}

QWidget* groupRow() {
    auto* group = new GlassButtonGroup(
        {new GlassGroupButton(icons::pencil, noop, QStringLiteral("Editar")),
         new GlassGroupButton(icons::printer, noop, QStringLiteral("Imprimir")),
         new GlassGroupButton(icons::trash2, noop, QStringLiteral("Eliminar"),
                              theme::ColorRole::destructive),
         new GlassMoreButton(menuActions(), false)});
    auto* more = new GlassMoreButton(menuActions(), true, icons::download,
                                     QStringLiteral("Descargar el reporte"));
    // Two overflow buttons are on the page. The name lets render() pick the one outside the group
    // when it opens a menu.
    more->setObjectName(QStringLiteral("standaloneMore"));
    return hbox({group, more});
}

// These are plain QPushButtons, which is the type render() searches for, so they ensure that its
// list of buttons is not empty. The look is requested through dynamic properties, which are set
// before the button is shown.
QWidget* smallButton(const QString& text) {
    auto* button = new QPushButton(text);
    button->setProperty("variant", QStringLiteral("secondary"));
    button->setProperty("buttonSize", QStringLiteral("small"));
    return button;
}

// The amounts add up as on a real receipt: 1.250,00 - 111,50 = 1.138,50. The payment method row
// has a label too long for a phone, to show how it shares the line with its value.
QWidget* summaryCard() {
    auto* rows = new QWidget;
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new InfoRow({QStringLiteral("Subtotal"), QStringLiteral("Bs 1.250,00")}));
    column->addWidget(new InfoRow({QStringLiteral("Descuento"), QStringLiteral("- Bs 111,50")}));
    column->addWidget(new InfoRow({QStringLiteral("Método de pago de la venta registrada en caja"),
                                   QStringLiteral("Efectivo")}));
    column->addWidget(new InfoRow({QStringLiteral("Total"), QStringLiteral("Bs 1.138,50"), true,
                                   theme::ThemeColor(theme::ColorRole::success)}));
    // The fields are given by position, so their order must follow the struct: action, title,
    // subtitle, trailing button, body.
    return new SectionCard({noop, QStringLiteral("Resumen de la venta"),
                            QStringLiteral("Hoy, 10:24 a. m."), smallButton(QStringLiteral("Ver")),
                            rows});
}

// Takes the window width, not the column width, to choose the number of columns. The samples vary
// on purpose: one tile has an action, one a very long note, and the last a very long amount with
// the remaining fields left at their defaults.
QWidget* statTiles(int width) {
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    const QList<QWidget*> tiles = {
        new StatTile({QStringLiteral("Ventas"), QStringLiteral("Bs 12.480,00"),
                      QStringLiteral("48 ventas en el período"), icons::wallet, StatTone::normal,
                      noop}),
        new StatTile({QStringLiteral("Ganancia"), QStringLiteral("Bs 4.111,90"),
                      QStringLiteral("+12,4 % frente al mes anterior"), icons::trendingUp,
                      StatTone::positive}),
        new StatTile({QStringLiteral("Stock bajo"), QStringLiteral("7"),
                      QStringLiteral("Productos por debajo del mínimo, revisa el inventario antes "
                                     "del fin de semana para no quedarte sin stock"),
                      icons::triangleAlert, StatTone::warning}),
        new StatTile({QStringLiteral("Ticket promedio"), QStringLiteral("Bs 1.234.567.890,00")}),
    };
    // A phone gets 2 columns of (358 - 12) / 2 = 173 px, the desktop 4 of (760 - 36) / 4 = 181 px.
    const int columns = width < 600 ? 2 : 4;
    // Fills row by row: with 2 columns tile 3 lands in row 1, column 1; with 4 it lands in row 0,
    // column 3.
    for (int i = 0; i < tiles.size(); ++i)
        grid->addWidget(tiles[i], i / columns, i % columns);
    // Equal stretch shares the width evenly. Without it the tile with the long amount could take
    // more than its share.
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return box;
}

QWidget* alerts() {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(new AlertStrip(
        {icons::triangleAlert, QStringLiteral("Stock bajo en 7 productos"),
         QStringLiteral("Hay que reponer antes de quedarte sin stock."),
         theme::ThemeColor(theme::ColorRole::warning), QStringLiteral("Ver"), noop}));
    column->addWidget(new AlertStrip(
        {icons::receipt, QStringLiteral("2 cobros QR sin venta"),
         QStringLiteral("El banco confirmó, pero la venta no se registró. Hay que resolverlos."),
         theme::ThemeColor(theme::ColorRole::destructive), QStringLiteral("Ver"), noop}));
    // Leaves out the colour, the button text and the action, to show the strip with its defaults.
    column->addWidget(new AlertStrip({icons::bell, QStringLiteral("Sin novedades"),
                                      QStringLiteral("No hay avisos para esta sucursal.")}));
    return box;
}

// Covers the row variants: a value, a subtitle, a trailing button and an accent. The bare QWidget
// among them shows how the section lays out a child that is not a ListRow.
QWidget* settingsSection() {
    // Designated initializers must follow the order in which the struct declares its fields, and
    // fields left out keep their defaults. A new field has to be slotted in at its declared place
    // or the code does not compile.
    return new ListSection(
        {{new ListRow({.title = QStringLiteral("Impresora de comandas"),
                       .icon = icons::printer,
                       .value = QStringLiteral("XP-58 Bluetooth"),
                       .onTap = noop}),
          new ListRow({.title = QStringLiteral("Bluetooth"),
                       .icon = icons::bluetooth,
                       .iconColor = QColor::fromRgba(0xFF5856D6),
                       .subtitle = QStringLiteral("Busca impresoras cercanas de bajo consumo"),
                       .onTap = noop}),
          new ListRow({.title = QStringLiteral("Tema oscuro"),
                       .icon = icons::moon,
                       .iconColor = QColor::fromRgba(0xFF8E8E93),
                       .trailing = smallButton(QStringLiteral("Cambiar"))}),
          new QWidget,
          new ListRow({.title = QStringLiteral("Descargar el reporte"),
                       .icon = icons::download,
                       .onTap = noop,
                       .accent = true})},
         QStringLiteral("DISPOSITIVO"),
         QStringLiteral("La impresora se guarda en esta computadora; cada computadora elige la "
                        "suya.")});
}

// Has a header but no footer, unlike the section above. The branch row asks for a chevron without
// having an action, so the two can be compared with the tappable rows around it.
QWidget* accountSection() {
    return new ListSection(
        {{new ListRow({.title = QStringLiteral("Empresa"),
                       .value = QStringLiteral("Comercial Andina S.R.L."),
                       .onTap = noop}),
          new ListRow({.title = QStringLiteral("Sucursal"),
                       .subtitle = QStringLiteral("Sin sucursal asignada"),
                       .showChevron = true}),
          new ListRow(
              {.title = QStringLiteral("Eliminar cuenta"), .onTap = noop, .destructive = true}),
          new ListRow({.title = QStringLiteral("Cerrar sesión"), .onTap = noop, .centered = true})},
         QStringLiteral("CUENTA")});
}

// The colours are written as 0xAARRGGBB. For example 0xFF34C759 is fully opaque with red 52, green
// 199 and blue 89; the leading FF matters because fromRgba also reads the alpha byte.
QWidget* tiles() {
    return hbox({new IconTile(icons::store, QColor::fromRgba(0xFF34C759), 30),
                 new IconTile(icons::userRound, QColor::fromRgba(0xFFFF9F0A), 30),
                 new IconTile(icons::package, QColor::fromRgba(0xFF0A84FF), 44),
                 new IconTile(icons::logOut, QColor::fromRgba(0xFFFF3B30), 56)});
}

// The list order is the order on the page. The widgets are created without a parent, so the caller
// has to hand them to something that takes ownership. Only the stat tiles depend on the width.
QList<QWidget*> galleryBlocks(int width) {
    return {caption(QStringLiteral("Botones de vidrio")),
            glassRow(),
            caption(QStringLiteral("Grupos y menús")),
            groupRow(),
            caption(QStringLiteral("Superficie")),
            hbox({glassLabel()}),
            caption(QStringLiteral("Tarjetas")),
            summaryCard(),
            caption(QStringLiteral("Cifras")),
            statTiles(width),
            caption(QStringLiteral("Avisos")),
            alerts(),
            caption(QStringLiteral("Listas agrupadas")),
            settingsSection(),
            accountSection(),
            tiles(),
            new EmptyState({QStringLiteral("Todavía no hay ventas en este período.")})};
}

QString galleryDir() {
    return support::galleryFolder();
}

// A window sized to its content, as the program would show it.
struct Page {
    // Owns the whole widget tree. Moving a Page moves just this pointer, so the widgets stay at
    // the same address.
    std::unique_ptr<QWidget> window;
    // Points into the tree held by window, so it is valid only as long as the window lives and
    // must not be deleted.
    ReadableListView* list = nullptr;
};

// Works in two passes, because the needed height is known only once styles and fonts have been
// applied. The page is shown at 800 px, measured, then resized to the measured height, so a grab
// shows everything without scrolling.
Page buildPage(int width) {
    Page page;
    page.window = std::make_unique<QWidget>();
    page.window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page.window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    page.list = new ReadableListView(galleryBlocks(width), QMarginsF(16, 12, 16, 32));
    // With no bar and no outer margins the content is as wide as the window, so the full width can
    // be used to measure its height below.
    page.list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(new AdaptiveModals(page.list));
    QWidget* content = page.list->widget();
    page.window->resize(width, 800);
    page.window->show();
    QCoreApplication::processEvents();
    // Wrapped text makes the height depend on the width, so heightForWidth is used when the
    // content supports it; otherwise the size hint has to do.
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width)
                                                    : content->sizeHint().height();
    page.window->resize(width, height);
    QCoreApplication::processEvents();
    return page;
}

// Creates the folder on each call, so no setup step has to run first. The mkpath result is not
// looked at: if the folder is missing, saving the picture returns false and the caller's QVERIFY
// reports it. The image format follows from the .png suffix.
bool save(QWidget* widget, const QString& name) {
    QDir().mkpath(galleryDir());
    return widget->grab().save(galleryDir() + QLatin1Char('/') + name);
}

} // namespace

class TestGalleryControls : public QObject {
    Q_OBJECT
private slots:
    // render() runs once per row, and a failure in one row does not stop the others. The row name,
    // such as dark-1280, ends up in the names of both pictures.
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
        // The theme is applied before the page is built, so the widgets are created with the right
        // colours.
        theme::applyTheme(theme::appTheme(brightness));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());

        Page page = buildPage(width);
        // One button shown mid-press, to see the shrink.
        auto* pressed = page.window->findChild<GlassIconButton*>(QStringLiteral("pressedSample"));
        QVERIFY(pressed);
        // Sends the press alone, so the button stays down while the picture is taken.
        QTest::mousePress(pressed, Qt::LeftButton, {}, pressed->rect().center());
        QVERIFY(pressed->isPressed());
        QVERIFY(save(page.window.get(), QStringLiteral("controls-%1.png").arg(tag)));
        // The release completes the click, which runs the empty action, and leaves the button at
        // rest for the menu picture.
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->rect().center());

        const auto texts = page.window->findChildren<TextBlock*>();
        const auto buttons = page.window->findChildren<QPushButton*>();
        // A loop over an empty list would pass without checking anything, so the sizes are tested
        // first.
        QVERIFY(texts.size() > 20);
        QVERIFY(!buttons.isEmpty());
        // Compares the family that was really matched, so a missing font file is noticed. On
        // failure the text of the widget is printed to show which one it was.
        for (QWidget* widget : texts)
            QVERIFY2(QFontInfo(widget->font()).family() == fonts::uiFamily,
                     qPrintable(static_cast<TextBlock*>(widget)->text()));
        for (QPushButton* button : buttons)
            QVERIFY2(QFontInfo(button->font()).family() == fonts::uiFamily,
                     qPrintable(button->text()));

        // The readable column: centred and at most 760 wide on the desktop.
        const QMargins padding = page.list->contentPadding();
        // The 32 and the 16 are the side padding given in buildPage. At 1280 this is (1280 - 32 -
        // 760) / 2 + 16 = 260 per side, which leaves 1280 - 520 = 760 for the column; at 390 it
        // stays 16.
        QCOMPARE(padding.left(), width > 792 ? (width - 32 - 760) / 2 + 16 : 16);

        // The overflow menu, open under its button.
        auto* more = page.window->findChild<GlassMoreButton*>(QStringLiteral("standaloneMore"));
        QVERIFY(more);
        // The click goes to the inner button, not to the GlassMoreButton around it. The menu may
        // take a few events to open, hence the wait.
        QTest::mouseClick(more->button(), Qt::LeftButton, {}, more->button()->rect().center());
        QTRY_VERIFY(more->isMenuOpen());
        QCoreApplication::processEvents();
        // Searches the menu alone, so the count of three matches the entries of menuActions() and
        // is not mixed with the texts of the page.
        const auto entries = more->menu()->findChildren<TextBlock*>();
        QCOMPARE(entries.size(), 3);
        for (TextBlock* entry : entries)
            QCOMPARE(QFontInfo(entry->font()).family(), fonts::uiFamily);
        QVERIFY(save(page.window.get(), QStringLiteral("menu-%1.png").arg(tag)));
        // Waits for the menu to close before the page is destroyed at the end of the function. The
        // entries found above must not be used after this.
        more->menu()->dismiss();
        QTRY_VERIFY(!more->isMenuOpen());
    }
};

// Supplies the main function for this test class, which therefore builds as a program of its own.
TENDAL_TEST_MAIN(TestGalleryControls)
#include "tst_gallery_controls.moc"
