#pragma once

#include "core/money.h"
#include "models/staff.h"
#include "platform/state/state.h"

#include <QList>
#include <QWidget>

#include <optional>

class LabeledField;
class TextBlock;
class ThinProgressBar;
class QVBoxLayout;
template <typename T> class SelectField;

namespace worker_field {

namespace detail {
class WorkerField;
}

// Whom a sale charged to a worker's pay is booked to, for the cart panel to place in the
// customer's stead while the term is "PAYROLL". Loads the company's workers while shown.
detail::WorkerField* makeWorkerField(QString currency, state::Container& container = state::root(),
                                     QWidget* parent = nullptr);

// What the field shows: the chosen worker, the sale's total and the workers as loaded (none
// while loading or after a failure).
struct View {
    std::optional<qint64> workerId;
    money::Decimal total;
    QList<WorkerOption> options;
    bool loading = true;

    bool operator==(const View&) const = default;
};

extern const state::Provider<View> viewProvider;

namespace detail {

// "Name (tú) · le quedan Bs 120,00".
QString optionLabel(const WorkerOption& option, const QString& currency);
// The note under the select when the sale takes the worker past the limit left; the server
// still decides whether the user may charge it.
std::optional<QString> overLimitWarning(const View& view, const QString& currency);

class WorkerField : public QWidget {
    Q_OBJECT
public:
    WorkerField(QString currency, state::Container& container, QWidget* parent = nullptr);

    SelectField<qint64>* select() const { return _select; }
    TextBlock* warning() const { return _warning; }
    ThinProgressBar* progress() const { return _progress; }
    LabeledField* field() const { return _field; }

private:
    void render(const View& view);

    state::Container& _container;
    QString _currency;
    QList<WorkerOption> _options;
    QVBoxLayout* _column;
    LabeledField* _field;
    ThinProgressBar* _progress;
    SelectField<qint64>* _select = nullptr;
    TextBlock* _warning;
};

} // namespace detail

} // namespace worker_field
