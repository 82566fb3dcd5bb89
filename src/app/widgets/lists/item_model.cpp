#include "widgets/lists/item_model.h"

#include <QStringList>

#include <algorithm>

int ItemModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(_entries.size());
}

QVariant ItemModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ItemLook& look = lookAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return look.title;
    case Qt::AccessibleTextRole: {
        QStringList parts{look.title};
        for (const QString& part : {look.subtitle, look.value, look.badge, look.note})
            if (!part.isEmpty())
                parts << part;
        return parts.join(QStringLiteral(", "));
    }
    default:
        return {};
    }
}

void ItemModel::append(std::vector<Entry> entries) {
    if (entries.empty())
        return;
    const int first = int(_entries.size());
    beginInsertRows({}, first, first + int(entries.size()) - 1);
    const bool had = hasSubtitles();
    _subtitles += subtitlesIn(entries);
    _entries.insert(_entries.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
    endInsertRows();
    if (had != hasSubtitles())
        emit rowHeightChanged();
}

void ItemModel::replace(std::vector<Entry> entries) {
    const bool had = hasSubtitles();
    beginResetModel();
    _entries = std::move(entries);
    _subtitles = subtitlesIn(_entries);
    endResetModel();
    if (had != hasSubtitles())
        emit rowHeightChanged();
}

void ItemModel::restyle(int row, ItemLook look) {
    if (row < 0 || size_t(row) >= _entries.size())
        return;
    ItemLook& shown = _entries[size_t(row)].look;
    if (shown == look)
        return;
    const bool had = hasSubtitles();
    _subtitles += int(!look.subtitle.isEmpty()) - int(!shown.subtitle.isEmpty());
    shown = std::move(look);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
    if (had != hasSubtitles())
        emit rowHeightChanged();
}

int ItemModel::subtitlesIn(const std::vector<Entry>& entries) {
    return int(std::count_if(entries.begin(), entries.end(),
                             [](const Entry& entry) { return !entry.look.subtitle.isEmpty(); }));
}
