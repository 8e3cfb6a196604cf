/*
 * Serves SpotListRows to Qt views as a flat table: one row for each entry, with columns, text and
 * alignment taken from kSpotListColumns. The observer callbacks that SpotListRows calls turn each
 * single-row insert, change or removal into the matching begin/end pair or dataChanged signal, so
 * views follow the model row by row.
 */
#include "mainwin/spot_list_model.h"

#include "window/qt_text.h"

namespace topband {
namespace {

constexpr int kColumns = static_cast<int>(kSpotListColumns.size());

QVariant alignment(const SpotListColumn& column) {
    if (column.rightAligned) return int(Qt::AlignRight | Qt::AlignVCenter);
    if (column.centred) return int(Qt::AlignCenter);
    return {};
}

}  // namespace

// A valid parent means Qt is asking for the children of a cell; a table has none.
int SpotListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_.size(); }

int SpotListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant SpotListModel::data(const QModelIndex& index, int role) const {
    // An index out of range gives an empty value instead of reaching rows_.at.
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= kColumns) return {};
    const auto column = static_cast<std::size_t>(index.column());
    if (role == Qt::DisplayRole) return qtText(rows_.at(index.row()).texts[column]);
    if (role == Qt::TextAlignmentRole) return alignment(kSpotListColumns[column]);
    return {};
}

QVariant SpotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
    const SpotListColumn& column = kSpotListColumns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) return QString::fromLatin1(column.heading);
    // Only right-aligned headings are aligned here; a centred column keeps the view's default
    // heading alignment.
    if (role == Qt::TextAlignmentRole && column.rightAligned) return alignment(column);
    return {};
}

// Reports the whole row as changed, from the first column to the last.
void SpotListModel::changed(int row) { Q_EMIT dataChanged(index(row, 0), index(row, kColumns - 1)); }

}  // namespace topband
