#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

class QWidget;

// A record's card over the page, for a list that paints its records as tiles.
namespace record_sheet {

// Makes the card; the card calls `changed` once what it shows no longer holds (an action on the
// record went through).
using MakeCard = std::function<QWidget*(std::function<void()> changed)>;

// The card in a modal sheet titled `title`; when it changes, `onChanged` runs (the list reloads)
// and the sheet closes.
QCoro::Task<void> show(QWidget* context, QString title, MakeCard makeCard,
                       std::function<void()> onChanged);

} // namespace record_sheet
