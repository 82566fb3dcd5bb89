// Renders the paged list (rows, every end row, the desktop refresh) and the search field in
// both themes at a phone and a desktop width into <build>/gallery/ to be looked at, and checks
// that all their text is in the bundled family.
#include "services/api/api_exception.h"
#include "style/fonts.h"
#include "style/theme/motion.h"
#include "style/theme/theme.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/search_field.h"
#include "widgets/lists/item_delegate.h"
#include "widgets/lists/paginated_list.h"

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
    void initTestCase() {
        QVERIFY(fonts::registerAppFonts());
        theme::setAnimationsEnabled(false);
    }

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
};

QTEST_MAIN(TestGalleryLists)
#include "tst_gallery_lists.moc"
