#pragma once

#include "core/json/json_value.h"
#include "platform/state/state.h"
#include "widgets/sheets/sheet_panel.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

class AppButton;
class QLineEdit;
class QVBoxLayout;
template <typename T> class AsyncView;

// Where the company's cash registers are made per branch, renamed and removed. The server
// decides who may: a refusal is shown like any other failure.
namespace registers_sheet {

// Completes when the user closes the sheet.
QCoro::Task<void> showRegistersSheet(QWidget* context, state::Container& container = state::root());

// The registers as the server's plain maps, never from the read cache; while the sheet is
// shown, and again after a company switch.
extern const state::AsyncProvider<std::vector<json::Value>> registersAdminProvider;
// The company's branches ("id" and "name"), for those that have no register yet.
extern const state::AsyncProvider<std::vector<json::Value>> branchesProvider;

namespace detail {

// The registers of one branch, in the server's order.
struct BranchGroup {
    qint64 branchId = 0;
    QString name;
    std::vector<json::Value> registers;
};

// By branch in the order each first occurs, then the listed branches that have no register.
std::vector<BranchGroup> groupByBranch(const std::vector<json::Value>& registers,
                                       const std::vector<json::Value>& branches);
// A branch keeps at least one register, and one with a shift running stays.
bool removable(const BranchGroup& group, const json::Value& cashRegister);

class RegistersSheet : public SheetPanel {
    Q_OBJECT
public:
    explicit RegistersSheet(state::Container& container, QWidget* parent = nullptr);

    AsyncView<std::vector<json::Value>>* asyncView() const { return _async; }
    const std::vector<BranchGroup>& groups() const { return _groups; }

    // Each asks for a name, or a confirmation, then the server; the outcome is a toast.
    QCoro::Task<void> create(qint64 branchId);
    QCoro::Task<void> rename(json::Value cashRegister);
    QCoro::Task<void> remove(json::Value cashRegister);

private:
    void render();
    QWidget* branchBlock(const BranchGroup& group);
    QCoro::Task<void> name(std::optional<qint64> branchId, json::Value cashRegister);
    void run(QCoro::Task<void> task, const char* what);

    state::Container& _container;
    std::optional<std::vector<json::Value>> _registers;
    std::vector<json::Value> _branches;
    std::vector<BranchGroup> _groups;
    AsyncView<std::vector<json::Value>>* _async;
    QPointer<QVBoxLayout> _column;
};

// Asks for a register's name: the text as typed, none when cancelled or closed.
class NameDialog : public QWidget {
    Q_OBJECT
public:
    explicit NameDialog(std::optional<QString> name, QWidget* parent = nullptr);

    QLineEdit* field() const { return _field; }
    AppButton* cancelButton() const { return _cancel; }
    AppButton* saveButton() const { return _save; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

private:
    QLineEdit* _field;
    AppButton* _cancel;
    AppButton* _save;
};

QCoro::Task<std::optional<QString>> askName(QWidget* context, std::optional<QString> name);

} // namespace detail

} // namespace registers_sheet
