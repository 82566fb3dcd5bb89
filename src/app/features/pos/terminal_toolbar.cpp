/*
 * Builds the sale terminal's top bar once and then updates it in place from the setup and a state
 * value. The constructor creates the widgets and wires them to the handlers. render decides which
 * of them show and with what options, and _showChips rebuilds the category chips when their names
 * change. A choice travels from a sheet or chip through a handler to the owner, and the bar shows
 * it after the owner calls render again.
 */
#include "features/pos/terminal_toolbar.h"

#include "features/pos/terminal_rules.h"
#include "platform/async/detach.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/badge.h"
#include "widgets/basics/icon_glyph.h"
#include "widgets/basics/text_block.h"
#include "widgets/inputs/choice_chips.h"
#include "widgets/inputs/search_field.h"
#include "widgets/layers/layer.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/sheet_panel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <chrono>

namespace pos_screen::detail {

namespace {

constexpr int chevronSize = 14;
constexpr int chevronRoom = 26; // the chevron and its gap, at the button's end
// Used between the search row and the line below it, and between the items inside both.
constexpr int rowGap = 8;
constexpr int lineHeight = 44;

// A value that no option carries, or an empty list, gives the dash. With repeated ids the first
// label wins.
QString labelOf(const MiniSelect::Options& options, qint64 value) {
    for (const auto& [id, label] : options)
        if (id == value)
            return label;
    return QStringLiteral("—");
}

// The options as rows, the chosen one checked; a tapped row closes the sheet with its id.
SheetPanel* optionsSheet(const MiniSelect::Options& options, qint64 value) {
    auto* panel = new SheetPanel(QString());
    panel->setObjectName(QStringLiteral("miniSelectSheet"));
    QList<QWidget*> rows;
    for (const auto& [id, label] : options) {
        // The row outlives this loop, so its tap handler keeps its own copy of the id. That id is
        // a qint64, the type pickOption awaits.
        auto* row = new ListRow(
            {.title = label,
             .trailing =
                 id == value ? new IconGlyph(icons::check, 20, theme::ColorRole::primary) : nullptr,
             .onTap = [panel, id = id] { layers::Layer::finishFrom(panel, id); },
             .showChevron = false});
        row->setObjectName(QStringLiteral("miniSelectRow"));
        // The rows share one object name, so this property tells them apart.
        row->setProperty("optionId", id);
        rows << row;
    }
    panel->body()->addWidget(new ListSection({.children = rows, .padding = QMargins()}));
    return panel;
}

// Parameters are taken by value because the coroutine is suspended while the sheet is open, long
// after the caller's statement has ended. The QPointer turns null if the button is destroyed
// meanwhile.
QCoro::Task<void> pickOption(QPointer<MiniSelect> select, MiniSelect::Options options, qint64 value,
                             std::function<void(qint64)> onChanged) {
    const app_sheet::Builder builder = [options, value] { return optionsSheet(options, value); };
    QCoro::Task<std::optional<qint64>> shown = app_sheet::showAppSheet<qint64>(select, builder);
    const std::optional<qint64> picked = co_await std::move(shown);
    // No result means the sheet closed without a choice. The button must also still exist and have
    // a callback before the id is reported.
    if (picked && select && onChanged)
        onChanged(*picked);
}

} // namespace

// Starts with the dash and no options; setOptions fills in both. The object name set here is a
// default that Toolbar replaces for its three selects.
MiniSelect::MiniSelect(char32_t icon, std::function<void(qint64)> onChanged, QWidget* parent)
    : AppButton(QStringLiteral("—"), Variant::outline, Size::small, icon, parent),
      _onChanged(std::move(onChanged)) {
    setObjectName(QStringLiteral("miniSelect"));
    // Room for the chevron after the label; the whole label, the line scrolls.
    setStyleSheet(QStringLiteral("padding-right: %1px;").arg(chevronRoom));
    // Fixed both ways, the button stays at its size hint, which follows the label.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QPushButton::clicked, this, &MiniSelect::_open);
}

// Replaces the options and the value together, so the label is looked up in the new list. It does
// not call _onChanged, so render can use it without reporting a choice back to the terminal.
void MiniSelect::setOptions(Options options, qint64 value) {
    _options = std::move(options);
    _value = value;
    setText(labelOf(_options, _value));
    updateGeometry();
}

// The base class paints the button first and the chevron goes on top. A button 120 wide puts it
// from x = 98 to 112, which leaves 8 pixels to the right edge.
void MiniSelect::paintEvent(QPaintEvent* event) {
    AppButton::paintEvent(event);
    QPainter painter(this);
    const QRectF box(width() - chevronRoom + 4, (height() - chevronSize) / 2.0, chevronSize,
                     chevronSize);
    IconGlyph::paint(painter, box, icons::chevronDown, chevronSize,
                     theme::current().scheme.mutedForeground);
}

// Hands copies to a detached task. _value is not touched when a row is picked: the old label stays
// until the owner calls setOptions with the new value.
void MiniSelect::_open() {
    async::detach(pickOption(QPointer<MiniSelect>(this), _options, _value, _onChanged),
                  "choosing in the toolbar"); // ends when the sheet closes
}

// Both callbacks are called without a null check, so they must be set.
ScanSearch::ScanSearch(std::function<void(const QString&)> onChanged,
                       std::function<void(const QString&)> onSubmitted, QWidget* parent)
    : QWidget(parent), _onChanged(std::move(onChanged)), _onSubmitted(std::move(onSubmitted)) {
    setObjectName(QStringLiteral("scanSearch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Every keystroke counts: the grid filters as the seller types.
    _field = new SearchField({.onChanged = [this](const QString& text) { _onChanged(text); },
                              .placeholder = QStringLiteral("Nombre, código o dispara el lector"),
                              .initialText = QString(),
                              .pause = std::chrono::milliseconds(0)});
    row->addWidget(_field);
    QLineEdit* input = _field->box();
    input->setAccessibleName(QStringLiteral("Buscador del punto de venta"));
    connect(input, &QLineEdit::returnPressed, this, [this, input] {
        // The text is copied before the field is cleared, as it would be gone afterwards. For
        // "7501" the order is onSubmitted("7501"), an empty field, then onChanged with empty text,
        // which ends the filtering by the code.
        const QString code = input->text();
        _onSubmitted(code);
        input->clear();
        _onChanged(QString());
    });
    // Giving focus to this widget puts it in the field.
    setFocusProxy(_field);
}

QLineEdit* ScanSearch::box() const {
    return _field->box();
}

// Creates every widget except the chips. The search field and selects receive copies of their
// handlers here, while the scan and arrange buttons read _handlers at each click and tolerate an
// empty one.
Toolbar::Toolbar(Handlers handlers, QWidget* parent)
    : QWidget(parent), _handlers(std::move(handlers)) {
    setObjectName(QStringLiteral("posToolbar"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 0);
    column->setSpacing(rowGap);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(rowGap);
    _search = new ScanSearch(_handlers.onSearch, _handlers.onSubmit);
    top->addWidget(_search, 1);
    _scan = new AppButton(QString(), AppButton::Variant::outline, AppButton::Size::icon,
                          icons::scanLine);
    _scan->setObjectName(QStringLiteral("posCameraScan"));
    _scan->setAccessibleName(QStringLiteral("Escanear con la cámara"));
    _scan->setToolTip(QStringLiteral("Escanear con la cámara"));
    // Stays hidden until render learns that the state asks for it.
    _scan->hide();
    connect(_scan, &QPushButton::clicked, this, [this] {
        if (_handlers.onScan)
            _handlers.onScan();
    });
    top->addWidget(_scan);
    column->addLayout(top);

    auto* line = new QWidget;
    _line = new QHBoxLayout(line);
    _line->setContentsMargins(0, 0, 0, 0);
    _line->setSpacing(rowGap);

    _arrange = new AppButton(QStringLiteral("Acomodar"), AppButton::Variant::outline,
                             AppButton::Size::small, icons::layoutGrid);
    _arrange->setObjectName(QStringLiteral("posArrange"));
    _arrange->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _arrange->hide();
    connect(_arrange, &QPushButton::clicked, this, [this] {
        if (_handlers.onArrange)
            _handlers.onArrange();
    });
    _line->addWidget(_arrange);

    _register = new MiniSelect(icons::wallet, _handlers.onRegister);
    _register->setObjectName(QStringLiteral("posRegisterSelect"));
    _line->addWidget(_register);
    _branch = new MiniSelect(icons::store, _handlers.onBranch);
    _branch->setObjectName(QStringLiteral("posBranchSelect"));
    _line->addWidget(_branch);
    _warehouse = new MiniSelect(icons::warehouse, _handlers.onWarehouse);
    _warehouse->setObjectName(QStringLiteral("posWarehouseSelect"));
    _line->addWidget(_warehouse);

    // One container for the name and its badge, so render can hide both at once.
    _branchBox = new QWidget;
    auto* branchRow = new QHBoxLayout(_branchBox);
    branchRow->setContentsMargins(0, 0, 0, 0);
    branchRow->setSpacing(6);
    _branchName = new TextBlock;
    _branchName->setObjectName(QStringLiteral("posBranchName"));
    _branchName->setTextStyle(typography::note);
    _branchName->setColor(theme::ColorRole::mutedForeground);
    _branchName->setWrap(false);
    // Its whole name: the line scrolls rather than squeeze it.
    _branchName->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    branchRow->addWidget(_branchName, 0, Qt::AlignVCenter);
    _own = new Badge(QStringLiteral("Tu sucursal"), Badge::Variant::secondary);
    _own->setObjectName(QStringLiteral("posOwnBranch"));
    branchRow->addWidget(_own, 0, Qt::AlignVCenter);
    _line->addWidget(_branchBox);
    // Takes the spare width and must remain the last item, because _showChips inserts just before
    // it.
    _line->addStretch(1);

    _lineArea = new QScrollArea;
    _lineArea->setObjectName(QStringLiteral("posToolbarLine"));
    _lineArea->setFrameShape(QFrame::NoFrame);
    // The line widens to fill the viewport but does not shrink below its minimum width; what
    // exceeds the viewport is reached by scrolling.
    _lineArea->setWidgetResizable(true);
    _lineArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lineArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _lineArea->viewport()->setAutoFillBackground(false);
    _lineArea->setFixedHeight(lineHeight);
    _lineArea->setWidget(line);
    line->setAutoFillBackground(false); // setWidget turned it on
    column->addWidget(_lineArea);
}

// Can be called repeatedly. A select gets new options only when it is about to show; a hidden one
// keeps its earlier ones.
void Toolbar::render(const PosSetup& setup, const ToolbarState& state) {
    _scan->setVisible(state.scan);
    _arrange->setVisible(state.arrange);
    const std::vector<CashRegisterState> registers = setup.registersOf(state.branchId);
    // With one register there is nothing to choose. Two or more also guarantee that front() below
    // has an element, even when registerId is set, since value_or evaluates its argument first.
    const bool registerChoice = setup.hasCashRegister && registers.size() >= 2;
    if (registerChoice) {
        MiniSelect::Options options;
        for (const CashRegisterState& r : registers)
            options.append(
                {r.id(), r.name() + (r.session() ? QString() : QStringLiteral(" (cerrada)"))});
        _register->setOptions(options, state.registerId.value_or(registers.front().id()));
    }
    _register->setVisible(registerChoice);

    const std::vector<WarehouseOption> selling = warehousesFor(setup, state.branchId);
    // A setup with its own branch offers neither branch nor warehouse. Otherwise two of either are
    // enough: one branch with two warehouses shows the warehouse select alone.
    const bool choices = !setup.branchId && (setup.branches.size() >= 2 || selling.size() >= 2);
    if (choices && setup.branches.size() >= 2) {
        MiniSelect::Options options;
        for (const BranchOption& b : setup.branches)
            options.append({b.id(), b.name()});
        _branch->setOptions(options, state.branchId);
    }
    _branch->setVisible(choices && setup.branches.size() >= 2);
    if (choices && selling.size() >= 2) {
        MiniSelect::Options options;
        for (const WarehouseOption& w : selling)
            options.append({w.id(), w.name()});
        _warehouse->setOptions(options, state.warehouseId);
    }
    _warehouse->setVisible(choices && selling.size() >= 2);

    const auto chosen =
        std::find_if(setup.branches.begin(), setup.branches.end(),
                     [&](const BranchOption& b) { return b.id() == state.branchId; });
    // The name stands in for the choices. A branch id missing from the setup hides the box, and
    // the end iterator is not read.
    const bool named = !choices && chosen != setup.branches.end();
    if (named) {
        _branchName->setText(chosen->name());
        _own->setVisible(setup.branchId == state.branchId);
    }
    _branchBox->setVisible(named);
    _showChips(state);
}

// Three outcomes: no chips below two categories, a moved selection when the names are unchanged,
// or a new chips widget. A pointer from categoryChips() does not survive the first or the last.
void Toolbar::_showChips(const ToolbarState& state) {
    if (state.categories.size() < 2) {
        delete _chips;
        _chips = nullptr;
        _chipCategories.clear();
        return;
    }
    // The comparison includes order, so the same names in another order cause a rebuild.
    if (_chips && state.categories == _chipCategories) {
        _chips->setValue(state.category);
        return;
    }
    delete _chips;
    // The "Todas" chip carries the allCategories value, and the others use their name as both
    // value and label. Two categories give three chips.
    QList<std::pair<QString, QString>> options{{allCategories, QStringLiteral("Todas")}};
    for (const QString& name : state.categories)
        options.append({name, name});
    _chips = new ChoiceChips<QString>(options, state.category, _handlers.onCategory);
    _chips->setObjectName(QStringLiteral("posCategories"));
    _chips->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _chipCategories = state.categories;
    // Before the stretch that closes the line.
    _line->insertWidget(_line->count() - 1, _chips);
}

} // namespace pos_screen::detail
