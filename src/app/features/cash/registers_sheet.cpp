/*
 * Shows the company's cash registers grouped by branch and lets the user add, rename and remove
 * them. Two providers feed the sheet, one with registers and one with branches; whichever
 * delivers, the groups are computed again and all rows rebuilt. A button starts a detached
 * coroutine that asks in a dialog, sends the request and reports the outcome in a toast. After a
 * success the rows are not edited in place: the registers provider is invalidated and its new
 * value redraws them. Since the sheet may be gone when a dialog or request finishes, each
 * coroutine checks it again after those waits.
 */
#include "features/cash/registers_sheet.h"

#include "core/json/json.h"
#include "platform/async/detach.h"
#include "services/api/api_client.h"
#include "services/session/guarded_post.h"
#include "services/session/organization_controller.h"
#include "services/session/session_providers.h"
#include "style/icons.h"
#include "style/theme/theme.h"
#include "style/typography.h"
#include "widgets/basics/text_block.h"
#include "widgets/feedback/async_view.h"
#include "widgets/glass/glass_button_group.h"
#include "widgets/glass/glass_group_button.h"
#include "widgets/inputs/app_button.h"
#include "widgets/inputs/labeled_field.h"
#include "widgets/layers/layer.h"
#include "widgets/layers/notify.h"
#include "widgets/lists/list_row.h"
#include "widgets/lists/list_section.h"
#include "widgets/sheets/app_dialog.h"
#include "widgets/sheets/app_sheet.h"
#include "widgets/sheets/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace registers_sheet {

namespace {

constexpr qreal sheetHeight = 0.85;
constexpr int dialogPadding = 24;
constexpr int branchGap = 8;

// Both parameters are taken by value, so the coroutine's own frame keeps them alive while the
// request is pending.
QCoro::Task<std::vector<json::Value>> fetchList(state::Ref ref, QString path) {
    ref.watch(session::organizationProvider); // a company switch asks again
    auto api = ref.read(session::apiClientProvider);
    const json::Value body = co_await api->get(std::move(path));
    co_return json::asJsonList(body);
}

QCoro::Task<std::vector<json::Value>> fetchRegisters(state::Ref ref) {
    return fetchList(std::move(ref), QStringLiteral("/cash-registers"));
}

QCoro::Task<std::vector<json::Value>> fetchBranches(state::Ref ref) {
    return fetchList(std::move(ref), QStringLiteral("/branches/select-data"));
}

// An id that can't be read becomes 0, so registers without a readable branch id end up together in
// the group with id 0.
qint64 idOf(const json::Value& map) {
    return json::asInt(json::at(map, "id")).value_or(0);
}

qint64 branchIdOf(const json::Value& cashRegister) {
    return idOf(json::at(cashRegister, "branch"));
}

QString shownName(const json::Value& cashRegister) {
    return json::asString(json::at(cashRegister, "name")).value_or(QStringLiteral("Caja"));
}

// Only an object counts as a running shift; a null value means the register is closed.
bool hasOpenShift(const json::Value& cashRegister) {
    return json::at(cashRegister, "open_session").is_object();
}

// Tries the branch list first, then the branch nested in the group's first register, then a
// generic word. A listed branch that matches but has no name doesn't end the search, so the
// register's copy can still supply it. With an empty branch list the names therefore come from the
// registers.
QString branchName(qint64 id, const std::vector<json::Value>& branches,
                   const std::vector<json::Value>& registers) {
    for (const json::Value& branch : branches)
        if (idOf(branch) == id)
            if (const std::optional<QString> name = json::asString(json::at(branch, "name")))
                return *name;
    if (!registers.empty())
        if (const std::optional<QString> name =
                json::asString(json::at(json::at(registers.front(), "branch"), "name")))
            return *name;
    return QStringLiteral("Sucursal");
}

// A sheet that closed, or is closing, takes no more requests and shows no more toasts.
bool stillShown(const QPointer<detail::RegistersSheet>& sheet) {
    // The pointer turns null once the sheet is deleted, so this test must come before the layer
    // lookup. A sheet that sits in no layer counts as shown.
    if (!sheet)
        return false;
    const layers::Layer* layer = layers::Layer::of(sheet);
    return !layer || !layer->isClosing();
}

} // namespace

const state::AsyncProvider<std::vector<json::Value>> registersAdminProvider{
    QStringLiteral("cashRegistersAdmin"), fetchRegisters, state::Lifetime::AutoDispose};

const state::AsyncProvider<std::vector<json::Value>> branchesProvider{
    QStringLiteral("cashRegistersBranches"), fetchBranches, state::Lifetime::AutoDispose};

QCoro::Task<void> showRegistersSheet(QWidget* context, state::Container& container) {
    app_sheet::ModalSheetOptions options;
    options.heightFactor = sheetHeight;
    options.showDragHandle = true;
    // The builder captures the container by reference and the sheet stores it as a reference too,
    // so the container must outlive the sheet.
    const app_sheet::Builder build = [&container] { return new detail::RegistersSheet(container); };
    QCoro::Task<std::optional<bool>> shown =
        app_sheet::showAppModalSheet<bool>(context, build, options);
    co_await std::move(shown);
}

namespace detail {

// Registers of branches 2, 1, 2 with listed branches 1, 2, 3 give the groups 2 (two registers), 1
// (one register) and 3 (none). The order of the branch list matters only for branches without a
// register.
std::vector<BranchGroup> groupByBranch(const std::vector<json::Value>& registers,
                                       const std::vector<json::Value>& branches) {
    std::vector<BranchGroup> groups;
    // Searches afresh at each call: adding a group may reallocate the vector, which would leave an
    // iterator kept from an earlier round dangling.
    const auto groupOf = [&groups](qint64 id) {
        return std::find_if(groups.begin(), groups.end(),
                            [id](const BranchGroup& g) { return g.branchId == id; });
    };
    for (const json::Value& cashRegister : registers) {
        const qint64 id = branchIdOf(cashRegister);
        auto found = groupOf(id);
        // insert returns an iterator to the new element that is valid even after a reallocation,
        // so the register can be added through it right away.
        if (found == groups.end())
            found = groups.insert(groups.end(), BranchGroup{.branchId = id});
        found->registers.push_back(cashRegister);
    }
    // The lookup sees the groups added in this loop as well, so a branch listed twice still gets
    // one group.
    for (const json::Value& branch : branches)
        if (const qint64 id = idOf(branch); groupOf(id) == groups.end())
            groups.push_back(BranchGroup{.branchId = id});
    // Names are filled in last because the fallback reads the group's first register, and a group
    // is created before its registers are added.
    for (BranchGroup& group : groups)
        group.name = branchName(group.branchId, branches, group.registers);
    return groups;
}

// The count includes registers with a shift running: of two registers with one open, the closed
// one may go and the open one remains. A lone register can't be removed even when closed.
bool removable(const BranchGroup& group, const json::Value& cashRegister) {
    return group.registers.size() >= 2 && !hasOpenShift(cashRegister);
}

// Wires up the two sources. The first callback given to the async view makes the empty page and
// keeps its column; the second stores the registers and draws them. The branches have a watch of
// their own, so their failure or delay doesn't hold back the registers.
RegistersSheet::RegistersSheet(state::Container& container, QWidget* parent)
    : SheetPanel(QStringLiteral("Cajas"),
                 QStringLiteral("Cada mostrador que cobra a la vez necesita su caja: el turno y "
                                "el arqueo son de cada una."),
                 parent),
      _container(container) {
    setObjectName(QStringLiteral("registersSheet"));
    _async = new AsyncView<std::vector<json::Value>>(
        [this] {
            auto* page = new QWidget;
            _column = new QVBoxLayout(page);
            _column->setContentsMargins(0, 8, 0, 0);
            _column->setSpacing(branchGap);
            return page;
        },
        [this](QWidget*, const std::vector<json::Value>& registers) {
            _registers = registers;
            render();
        });
    body()->addWidget(_async);
    body()->addStretch(1);
    // While it loads or after a failure the registers' own branches stand alone.
    state::watch(container, this, branchesProvider,
                 [this](const state::AsyncValue<std::vector<json::Value>>& value) {
                     _branches = value.valueOr({});
                     render();
                 });
    _async->watch(container, registersAdminProvider);
}

// Branches and registers may arrive in either order. Until there are registers and a page to hold
// them nothing is drawn; the branches are already stored by then and are used by the next call.
// The column is a guarded pointer, so a page that was destroyed also ends here.
void RegistersSheet::render() {
    if (!_registers || !_column)
        return;
    // The groups are replaced as a whole, so references into the previous ones are invalid from
    // here on. The button handlers therefore hold copies of the id or register they act on.
    _groups = groupByBranch(*_registers, _branches);
    // takeAt hands over the layout item but not its widget, so both need deleting.
    while (QLayoutItem* item = _column->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            // deleteLater waits for the event loop; without hiding, the old block would stay
            // visible among the new ones until then.
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (const BranchGroup& group : _groups)
        _column->addWidget(branchBlock(group));
}

// Returns a block without a parent; adding it to the page's column gives it one. Its object name
// carries the branch id, such as "branch3" for id 3.
QWidget* RegistersSheet::branchBlock(const BranchGroup& group) {
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("branch%1").arg(group.branchId));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* line = new QHBoxLayout;
    line->setContentsMargins(4, 0, 0, 0);
    auto* title =
        TextBlock::styled(group.name, typography::bodyStrong, theme::ColorRole::foreground);
    title->setObjectName(QStringLiteral("branchName"));
    line->addWidget(title, 1, Qt::AlignVCenter);
    auto* add = new AppButton(QStringLiteral("Agregar"), AppButton::Variant::ghost,
                              AppButton::Size::small, icons::plus);
    add->setObjectName(QStringLiteral("addRegister"));
    // Captures the id alone: the group is a reference into a list that the next render replaces,
    // while the button can be clicked much later.
    connect(add, &QPushButton::clicked, this,
            [this, id = group.branchId] { run(create(id), "naming a new cash register"); });
    line->addWidget(add);
    column->addLayout(line);
    // A branch without registers shows just its title line, whose button is the way to add the
    // first one.
    if (group.registers.empty())
        return block;

    QList<QWidget*> rows;
    for (const json::Value& cashRegister : group.registers) {
        QList<QWidget*> buttons;
        // The handler keeps its own copy of the register map, as does the one for removal, since
        // the loop variable refers to data that a later render discards.
        auto* renaming = new GlassGroupButton(
            icons::pencil,
            [this, cashRegister] { run(rename(cashRegister), "renaming a cash register"); },
            QStringLiteral("Cambiar el nombre"));
        renaming->setObjectName(QStringLiteral("renameRegister"));
        buttons << renaming;
        // The button is left out rather than disabled, so the width of the button group varies
        // from row to row.
        if (removable(group, cashRegister)) {
            auto* removing = new GlassGroupButton(
                icons::trash2,
                [this, cashRegister] { run(remove(cashRegister), "removing a cash register"); },
                QStringLiteral("Quitar"), theme::ColorRole::destructive);
            removing->setObjectName(QStringLiteral("removeRegister"));
            buttons << removing;
        }
        // Stays empty for a closed register. For an open one without a readable opener a dash
        // takes the place of the name.
        QString subtitle;
        if (hasOpenShift(cashRegister))
            subtitle = QStringLiteral("Abierta por ") +
                       json::asString(json::at(json::at(cashRegister, "open_session"), "opened_by"))
                           .value_or(QStringLiteral("—"));
        auto* row = new ListRow({.title = shownName(cashRegister),
                                 .icon = icons::wallet,
                                 .subtitle = subtitle,
                                 .trailing = new GlassButtonGroup(buttons, 36),
                                 .showChevron = false});
        row->setObjectName(QStringLiteral("register%1").arg(idOf(cashRegister)));
        rows << row;
    }
    column->addWidget(new ListSection({.children = rows, .padding = {0, 0, 0, 16}}));
    return block;
}

void RegistersSheet::run(QCoro::Task<void> task, const char* what) {
    async::detach(std::move(task), what); // guarded: the outcome is a toast
}

// Passing a branch id is what makes name() create; the empty object only fills the register
// parameter, which isn't used for an id on this path.
QCoro::Task<void> RegistersSheet::create(qint64 branchId) {
    QCoro::Task<void> naming = name(branchId, json::Value::object());
    co_await std::move(naming);
}

// Without a branch id name() renames, taking the register's id and present name from the map.
QCoro::Task<void> RegistersSheet::rename(json::Value cashRegister) {
    QCoro::Task<void> naming = name(std::nullopt, std::move(cashRegister));
    co_await std::move(naming);
}

// Shared by creating and renaming. The register is taken by value, so it survives in the coroutine
// frame when a refresh replaces the sheet's list during a wait.
QCoro::Task<void> RegistersSheet::name(std::optional<qint64> branchId, json::Value cashRegister) {
    // The sheet can be deleted during a wait, after which reading a member would be invalid. The
    // guarded pointer tells whether it still exists, and the container is fetched now so that
    // nothing after the first wait goes through the sheet's members.
    QPointer<RegistersSheet> self(this);
    state::Container& container = _container;
    QCoro::Task<std::optional<QString>> asking =
        askName(this, branchId ? std::nullopt : json::asString(json::at(cashRegister, "name")));
    const std::optional<QString> typed = co_await std::move(asking);
    // No value means the dialog was cancelled or closed; an empty text is a value and is dealt
    // with after trimming.
    if (!typed || !stillShown(self))
        co_return;
    const QString trimmed = typed->trimmed();
    // A name of spaces alone ends here silently, with neither a request nor a toast.
    if (trimmed.isEmpty())
        co_return;
    json::Value body = json::Value::object();
    Result<json::Value> answer;
    // Tests whether an id was given, not its value, so a branch id of 0 still leads to creation.
    if (branchId) {
        body["branch_id"] = *branchId;
        body["name"] = trimmed.toStdString();
        QCoro::Task<Result<json::Value>> posting =
            session::guardedPost(container, QStringLiteral("/cash-registers"), std::move(body));
        answer = co_await std::move(posting);
    } else {
        body["name"] = trimmed.toStdString();
        QCoro::Task<Result<json::Value>> patching = session::guardedPatch(
            container, QStringLiteral("/cash-registers/%1").arg(idOf(cashRegister)),
            std::move(body));
        answer = co_await std::move(patching);
    }
    // The server has answered by now, so closing the sheet in the meantime undoes nothing; it only
    // skips the toast and the refresh.
    if (!stillShown(self))
        co_return;
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo guardar la caja"), answer.error);
        co_return;
    }
    Notify::success(branchId ? QStringLiteral("Caja creada") : QStringLiteral("Caja renombrada"));
    // Asks for the list again instead of changing the stored copy, so names, order and open shifts
    // shown afterwards come from the server.
    container.invalidate(registersAdminProvider);
}

// Follows the same pattern as name(): guard and container are taken before the first wait, and the
// sheet is checked after the confirmation and again after the request.
QCoro::Task<void> RegistersSheet::remove(json::Value cashRegister) {
    QPointer<RegistersSheet> self(this);
    state::Container& container = _container;
    QCoro::Task<bool> asking = confirm_dialog::confirm(
        this,
        {.title = QStringLiteral("¿Quitar «") + shownName(cashRegister) + QStringLiteral("»?"),
         .text = QStringLiteral("Sus turnos viejos quedan en el histórico."),
         .confirmLabel = QStringLiteral("Quitar"),
         .cancelLabel = QStringLiteral("Cancelar"),
         .destructive = true});
    const bool confirmed = co_await std::move(asking);
    if (!confirmed || !stillShown(self))
        co_return;
    QCoro::Task<Result<json::Value>> deleting = session::guardedDelete(
        container, QStringLiteral("/cash-registers/%1").arg(idOf(cashRegister)));
    const Result<json::Value> answer = co_await std::move(deleting);
    if (!stillShown(self))
        co_return;
    // After a refusal the list isn't refreshed, so the row stays as it was.
    if (!answer.ok) {
        Notify::error(QStringLiteral("No se pudo quitar"), answer.error);
        co_return;
    }
    Notify::success(QStringLiteral("Caja quitada"));
    container.invalidate(registersAdminProvider);
}

// The optional name decides both the title and the initial text: a value means renaming, none
// means a new register with an empty field.
NameDialog::NameDialog(std::optional<QString> name, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("registerNameDialog"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(dialogPadding, dialogPadding + 4, dialogPadding, dialogPadding);
    column->setSpacing(0);
    auto* title = app_dialog::titleBlock(name ? QStringLiteral("Renombrar caja")
                                              : QStringLiteral("Nueva caja"));
    title->setObjectName(QStringLiteral("dialogTitle"));
    column->addWidget(title);
    column->addSpacing(20);
    _field = new QLineEdit(name.value_or(QString()));
    _field->setObjectName(QStringLiteral("registerName"));
    _field->setPlaceholderText(QStringLiteral("Caja 2, Barra, Delivery…"));
    // Enter does the same as the save button: it closes the layer with the field's raw text as the
    // result. Trimming and the check for an empty name are left to name().
    connect(_field, &QLineEdit::returnPressed, this,
            [this] { layers::Layer::finishFrom(this, _field->text()); });
    column->addWidget(new LabeledField({.label = QStringLiteral("Nombre"), .child = _field}));
    column->addSpacing(6);
    _cancel = new AppButton(QStringLiteral("Cancelar"), AppButton::Variant::outline);
    _cancel->setObjectName(QStringLiteral("dialogCancel"));
    // Finishing without a value is what askName() hands on as an empty optional, distinct from
    // saving an empty field.
    connect(_cancel, &QPushButton::clicked, this, [this] { layers::Layer::finishFrom(this); });
    _save = new AppButton(QStringLiteral("Guardar"), AppButton::Variant::primary);
    _save->setObjectName(QStringLiteral("dialogSave"));
    connect(_save, &QPushButton::clicked, this,
            [this] { layers::Layer::finishFrom(this, _field->text()); });
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(_cancel, 1);
    buttons->addWidget(_save, 1);
    column->addLayout(buttons);
    // Focus given to the dialog goes to the text field, so typing can start at once.
    setFocusProxy(_field);
}

// Asks the layout for the height at this width, so text that wraps in a narrower dialog gets its
// extra lines; without a layout the size hint serves.
int NameDialog::heightForWidth(int width) const {
    return layout() ? layout()->totalHeightForWidth(width) : sizeHint().height();
}

QCoro::Task<std::optional<QString>> askName(QWidget* context, std::optional<QString> name) {
    // Copies the name into the builder, which then depends on no reference to this function's
    // parameter.
    const app_dialog::Builder build = [name] { return new NameDialog(name); };
    QCoro::Task<std::optional<QString>> shown = app_dialog::showAppDialog<QString>(context, build);
    co_return co_await std::move(shown);
}

} // namespace detail

} // namespace registers_sheet
