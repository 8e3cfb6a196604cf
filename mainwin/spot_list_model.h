#pragma once
// The spot list's rows as a Qt table model: SpotListRows keeps them, this tells the view.
// Rows are inserted, changed and removed one by one (never the whole model reset), so the
// accessible objects of a row live as long as the row and the rest keep theirs.
#include <QAbstractTableModel>
#include <cstdint>
#include <span>

#include "spots/spot_list_rows.h"

namespace topband {

class SpotListModel final : public QAbstractTableModel, private SpotListRows::Observer {
public:
    explicit SpotListModel(QObject* parent) : QAbstractTableModel(parent), rows_(*this) {}

    void upsert(std::uint64_t id, const SpotListRow& texts) { rows_.upsert(id, texts); }
    void remove(std::span<const std::uint64_t> ids) { rows_.remove(ids); }
    const SpotListRows& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void beforeInsert(int row) override { beginInsertRows({}, row, row); }
    void afterInsert() override { endInsertRows(); }
    void beforeRemove(int row) override { beginRemoveRows({}, row, row); }
    void afterRemove() override { endRemoveRows(); }
    void changed(int row) override;

    SpotListRows rows_;
};

}  // namespace topband
