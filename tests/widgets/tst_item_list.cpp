// The paged list's items as a view: keys, activation and selection, the painted states, the
// grid's columns, the wheel, and what an appended page leaves in place.
#include "platform/picture_loader.h"
#include "style/theme/color_scheme.h"
#include "style/theme/theme.h"
#include "support/test_main.h"
#include "widgets/basics/app_scroll_behavior.h"
#include "widgets/lists/item_delegate.h"
#include "widgets/lists/item_model.h"
#include "widgets/lists/paginated_list.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

struct Item {
    // The item's place in the whole list, counted from 0 across the pages, so in these tests it
    // equals the row.
    int n = 0;
};

// Opened by a test: later pages wait for it.
class Gate : public QObject {
    Q_OBJECT
signals:
    // One emission lets go the fetches waiting at that moment; a fetch that starts later waits for
    // the next one.
    void opened();
};

// The arguments are taken by value because the coroutine may outlive the call that started it.
// Pages count from 1.
QCoro::Task<Paginated<Item>> fetchItems(int page, int pageCount, int size, QPointer<Gate> gate) {
    // The first page never waits, so a list can fill itself without the test opening anything.
    // With a null gate no page waits.
    if (page > 1 && gate)
        co_await qCoro(gate.data(), &Gate::opened);
    Paginated<Item> result;
    // The numbers run on from page to page: with a size of 30, page 1 holds 0 to 29 and page 2
    // holds 30 to 59.
    for (int i = 0; i < size; ++i)
        result.data.push_back({(page - 1) * size + i});
    result.page = page;
    result.pageCount = pageCount;
    co_return result;
}

// A short title at the leading edge leaves the middle of every card bare.
ItemLook lookOf(const Item& item) {
    return {
        .title = QString::number(item.n), .subtitle = QStringLiteral("Código"), .chevron = false};
}

// The ways to act on an item that the activation test goes through, one per row of its table.
enum class Action { enter, returnKey, click, doubleClick, dragOff };

// Blending rounds each channel, so a difference of up to 3 counts as equal: 200 matches 203 but
// not 204. Alpha is not compared.
bool near(const QColor& a, const QColor& b) {
    return qAbs(a.red() - b.red()) <= 3 && qAbs(a.green() - b.green()) <= 3 &&
           qAbs(a.blue() - b.blue()) <= 3;
}

} // namespace

// Lets the test tables carry these two types as column values. The macro has to stand at global
// scope, outside the namespace.
Q_DECLARE_METATYPE(ItemForm)
Q_DECLARE_METATYPE(Action)

class TestItemList : public QObject {
    Q_OBJECT
    Gate gate;
    // Owns the list through its layout. Resetting it deletes the list and turns the pointer below
    // null.
    std::unique_ptr<QWidget> window;
    QPointer<PaginatedList<Item>> list;
    // The numbers of the activated items in order, so a double activation shows up as two entries.
    QList<int> activated;

    // Builds the window and returns with the first page in place and the window active. The
    // defaults give a single page of 60 items, for which the gate plays no part.
    void makeList(ItemForm form, QSize size, int pageCount = 1, int pageSize = 60,
                  QWidget* header = nullptr) {
        // Copied into the fetch function, so that each later page receives the gate to wait for.
        QPointer<Gate> waiting(&gate);
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        list = new PaginatedList<Item>(
            {.fetchPage = [=](int page) { return fetchItems(page, pageCount, pageSize, waiting); },
             .itemPresenter = lookOf,
             .onActivate = [this](const Item& item) { activated << item.n; },
             .header = header,
             .form = form});
        column->addWidget(list);
        window->resize(size);
        window->show();
        // Active, not just exposed: keyboard focus is only given within an active window, and the
        // key and Tab tests depend on it.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(list->itemCount(), pageSize);
    }

    ItemView* view() const { return list->view(); }
    QModelIndex at(int row) const { return view()->model()->index(row, 0); }
    // In the coordinates of the view's own viewport, which is where the mouse events are sent.
    QPoint centreOf(int row) const { return view()->visualRect(at(row)).center(); }
    // The item's rectangle in the list's viewport.
    QRect shownRect(int row) const {
        // The view is as tall as all its items and moves as a whole inside the list, so its own
        // rectangles do not change with scrolling. Only after mapping can a test tell whether an
        // item is in sight.
        const QRect item = view()->visualRect(at(row));
        return QRect(view()->viewport()->mapTo(list->viewport(), item.topLeft()), item.size());
    }
    QList<int> selectedRows() const {
        QList<int> rows;
        for (const QModelIndex& index : view()->selectionModel()->selectedIndexes())
            rows << index.row();
        return rows;
    }
    // What the view paints at a point of an item's card.
    QColor paintedAt(int row, QPoint offset) const {
        // The offset counts from the top left of the item's rectangle, which also holds the gap
        // around the card. Grabbing renders the item afresh, so it need not be scrolled into
        // sight.
        const QRect item = view()->visualRect(at(row));
        return view()->viewport()->grab(item).toImage().pixelColor(offset);
    }

private slots:
    void init() {
        // Set again before every test, since the painting test leaves the dark theme on after its
        // last rows.
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        activated.clear();
    }

    // Runs after each test and each table row, also after a failure, so no list lives on into the
    // next one. The gate belongs to the test object and stays.
    void cleanup() { window.reset(); }

    // 60 items, 390×600: eight rows or three lines of three cards to a page.
    void keysMoveTheCurrentItem_data() {
        QTest::addColumn<ItemForm>("form");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("current");
        const ItemForm rows = ItemForm::rows;
        const ItemForm cards = ItemForm::cards;
        // Taking the focus makes row 0 current, so a single Down ends on row 1. The other rows
        // begin with Home or End, which makes them independent of that first pick.
        QTest::newRow("rows: the focus picks the first item, a key moves on")
            << rows << QList<int>{Qt::Key_Down} << 1;
        QTest::newRow("rows: down")
            << rows << QList<int>{Qt::Key_Home, Qt::Key_Down, Qt::Key_Down} << 2;
        QTest::newRow("rows: up at the top") << rows << QList<int>{Qt::Key_Home, Qt::Key_Up} << 0;
        QTest::newRow("rows: end") << rows << QList<int>{Qt::Key_End} << 59;
        // Keys at either end stop there and do not wrap round: Down on 59 stays on 59, as Up on 0
        // stays on 0.
        QTest::newRow("rows: down at the end")
            << rows << QList<int>{Qt::Key_End, Qt::Key_Down} << 59;
        QTest::newRow("rows: page down") << rows << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << 8;
        QTest::newRow("rows: two pages down")
            << rows << QList<int>{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageDown} << 16;
        // A page is eight rows here: 59 - 8 = 51.
        QTest::newRow("rows: page up from the end")
            << rows << QList<int>{Qt::Key_End, Qt::Key_PageUp} << 51;
        QTest::newRow("rows: page up at the top")
            << rows << QList<int>{Qt::Key_Home, Qt::Key_PageUp} << 0;
        QTest::newRow("cards: right") << cards << QList<int>{Qt::Key_Home, Qt::Key_Right} << 1;
        // Down in the grid moves by a whole line, which is three cards at this width: 0 + 3 = 3.
        QTest::newRow("cards: down a line") << cards << QList<int>{Qt::Key_Home, Qt::Key_Down} << 3;
        // Home gives 0, two steps right give 2, and one line down gives 2 + 3 = 5.
        QTest::newRow("cards: right, right, down")
            << cards << QList<int>{Qt::Key_Home, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down} << 5;
        // One line up from the last card: 59 - 3 = 56.
        QTest::newRow("cards: up from the end")
            << cards << QList<int>{Qt::Key_End, Qt::Key_Up} << 56;
        // A page is three lines of three cards, so the step is 9.
        QTest::newRow("cards: page down")
            << cards << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << 9;
    }
    void keysMoveTheCurrentItem() {
        QFETCH(ItemForm, form);
        QFETCH(QList<int>, keys);
        QFETCH(int, current);
        makeList(form, {390, 600});
        view()->setFocus();
        for (int key : keys)
            QTest::keyClick(view(), Qt::Key(key));
        QCOMPARE(view()->currentIndex().row(), current);
        // The selection follows the current item and holds nothing else; a key never adds to it.
        QCOMPARE(selectedRows(), QList<int>{current});
        QVERIFY(view()->showsFocus());
        // The list scrolled to it.
        QVERIFY2(list->viewport()->rect().contains(shownRect(current)),
                 qPrintable(QStringLiteral("%1 at %2").arg(current).arg(shownRect(current).top())));
        // Moving about must not open anything; only Enter, Return or a click does.
        QVERIFY(activated.isEmpty());
    }

    // Tab goes from the header's field to the items and back; the first item shows the ring.
    void tabReachesTheItems() {
        auto* field = new QLineEdit;
        makeList(ItemForm::rows, {390, 600}, 1, 60, field);
        // Scrolled to the end first, so that finding item 0 in sight below proves that the focus
        // brought the list back to it.
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view());
        QCOMPARE(view()->currentIndex().row(), 0);
        QCOMPARE(selectedRows(), QList<int>{0});
        QVERIFY(view()->showsFocus());
        QVERIFY(list->viewport()->rect().contains(shownRect(0)));
        QTest::keyClick(view(), Qt::Key_Return);
        QCOMPARE(activated, QList<int>{0});
        // Backtab leaves the items in one step instead of moving among them, and lands on the
        // field again.
        QTest::keyClick(view(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), field);
    }

    void activation_data() {
        QTest::addColumn<Action>("action");
        // A list and not a single number, so that a second activation, or one of another item,
        // fails the comparison.
        QTest::addColumn<QList<int>>("expected");
        QTest::newRow("enter") << Action::enter << QList<int>{4};
        QTest::newRow("return") << Action::returnKey << QList<int>{4};
        QTest::newRow("click") << Action::click << QList<int>{4};
        QTest::newRow("double click: once") << Action::doubleClick << QList<int>{4};
        QTest::newRow("pressed, dragged off, released") << Action::dragOff << QList<int>{};
    }
    void activation() {
        QFETCH(Action, action);
        QFETCH(QList<int>, expected);
        makeList(ItemForm::rows, {390, 600});
        QWidget* viewport = view()->viewport();
        switch (action) {
        case Action::enter:
        case Action::returnKey:
            view()->setFocus();
            // Home on the first round and Down on the other four: 0, 1, 2, 3, 4, so the current
            // row ends as 4.
            for (int i = 0; i < 5; ++i)
                QTest::keyClick(view(), i == 0 ? Qt::Key_Home : Qt::Key_Down);
            // Qt reports the keypad's key as Key_Enter and the main one as Key_Return, and both
            // have to activate.
            QTest::keyClick(view(), action == Action::enter ? Qt::Key_Enter : Qt::Key_Return);
            break;
        case Action::click:
            QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(4));
            QCOMPARE(view()->currentIndex().row(), 4);
            QCOMPARE(selectedRows(), QList<int>{4});
            // A click gives the focus but shows no ring.
            QVERIFY(!view()->showsFocus());
            break;
        case Action::doubleClick:
            // As the platform sends one: a click, then the double click and its release.
            QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(4));
            // The single click has activated item 4 already, so this second half must add nothing
            // to the list.
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, centreOf(4));
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(4));
            break;
        case Action::dragOff:
            QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(4));
            QCOMPARE(view()->pressedIndex().row(), 4);
            // Row 6 lies outside the pressed item, and leaving it drops the press at once, before
            // any release.
            QTest::mouseMove(viewport, centreOf(6));
            QVERIFY(!view()->pressedIndex().isValid());
            // Released over another item, which must not count as a click on it either.
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(6));
            break;
        }
        QCOMPARE(activated, expected);
        // However the action ended, no item may be left looking pressed.
        QVERIFY(!view()->pressedIndex().isValid());
    }

    // The card's colour in its bare middle and at its leading edge, where the focus ring runs.
    void paintsTheStates_data() {
        QTest::addColumn<theme::Brightness>("brightness");
        QTest::addColumn<QString>("state");
        // Two themes times six states make twelve rows, named like "dark, hovered".
        for (auto [name, brightness] : {std::pair{"light", theme::Brightness::light},
                                        std::pair{"dark", theme::Brightness::dark}})
            for (const char* state : {"plain", "hovered", "pressed", "selected", "keys", "clicked"})
                QTest::addRow("%s, %s", name, state) << brightness << QString::fromLatin1(state);
    }
    void paintsTheStates() {
        QFETCH(theme::Brightness, brightness);
        QFETCH(QString, state);
        // Applied before the list is made, so that the list and the expected colours come from the
        // same theme.
        theme::applyTheme(theme::appTheme(brightness));
        makeList(ItemForm::rows, {390, 600});
        const theme::AppTheme& t = theme::current();
        const QColor card = t.card.background;
        const QColor fill = theme::ThemeColor(theme::ColorRole::fill).resolve(t);
        QWidget* viewport = view()->viewport();
        // Four item heights below the centre of row 0, which is the centre of row 4. It is far
        // enough from row 2 and its neighbours to leave them without a hover tint.
        const QPoint away = centreOf(0) + QPoint(0, 4 * view()->visualRect(at(0)).height());

        // The expected colours start as the bare card, which is what the plain state keeps.
        QColor middle = card;
        QColor edge = card;
        if (state == QLatin1String("hovered")) {
            QTest::mouseMove(viewport, centreOf(2));
            // Hovering lays the fill at half strength over the card.
            middle = edge = theme::composite(theme::withOpacity(fill, 0.5), card);
        } else if (state == QLatin1String("pressed")) {
            QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(2));
            // A held item already has the accent as its base, with the full fill laid over it.
            middle = edge = theme::composite(fill, t.scheme.accent);
        } else if (state == QLatin1String("selected") || state == QLatin1String("clicked")) {
            QTest::mouseClick(viewport, Qt::LeftButton, {}, centreOf(2));
            // The pointer has to leave row 2, or a hover could mix into the colour. The edge is
            // expected in the accent too, since a click shows no focus ring.
            QTest::mouseMove(viewport, away);
            middle = edge = t.scheme.accent;
        } else if (state == QLatin1String("keys")) {
            // The keys reach the same row 2 as the mouse does in the other states, but with the
            // ring: accent in the middle, ring colour at the edge.
            view()->setFocus();
            QTest::keyClick(view(), Qt::Key_Home);
            QTest::keyClick(view(), Qt::Key_Down);
            QTest::keyClick(view(), Qt::Key_Down);
            middle = t.scheme.accent;
            edge = t.scheme.focusRing;
        }
        const QRect item = view()->visualRect(at(2));
        // The item's height includes the gap under its card, so that gap is taken off before
        // halving: half of the item itself would lie below the card's middle.
        const int cardMiddle = (item.height() - PaginatedListBase::rowGap) / 2;
        const QColor paintedMiddle = paintedAt(2, {item.width() / 2, cardMiddle});
        // One pixel in from the left, within the stroke of the focus ring.
        const QColor paintedEdge = paintedAt(2, {1, cardMiddle});
        QVERIFY2(near(paintedMiddle, middle),
                 qPrintable(paintedMiddle.name() + " " + middle.name()));
        QVERIFY2(near(paintedEdge, edge), qPrintable(paintedEdge.name() + " " + edge.name()));
        // The neighbours keep the plain card.
        for (int row : {1, 3})
            QVERIFY(near(paintedAt(row, {item.width() / 2, cardMiddle}), card));
        // Ends the held press before the window is deleted, so the mouse state does not carry over
        // to the next row.
        if (state == QLatin1String("pressed"))
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(2));
    }

    void columnsFollowTheWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // These rows agree with whole division by 125, held between 3 and 8: 300 / 125 gives 2 and
        // is raised to 3, 999 / 125 gives 7, and 2528 / 125 gives 20 and is lowered to 8.
        QTest::newRow("narrower than three cards") << 300 << 3;
        QTest::newRow("a phone") << 358 << 3;
        QTest::newRow("a pixel short of four") << 499 << 3;
        QTest::newRow("four: 4 × 125") << 500 << 4;
        QTest::newRow("a catalog beside the cart") << 800 << 6;
        QTest::newRow("a pixel short of eight") << 999 << 7;
        QTest::newRow("eight: 8 × 125") << 1000 << 8;
        QTest::newRow("wider than eight need") << 2528 << 8;
    }
    void columnsFollowTheWidth() {
        QFETCH(int, width);
        QFETCH(int, columns);
        // The count depends on the width alone, so no view or window is needed.
        QCOMPARE(ItemView::columnsFor(width), columns);
    }

    // The cards of a line share a top and an equal gap and meet both edges; the view is as tall
    // as its lines, also after the window narrows.
    void gridLaysOutTheCards_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("390") << 390;
        QTest::newRow("800") << 800;
        QTest::newRow("1280") << 1280;
    }
    void gridLaysOutTheCards() {
        QFETCH(int, windowWidth);
        // Always laid out wide first, so that the smaller widths test a new layout of an existing
        // grid and not a first one.
        makeList(ItemForm::cards, {1280, 700});
        window->resize(windowWidth, 700);
        // The resize reaches the view through its layouts, so the column count is polled until it
        // fits the view's new width.
        QTRY_COMPARE(view()->columnCount(), ItemView::columnsFor(view()->width()));
        const int n = view()->columnCount();
        QList<QRect> line;
        // The qualified call takes the rectangle of the base class, the whole grid cell, and
        // cardRect turns that cell into the card drawn in it.
        for (int i = 0; i < n; ++i)
            line << view()->cardRect(view()->QListView::visualRect(at(i)));
        QCOMPARE(line.first().left(), 0);
        // QRect::right() is the last pixel inside the rectangle, so a card that meets the edge
        // ends at width - 1.
        QCOMPARE(line.last().right(), view()->width() - 1);
        for (int i = 1; i < n; ++i) {
            QCOMPARE(line[i].top(), line[0].top());
            // The width seldom divides evenly among the cards, so they may differ by the one pixel
            // that is left over.
            QVERIFY(qAbs(line[i].width() - line[0].width()) <= 1);
            // The 1 comes off because right() is inside the card: a card ending at 99 and the next
            // starting at 100 have a gap of 0.
            QCOMPARE(line[i].left() - line[i - 1].right() - 1, ItemView::cardGap);
        }
        // One shape, 0.7 as wide as high, and the same gap under a line as between its cards.
        QVERIFY(qAbs(line[0].height() - ItemView::cardHeightFor(line[0].width())) <= 1);
        // Index n is the first card of the second line, straight below the first card.
        const QRect below = view()->cardRect(view()->QListView::visualRect(at(n)));
        QCOMPARE(below.top() - line[0].bottom() - 1, ItemView::cardGap);
        // Division rounded up, so a part-filled last line counts: with 3 columns 62 / 3 gives 20
        // lines, with 8 columns 67 / 8 gives 8, the last holding 4 cards.
        const int lines = (60 + n - 1) / n;
        // The view never scrolls by itself: it takes the height of all its lines and leaves the
        // scrolling to the list around it.
        QCOMPARE(view()->height(), lines * view()->gridSize().height());
    }

    // Narrower than three cards and their gaps, the cards shrink to nothing, never below, and
    // the grid still paints.
    void aTinyGridKeepsItsSizes_data() {
        QTest::addColumn<int>("windowWidth");
        QTest::newRow("no width") << 0;
        QTest::newRow("a pixel") << 1;
        QTest::newRow("less than the gaps") << 12;
        QTest::newRow("a card's padding") << 40;
    }
    void aTinyGridKeepsItsSizes() {
        QFETCH(int, windowWidth);
        // Model, holder and grid are all on the stack, and the order matters: the grid is
        // destroyed first, while its model and its parent still exist.
        ItemModel model;
        std::vector<ItemModel::Entry> entries;
        // Each entry fills several optional texts, so the painting at these widths also goes
        // through the badge, the count and the note.
        for (int n = 0; n < 6; ++n)
            entries.push_back({n, ItemLook{.title = QStringLiteral("Café en grano"),
                                           .value = QStringLiteral("Bs 45,00"),
                                           .badge = QStringLiteral("Talla"),
                                           .count = QStringLiteral("2"),
                                           .note = QStringLiteral("Agotado")}});
        model.replace(std::move(entries));
        // Placed by hand: no layout keeps it from squeezing.
        QWidget holder;
        holder.resize(390, 400);
        ItemView grid(&model, ItemForm::cards, nullptr, &holder);
        // A minimum size would otherwise hold the widget above the widths under test.
        grid.setMinimumSize(0, 0);
        grid.setGeometry(0, 0, windowWidth, 400);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));
        grid.settle();
        // Even at no width the grid keeps its least number of columns; it is the cards that give
        // way.
        QCOMPARE(grid.columnCount(), ItemView::minColumns);
        for (int row = 0; row < 6; ++row) {
            const QRect card = grid.cardRect(grid.QListView::visualRect(model.index(row, 0)));
            // Taking the gaps from a width too small for them would give a negative size if the
            // result were not held at 0.
            QVERIFY2(card.width() >= 0 && card.height() >= 0,
                     qPrintable(QStringLiteral("%1×%2").arg(card.width()).arg(card.height())));
        }
        // QListView treats an empty grid size as having no grid at all, so the cell must stay at
        // least one pixel wide.
        QVERIFY(grid.gridSize().width() >= 1);
        // Grabbing makes the holder and its grid paint, which is the real check at widths where a
        // card has no area.
        QVERIFY(!holder.grab().isNull());
    }

    // A drag that starts on an item moves the list and is no tap.
    void dragOnTheItemsScrollsTheList() {
        AppScrollBehavior::install();
        makeList(ItemForm::rows, {390, 600});
        // Sent to the window, as the pointer is: the items move under it.
        QWindow* screen = window->windowHandle();
        // Taken once, in window coordinates. The items move during the drag, so a point worked out
        // again from item 5 would drift with them.
        const QPoint from = list->viewport()->mapTo(window.get(), shownRect(5).center());
        QTest::mousePress(screen, Qt::LeftButton, {}, from);
        // The press does reach the item at first; it is the movement that takes it away again.
        QCOMPARE(view()->pressedIndex().row(), 5);
        // Ten moves of 20 up, ending 200 above the start, where the button is then released.
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(screen, from - QPoint(0, 20 * step));
        QTest::mouseRelease(screen, Qt::LeftButton, {}, from - QPoint(0, 200));
        // The list follows the pointer one to one: 200 up scrolls by 200, with nothing lost to a
        // starting threshold.
        QCOMPARE(list->verticalScrollBar()->value(), 200);
        QVERIFY(activated.isEmpty());
        QVERIFY(!view()->pressedIndex().isValid());
    }

    void wheelOverTheItemsScrollsTheList() {
        makeList(ItemForm::rows, {390, 600});
        QScrollBar* bar = list->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const QPoint at = centreOf(2);
        // An angle of -120 is one notch of an ordinary wheel, turned to scroll down. The pixel
        // delta is left empty, as with a plain mouse.
        QWheelEvent wheel(at, view()->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view()->viewport(), &wheel);
        // The event went to the view's viewport, yet it is the outer list's bar that must move.
        // How far one notch goes is left open.
        QVERIFY(bar->value() > 0);
    }

    // The next page lands under the items: the current item, the selection and the scroll
    // position stay where they were.
    void appendedPageKeepsThePlace_data() {
        QTest::addColumn<ItemForm>("form");
        QTest::newRow("rows") << ItemForm::rows;
        QTest::newRow("cards") << ItemForm::cards;
    }
    void appendedPageKeepsThePlace() {
        QFETCH(ItemForm, form);
        // Three pages of 30, so there is a second page to wait for and still a third after it.
        makeList(form, {390, 600}, 3, 30);
        QScrollBar* bar = list->verticalScrollBar();
        bar->setValue(bar->maximum());
        // Reaching the end asks for page 2, which then hangs at the gate. This gives the test time
        // to set its place while the load is under way.
        QTRY_VERIFY(list->isLoading());
        view()->setFocus();
        QTest::keyClick(view(), Qt::Key_End);
        QTest::keyClick(view(), Qt::Key_Up);
        const int current = view()->currentIndex().row();
        // End and Up give 28 in rows and, with three columns, 26 in cards, so one bound serves
        // both forms.
        QVERIFY(current > 20);
        // The place is noted only now, after the keys may have scrolled the list and before the
        // page arrives.
        const int value = bar->value();
        const QRect shown = shownRect(current);
        const int height = view()->height();

        emit gate.opened();
        // 30 + 30 items. Page 3, should it be asked for, would wait for another emission, so the
        // count rests at 60.
        QTRY_COMPARE(list->itemCount(), 60);
        QCOMPARE(view()->currentIndex().row(), current);
        QCOMPARE(selectedRows(), QList<int>{current});
        QCOMPARE(bar->value(), value);
        // The same rectangle on the screen, which the scroll value alone would not prove if the
        // items above had changed height.
        QCOMPARE(shownRect(current), shown);
        QVERIFY(view()->height() > height);
        QVERIFY(bar->maximum() > value);
    }
    // A card's upper part is its picture, contained on the card; a picture that cannot be had
    // leaves the title's initial on the wash, as a card without one has; a count gets the
    // primary edge.
    void aCardShowsItsPictureOrItsInitial() {
        theme::applyTheme(theme::appTheme(theme::Brightness::light));
        // Serves just the pictures set on it and notes what was asked for, so the test needs no
        // network.
        auto pictures = std::make_shared<picture_loader::FixedSource>();
        QImage red(300, 300, QImage::Format_RGB32);
        red.fill(Qt::red);
        pictures->set(QUrl(QStringLiteral("http://fotos.test/roja.png")), red);
        picture_loader::setCurrent(pictures);
        // The source is shared by the whole program, so it is taken back on every way out, also
        // when a failed check returns early.
        const auto reset = qScopeGuard([] { picture_loader::setCurrent(nullptr); });
        // Green at 46 of 255, about 18 percent, so the background shows through and the expected
        // colour has to be blended.
        const QColor wash = QColor::fromRgba(qRgba(0, 200, 0, 46));
        window = std::make_unique<QWidget>();
        auto* column = new QVBoxLayout(window.get());
        column->setContentsMargins(0, 0, 0, 0);
        // A single page of three items, so no gate is needed and a null one is passed.
        list = new PaginatedList<Item>(
            {.fetchPage = [](int page) { return fetchItems(page, 1, 3, nullptr); },
             .itemPresenter =
                 [wash](const Item& item) {
                     ItemLook look{.title = QStringLiteral("café"), .chevron = false};
                     // Item 0 has a picture the source can serve, item 1 an address it does not
                     // know, and item 2 no picture but a count.
                     if (item.n == 0)
                         look.pictureUrl = QStringLiteral("http://fotos.test/roja.png");
                     if (item.n == 1)
                         look.pictureUrl = QStringLiteral("http://fotos.test/ninguna.png");
                     look.wash = wash;
                     if (item.n == 2)
                         look.count = QStringLiteral("2");
                     return look;
                 },
             .form = ItemForm::cards});
        column->addWidget(list);
        window->resize(390, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(list->itemCount(), 3);
        // The pointer stays off the cards: a hovered one is tinted.
        QTest::mouseMove(view()->viewport(), QPoint(380, 590));
        const QRect card = view()->cardRect(view()->QListView::visualRect(at(0)));
        // A sixth across and a fifth down: on the wash, but clear of the initial.
        const QPoint aside(card.width() / 6, card.height() / 5);
        const QColor background = theme::current().card.background;
        // The text takes the foot of the card, so the picture's centre is half of what is left
        // above it: with a height of 180 and a text of 60 that would be 60.
        const QPoint middle(card.width() / 2, (card.height() - ItemCardDelegate::textHeight()) / 2);
        // The picture arrives after the first paint, so the pixel is polled until it turns red.
        QTRY_VERIFY2(near(paintedAt(0, middle), Qt::red), qPrintable(paintedAt(0, middle).name()));
        QTRY_VERIFY2(near(paintedAt(1, aside), theme::composite(wash, background)),
                     qPrintable(paintedAt(1, aside).name()));
        QVERIFY(near(paintedAt(2, aside), theme::composite(wash, background)));
        // One request each for items 0 and 1. Repainting asks for nothing again, not even for the
        // picture that could not be had, and item 2 asks for nothing.
        QCOMPARE(pictures->requested.size(), 2);
        // The primary edge of the counted card, the border colour of the others.
        const auto edgeOf = [this](int row) {
            const QRect cell = view()->visualRect(at(row));
            const QRect box = view()->cardRect(view()->QListView::visualRect(at(row)));
            // The card may start to the right of its cell, so the difference of the two left edges
            // leads to the card's own first pixel, half way down.
            const QColor painted = paintedAt(row, {box.left() - cell.left(), box.height() / 2});
            // Blue minus red tells the two edges apart without naming exact colours: large for the
            // primary one, close to 0 for a greyish border.
            return painted.blue() - painted.red();
        };
        QVERIFY2(edgeOf(2) > 100, qPrintable(QString::number(edgeOf(2))));
        QVERIFY(edgeOf(1) < 20);
    }
};

// The moc output included after this covers both classes with signals or slots here, Gate as well
// as the test.
TENDAL_TEST_MAIN(TestItemList)
#include "tst_item_list.moc"
