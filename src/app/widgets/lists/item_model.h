#pragma once

#include "widgets/lists/item_look.h"

#include <QAbstractListModel>

#include <any>
#include <vector>

// The items of a long list as a Qt model. Each entry keeps the screen's own item and the look
// its presenter made of it when it arrived, so painting never calls back into the screen; the
// delegates read the looks directly, the roles give the texts to accessibility.
class ItemModel : public QAbstractListModel {
    Q_OBJECT
public:
    struct Entry {
        std::any item;
        ItemLook look;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // At the end, announced as inserted rows: the view keeps its current item and its place.
    void append(std::vector<Entry> entries);
    // In place of everything there was (page 1 again), announced as a reset.
    void replace(std::vector<Entry> entries);
    // The same item with a new look: the view keeps its current item and its place, and the row
    // repaints only when its look changed.
    void restyle(int row, ItemLook look);

    const std::vector<Entry>& entries() const { return _entries; }
    const ItemLook& lookAt(int row) const { return _entries[size_t(row)].look; }
    // Whether any item has a subtitle: then every row is as tall as one with a subtitle.
    bool hasSubtitles() const { return _subtitles > 0; }

signals:
    // Emitted when the first subtitle arrives or the last one goes.
    void rowHeightChanged();

private:
    static int subtitlesIn(const std::vector<Entry>& entries);

    std::vector<Entry> _entries;
    int _subtitles = 0;
};
