#pragma once

#include "services/pos/pos_data.h"
#include "widgets/inputs/app_button.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class Badge;
class QHBoxLayout;
class QLineEdit;
class QScrollArea;
class SearchField;
class TextBlock;
template <typename T> class ChoiceChips;

namespace pos_screen::detail {

// A small outline button with an icon, the chosen option's label ("—" when none is chosen)
// and a chevron; a tap offers every option in a sheet with a check on the chosen one. A row
// tapped there is reported, even the chosen one.
class MiniSelect : public AppButton {
    Q_OBJECT
public:
    using Options = QList<std::pair<qint64, QString>>;

    MiniSelect(char32_t icon, std::function<void(qint64)> onChanged, QWidget* parent = nullptr);

    void setOptions(Options options, qint64 value);
    const Options& options() const { return _options; }
    qint64 value() const { return _value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void _open();

    std::function<void(qint64)> _onChanged;
    Options _options;
    qint64 _value = 0;
};

// The scan-and-search field: each edit reports its text, trimmed; Enter (as a barcode reader
// ends a code) hands the text on as typed, empties the field and reports the empty text, and
// the field keeps the keyboard for the next code.
class ScanSearch : public QWidget {
    Q_OBJECT
public:
    ScanSearch(std::function<void(const QString&)> onChanged,
               std::function<void(const QString&)> onSubmitted, QWidget* parent = nullptr);

    QLineEdit* box() const;

private:
    std::function<void(const QString&)> _onChanged;
    std::function<void(const QString&)> _onSubmitted;
    SearchField* _field = nullptr;
};

// What the toolbar shows besides the search field.
struct ToolbarState {
    std::optional<qint64> registerId;
    qint64 branchId = 0;
    qint64 warehouseId = 0;
    QStringList categories;
    QString category;
    // The camera button: only where the device has a camera scanner.
    bool scan = false;
    // "Acomodar": only for who may arrange, with something to arrange.
    bool arrange = false;

    bool operator==(const ToolbarState&) const = default;
};

// The terminal's top bar: the scan-and-search field (and the camera button where there is a
// camera scanner), then one line that scrolls sideways with "Acomodar", the register, branch
// and warehouse choices (or the branch's name) and the category chips. It
// holds nothing of its own: every choice goes back to the terminal.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(qint64)> onRegister;
        std::function<void(qint64)> onBranch;
        std::function<void(qint64)> onWarehouse;
        std::function<void(const QString&)> onCategory;
        std::function<void(const QString&)> onSearch;
        std::function<void(const QString&)> onSubmit;
        std::function<void()> onScan;
        std::function<void()> onArrange;
    };

    Toolbar(Handlers handlers, QWidget* parent = nullptr);

    // Updates in place what changed.
    void render(const PosSetup& setup, const ToolbarState& state);

    ScanSearch* search() const { return _search; }
    AppButton* scanButton() const { return _scan; }
    AppButton* arrangeButton() const { return _arrange; }
    MiniSelect* registerSelect() const { return _register; }
    MiniSelect* branchSelect() const { return _branch; }
    MiniSelect* warehouseSelect() const { return _warehouse; }
    TextBlock* branchLabel() const { return _branchName; }
    Badge* ownBranchBadge() const { return _own; }
    ChoiceChips<QString>* categoryChips() const { return _chips; }

private:
    void _showChips(const ToolbarState& state);

    Handlers _handlers;
    ScanSearch* _search = nullptr;
    AppButton* _scan = nullptr;
    AppButton* _arrange = nullptr;
    QScrollArea* _lineArea = nullptr;
    QHBoxLayout* _line = nullptr;
    MiniSelect* _register = nullptr;
    MiniSelect* _branch = nullptr;
    MiniSelect* _warehouse = nullptr;
    QWidget* _branchBox = nullptr;
    TextBlock* _branchName = nullptr;
    Badge* _own = nullptr;
    ChoiceChips<QString>* _chips = nullptr;
    QStringList _chipCategories;
};

} // namespace pos_screen::detail
