// Renders the paged list (rows, every end row, the desktop refresh) and the search field in
// both themes at a phone and a desktop width into <build>/gallery/ to be looked at, and checks
// that all their text is in the bundled family.
#include "services/api/api_exception.h"
#include "style/fonts.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/item_delegate.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/paginated_list.h"
#include "widgets/lists/section_card.h"

#include "support/gallery.h"
#include <QCoroSignal>
#include <QDir>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <QtTest>

#include <memory>

namespace {

struct Product {
    QString name;
    QString code;
    QString price;
};

// Never opened: the pages that wait on it stay loading.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

const char* const names[] = {"Café americano",    "Medialuna de manteca", "Jugo de naranja 500 ml",
                             "Sándwich de pollo", "Agua sin gas",         "Torta de chocolate",
                             "Empanada salteña",  "Té con leche"};

Paginated<Product> productsPage(int page, int pageCount, int size) {
    Paginated<Product> result;
    for (int i = 0; i < size; ++i) {
        const int n = (page - 1) * size + i;
        result.data.push_back({QString::fromUtf8(names[n % 8]),
                               QStringLiteral("Código P-%1").arg(1000 + n, 4, 10, QChar('0')),
                               QStringLiteral("Bs %1,50").arg(8 + 3 * (n % 8))});
    }
    result.page = page;
    result.pageCount = pageCount;
    result.total = pageCount * size;
    return result;
}

// Page 1 at once; later pages by `later`.
enum class Later { answer, fail, wait };

QCoro::Task<Paginated<Product>> fetchProducts(int page, int pageCount, int size, Later later,
                                              QPointer<Gate> gate) {
    if (page > 1 && later == Later::fail)
        throw ApiException(500, json::Value{{"message", "El servidor no respondió a tiempo."}},
                           false);
    if (page > 1 && later == Later::wait)
        co_await qCoro(gate.data(), &Gate::opened);
    co_return productsPage(page, pageCount, size);
}

QCoro::Task<Paginated<Product>> fetchNothing(int) {
    co_return Paginated<Product>{};
}

QCoro::Task<Paginated<Product>> fetchOffline(int) {
    throw ApiException(std::nullopt, std::nullopt, true);
    co_return Paginated<Product>{};
}

QCoro::Task<Paginated<Product>> fetchWaiting(int, QPointer<Gate> gate) {
    co_await qCoro(gate.data(), &Gate::opened);
    co_return Paginated<Product>{};
}

// The sale grid's card of a product: a glyph by kind, some sold out.
ItemLook productCard(const Product& product) {
    static const char32_t glyphs[] = {0xE096, 0xE2AE, 0xE2D1, 0xE3A9,
                                      0xE2D5, 0xE344, 0xE3AA, 0xE399};
    static const quint32 colours[] = {0xFFFF9F0A, 0xFF0A84FF, 0xFF34C759, 0xFFAF52DE};
    const int n = product.code.right(4).toInt() - 1000;
    ItemLook look{.title = product.name,
                  .subtitle = product.code,
                  .value = product.price,
                  .icon = glyphs[n % 8],
                  .iconColor = QColor::fromRgba(colours[n % 4])};
    if (n % 5 == 3) {
        look.badge = QStringLiteral("Agotado");
        look.badgeVariant = Badge::Variant::outline;
    }
    return look;
}

ItemLook productLook(const Product& product) {
    return {.title = product.name, .subtitle = product.code, .value = product.price};
}

QWidget* searchHeader(const QString& text) {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(0, 0, 0, 12);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    auto* field = new SearchField(
        {.placeholder = QStringLiteral("Nombre, código, marca"), .initialText = text});
    row->addWidget(field, 1);
    auto* create = new QPushButton(QStringLiteral("Nuevo"));
    create->setObjectName(QStringLiteral("newButton"));
    row->addWidget(create);
    column->addLayout(row);
    return header;
}

using List = PaginatedList<Product>;

List* listOf(List::FetchPage fetch, QWidget* header = nullptr,
             const QString& empty = QStringLiteral("Ningún producto coincide.")) {
    return new List({.fetchPage = std::move(fetch),
                     .itemPresenter = productLook,
                     .header = header,
                     .emptyText = empty});
}

// Looks with every part a row can show, for the widget rows and the painted ones side by side.
QList<ItemLook> sampleLooks() {
    const QColor orange = QColor::fromRgba(0xFFFF9F0A);
    const QColor green = QColor::fromRgba(0xFF34C759);
    return {
        {.title = QStringLiteral("Café americano"),
         .subtitle = QStringLiteral("Código P-1000 · 24 en stock"),
         .value = QStringLiteral("Bs 8,50"),
         .icon = 0xE096,
         .iconColor = orange},
        {.title = QStringLiteral("Medialuna de manteca"),
         .subtitle = QStringLiteral("Código P-1001"),
         .value = QStringLiteral("Bs 11,50"),
         .icon = 0xE2AE,
         .badge = QStringLiteral("Nuevo"),
         .badgeVariant = Badge::Variant::primary},
        {.title = QStringLiteral("Jugo de naranja 500 ml"),
         .subtitle = QStringLiteral("Quedan 2"),
         .icon = 0xE2D1,
         .iconColor = green,
         .badge = QStringLiteral("Poco stock"),
         .badgeVariant = Badge::Variant::warning},
        {.title = QStringLiteral("Sándwich de pollo"),
         .subtitle = QStringLiteral("Sin ventas este mes"),
         .value = QStringLiteral("Bs 17,50"),
         .badge = QStringLiteral("Agotado"),
         .badgeVariant = Badge::Variant::outline,
         .chevron = false},
        {.title = QStringLiteral("Anular la venta"),
         .subtitle = QStringLiteral("No se puede deshacer"),
         .icon = 0xE3D3,
         .iconColor = QColor::fromRgba(0xFFFF3B30),
         .destructive = true},
    };
}

// The widget row a painted row stands for: a ListRow on a card.
QWidget* widgetRow(const ItemLook& look) {
    Badge* badge = look.badge.isEmpty() ? nullptr : new Badge(look.badge, look.badgeVariant);
    auto* row = new ListRow({.title = look.title,
                             .icon = look.icon,
                             .iconColor = look.iconColor,
                             .subtitle = look.subtitle,
                             .value = look.value,
                             .trailing = badge,
                             .onTap = [] {},
                             .showChevron = look.chevron,
                             .destructive = look.destructive});
    return new SectionCard({.child = row, .padding = QMargins()});
}

// Pixels of `area` that differ from those at `to` by more than antialiasing would.
int differingPixels(const QImage& image, const QRect& area, QPoint to) {
    int count = 0;
    for (int y = 0; y < area.height(); ++y)
        for (int x = 0; x < area.width(); ++x) {
            const QColor a = image.pixelColor(area.left() + x, area.top() + y);
            const QColor b = image.pixelColor(to.x() + x, to.y() + y);
            if (qMax(qMax(qAbs(a.red() - b.red()), qAbs(a.green() - b.green())),
                     qAbs(a.blue() - b.blue())) > 40)
                ++count;
        }
    return count;
}

QCoro::Task<Paginated<ItemLook>> fetchLooks(int page, QList<ItemLook> looks, int copies) {
    Paginated<ItemLook> result;
    for (int i = 0; i < copies; ++i)
        for (const ItemLook& look : looks)
            result.data.push_back(look);
    result.page = page;
    co_return result;
}

ItemLook sameLook(const ItemLook& look) {
    return look;
}

QWidget* caption(const QString& text) {
    auto* block = new TextBlock(text);
    block->setFont(theme::uiFont(13, QFont::DemiBold));
    block->setColor(theme::ColorRole::mutedForeground);
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(20, 18, 20, 4);
    layout->addWidget(block);
    return box;
}

QString galleryDir() {
    return support::galleryFolder();
}

bool save(QWidget* widget, const QString& name) {
    QDir().mkpath(galleryDir());
    return widget->grab().save(galleryDir() + QLatin1Char('/') + name);
}

std::unique_ptr<QWidget> windowOf(QWidget* content, QSize size) {
    auto window = std::make_unique<QWidget>();
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(content);
    window->resize(size);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void scrollToEnd(QScrollArea* area) {
    QCoreApplication::processEvents();
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
}

// Every text control of the window, and every font its rows are painted in, is in the bundled
// family.
void checkFonts(QWidget* window) {
    QList<QWidget*> texts;
    for (auto* w : window->findChildren<TextBlock*>())
        texts << w;
    for (auto* w : window->findChildren<QPushButton*>())
        texts << w;
    for (auto* w : window->findChildren<QLineEdit*>())
        texts << w;
    int painted = 0;
    for (auto* view : window->findChildren<ItemView*>())
        painted += view->model()->rowCount();
    QVERIFY(texts.size() + painted > 5);
    for (QWidget* widget : texts)
        QVERIFY2(QFontInfo(widget->font()).family() == fonts::uiFamily,
                 qPrintable(widget->objectName()));
    if (painted > 0)
        for (ItemText part : allItemTexts)
            QCOMPARE(QFontInfo(itemFont(part)).family(), fonts::uiFamily);
}

} // namespace

class TestGalleryLists : public QObject {
    Q_OBJECT
    Gate gate;

private slots:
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
        const QSize screen(width, width < 600 ? 844 : 800);
        QPointer<Gate> waiting(&gate);

        // A list with its search header and rows; the next page is on the way, refreshing.
        {
            List* list = listOf(
                [waiting](int page) { return fetchProducts(page, 3, 8, Later::wait, waiting); },
                searchHeader(QStringLiteral("café")));
            auto window = windowOf(list, screen);
            QCOMPARE(list->itemCount(), 8);
            auto* box = list->findChild<QLineEdit*>(QStringLiteral("searchBox"));
            box->setFocus();
            QVERIFY(save(window.get(), QStringLiteral("lists-rows-%1.png").arg(tag)));
            checkFonts(window.get());
            scrollToEnd(list);
            QCOMPARE(list->endRow(), PaginatedListBase::EndRow::loading);
            // Once more, now that the loading row has taken its place.
            scrollToEnd(list);
            QVERIFY(save(window.get(), QStringLiteral("lists-loading-more-%1.png").arg(tag)));
        }

        // The end rows of a short list, each in a phone-high box.
        auto* states = new QWidget;
        auto* column = new QVBoxLayout(states);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        QList<std::pair<QString, List*>> boxes = {
            {QStringLiteral("Primera página"),
             listOf([waiting](int) { return fetchWaiting(1, waiting); })},
            {QStringLiteral("Sin conexión"), listOf(fetchOffline)},
            {QStringLiteral("Vacía"), listOf(fetchNothing, searchHeader(QString()))},
            {QStringLiteral("Falló una página"),
             listOf([](int page) { return fetchProducts(page, 3, 2, Later::fail, nullptr); })},
            {QStringLiteral("Fin de la lista"),
             listOf([](int page) { return fetchProducts(page, 1, 2, Later::answer, nullptr); })},
        };
        for (auto& [title, list] : boxes) {
            column->addWidget(caption(title));
            list->setFixedHeight(title == QStringLiteral("Sin conexión") ? 420 : 300);
            column->addWidget(list);
        }
        auto window = windowOf(states, QSize(width, 5 * 320 + 120 + 100));
        List* failed = boxes[3].second;
        scrollToEnd(failed);
        QTRY_COMPARE(failed->endRow(), PaginatedListBase::EndRow::pageError);
        scrollToEnd(failed);
        QCOMPARE(boxes[0].second->endRow(), PaginatedListBase::EndRow::loading);
        QCOMPARE(boxes[1].second->endRow(), PaginatedListBase::EndRow::firstPageError);
        QCOMPARE(boxes[2].second->endRow(), PaginatedListBase::EndRow::empty);
        QCOMPARE(boxes[4].second->endRow(), PaginatedListBase::EndRow::end);
        QVERIFY(save(window.get(), QStringLiteral("lists-states-%1.png").arg(tag)));
        checkFonts(window.get());

        // The desktop pull: the refresh indicator over the rows while page 1 comes again.
        {
            auto count = std::make_shared<int>(0);
            List* list = listOf([waiting, count](int page) {
                return ++*count > 1 ? fetchWaiting(page, waiting)
                                    : fetchProducts(page, 1, 8, Later::answer, nullptr);
            });
            auto refreshWindow = windowOf(list, QSize(width, 420));
            list->refreshAction()->trigger();
            QVERIFY(list->isRefreshing());
            QCoreApplication::processEvents();
            QVERIFY(save(refreshWindow.get(), QStringLiteral("lists-refresh-%1.png").arg(tag)));
        }
    }

    void items_data() { render_data(); }

    // Widget rows over painted ones with the same looks, the painted states (pressed, selected,
    // keyboard focus), and the grid of product cards with a card under the pointer.
    void items() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(int, width);
        theme::applyTheme(theme::appTheme(brightness));
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const QList<ItemLook> looks = sampleLooks();

        auto* page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(caption(QStringLiteral("Filas de widgets")));
        auto* widgets = new QWidget;
        auto* widgetColumn = new QVBoxLayout(widgets);
        widgetColumn->setContentsMargins(16, 12, 16, 12);
        widgetColumn->setSpacing(PaginatedListBase::rowGap);
        for (const ItemLook& look : looks)
            widgetColumn->addWidget(widgetRow(look));
        column->addWidget(widgets);
        column->addWidget(caption(QStringLiteral("Filas pintadas")));
        auto* rows = new PaginatedList<ItemLook>(
            {.fetchPage = [looks](int page) { return fetchLooks(page, looks, 2); },
             .itemPresenter = sameLook});
        // As tall as its rows, so it needs no scroll bar and is as wide as the widget rows.
        rows->setFixedHeight(rows->widget()->sizeHint().height());
        column->addWidget(rows);
        column->addStretch(1);
        auto window = windowOf(page, QSize(width, 1500));
        QCOMPARE(rows->itemCount(), 2 * int(looks.size()));
        // The keys of an earlier case no longer drive: no focus ring on the widget rows.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(1, 1));

        // Each painted row is its widget row to the pixel, but for a title that wraps there.
        ItemView* view = rows->view();
        auto at = [view](int row) { return view->model()->index(row, 0); };
        const QImage shot = window->grab().toImage();

        int compared = 0;
        for (int i = 0; i < looks.size(); ++i) {
            QWidget* widget = widgetColumn->itemAt(i)->widget();
            const QRect painted =
                view->visualRect(at(i)).adjusted(0, 0, 0, -PaginatedListBase::rowGap);
            if (widget->height() != painted.height())
                continue;
            const QPoint from = widget->mapTo(window.get(), QPoint());
            const QPoint to = view->viewport()->mapTo(window.get(), painted.topLeft());
            QCOMPARE(widget->size(), painted.size());
            QCOMPARE(differingPixels(shot, QRect(from, widget->size()), to), 0);
            ++compared;
        }
        QVERIFY(compared >= 3);

        // Row 5 held down, row 6 selected, row 7 current with the keys driving.
        view->setFocus();
        QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(at(5)).center());
        view->selectionModel()->setCurrentIndex(at(7), QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(at(6), QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(view, Qt::Key_Shift);
        QCOMPARE(view->pressedIndex(), at(5));
        QVERIFY(view->showsFocus());
        QCoreApplication::processEvents();
        QVERIFY(save(window.get(), QStringLiteral("lists-items-%1.png").arg(tag)));
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, QPoint(-10, -10));
        checkFonts(window.get());
        window.reset();

        List* grid = new List(
            {.fetchPage =
                 [](int page) { return fetchProducts(page, 1, 24, Later::answer, nullptr); },
             .itemPresenter = productCard,
             .header = searchHeader(QString()),
             .form = ItemForm::cards});
        auto gridWindow = windowOf(grid, QSize(width, width < 600 ? 844 : 800));
        ItemView* cards = grid->view();
        QTest::mouseMove(cards->viewport(),
                         cards->visualRect(cards->model()->index(3, 0)).center());
        cards->setFocus();
        QTest::keyClick(cards, Qt::Key_Right);
        QCoreApplication::processEvents();
        QVERIFY(save(gridWindow.get(), QStringLiteral("lists-cards-%1.png").arg(tag)));
        checkFonts(gridWindow.get());
    }
};

TENDAL_TEST_MAIN(TestGalleryLists)
#include "tst_gallery_lists.moc"
