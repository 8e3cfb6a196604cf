#pragma once
// A list view's columns from a table of headings and design widths.
#include <QStringList>
#include <QTreeWidget>
#include <vector>

#include "window/designed_form.h"

namespace topband {

// Gives `list` the headings of `columns` and their design widths (layout units; they scale with
// the window). Each column of the table has a `heading` and a `designWidth`.
template <typename Columns>
void setUpColumns(QTreeWidget& list, DesignedForm& form, const Columns& columns) {
    QStringList headings;
    std::vector<double> widths;
    for (const auto& column : columns) {
        headings << QString::fromLatin1(column.heading);
        widths.push_back(column.designWidth);
    }
    list.setHeaderLabels(headings);
    form.setColumnWidths(list, std::move(widths));
}

}  // namespace topband
