/*
 * Keeps still the rows the operator is looking at while spots arrive. Model signals feed
 * NewerSpotsWaiting and shift the scroll bar by the rows inserted or removed above the first row
 * in view. Moves of the scroll bar mark rows as shown and decide whether the list goes on
 * following the newest spots. Mouse and key handlers track the pointer, a held button and the row
 * pressed. updateNotice shows or hides the count over the headings after each such change.
 */
#include "mainwin/spot_list_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace topband {

SpotListView::SpotListView(SpotListModel& model, QWidget* parent) : QTableView(parent), model_(model) {
    setModel(&model);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    // A click on the cut-off last row would otherwise scroll it into view for good, moving every
    // row under the pointer; the keys scroll to the current row themselves (keyPressEvent).
    setAutoScroll(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    fitRowHeight();

    notice_ = new QPushButton(this);
    notice_->setFocusPolicy(Qt::NoFocus);
    notice_->hide();
    connect(notice_, &QPushButton::clicked, this, [this] { showNewest(); });

    // Connected after setModel, so that the headers have counted the rows when these run.
    connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
        // At the top with nothing holding the list, new rows just push the view down; rows
        // inserted below the first in view do not shift it either.
        if (!holdsRowsInView() || first > firstInView()) return;
        const int count = last - first + 1;
        waiting_.arrivedAbove(count);
        keepInView(count);
    });
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
        // Taken before the removal, while firstInView is still valid. Removing rows 2 to 5 while
        // row 4 is first gives min(6, 4) − 2 = 2.
        removedAbove_ = std::max(0, std::min(last + 1, firstInView()) - first);
        for (int row = last; row >= first; --row) waiting_.removed(row);
    });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] {
        // Applied after the removal, once the scroll range has shrunk: the view moves up by the
        // rows that went above it.
        if (removedAbove_ > 0) keepInView(-removedAbove_);
        removedAbove_ = 0;
        updateNotice();
    });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        waiting_.shownFrom(value);
        // Moves made by keepInView are not the operator's, so they leave followsNewest_ as it was.
        if (!keepingInView_) followsNewest_ = value == 0;
        updateNotice();
    });
}

int SpotListView::newerWaiting() const { return waiting_.waiting(); }

void SpotListView::showNewest() {
    followsNewest_ = true;
    verticalScrollBar()->setValue(0);
    if (model_.rowCount() > 0) setCurrentIndex(model_.index(0, 0));
}

// With per-item scrolling, Qt's default, the scroll bar's value is the index of the first row
// shown.
int SpotListView::firstInView() const { return verticalScrollBar()->value(); }

bool SpotListView::holdsRowsInView() const { return firstInView() > 0 || pointerOver_ || buttonDown_; }

void SpotListView::keepInView(int rows) {
    keepingInView_ = true;
    updateGeometries();  // the scroll range takes in the rows just counted
    // With row 10 first and 3 rows inserted above it, the value goes to 13, so the same rows stay
    // on screen.
    verticalScrollBar()->setValue(firstInView() + rows);
    keepingInView_ = false;
    updateNotice();
}

std::optional<SpotListEntry> SpotListView::entryAt(const QPoint& position) const {
    const QModelIndex index = indexAt(position);
    if (!index.isValid()) return std::nullopt;
    // The entry is held as a value, so rows that arrive before the release and renumber the list
    // do not change which spot the click takes.
    return model_.rows().at(index.row());
}

void SpotListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        buttonDown_ = true;
        pressed_ = entryAt(event->position().toPoint());
    }
    QTableView::mousePressEvent(event);
}

void SpotListView::mouseReleaseEvent(QMouseEvent* event) {
    // The base handler runs first, so the selection has followed the release before onClick is
    // told.
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !buttonDown_) return;
    buttonDown_ = false;
    const std::optional<SpotListEntry> pressed = std::exchange(pressed_, std::nullopt);
    if (onClick) onClick(pressed);
}

void SpotListView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click, for the release that follows it.
    if (event->button() == Qt::LeftButton) {
        buttonDown_ = true;
        pressed_ = entryAt(event->position().toPoint());
    }
    QTableView::mouseDoubleClickEvent(event);
    if (onDoubleClick) onDoubleClick();
}

void SpotListView::keyPressEvent(QKeyEvent* event) {
    // Home goes through showNewest, which also resumes following the newest spots, and is not
    // passed on.
    if (event->key() == Qt::Key_Home && event->modifiers() == Qt::NoModifier) {
        showNewest();
        event->accept();
        return;
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    // Auto scroll is off, so a key that moves the current row brings it into view here.
    if (currentIndex() != before && currentIndex().isValid()) scrollTo(currentIndex());
}

bool SpotListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Enter) pointerOver_ = true;
    if (event->type() == QEvent::Leave) {
        pointerOver_ = false;
        // Held only for the pointer's sake: back to the newest spots.
        if (followsNewest_ && !buttonDown_) verticalScrollBar()->setValue(0);
    }
    return QTableView::viewportEvent(event);
}

void SpotListView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    updateNotice();
}

void SpotListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fitRowHeight();
        updateNotice();
    }
}

void SpotListView::updateNotice() {
    const int waiting = newerWaiting();
    const QString text = waiting == 0   ? QString()
                         : waiting == 1 ? QStringLiteral("1 newer spot above")
                                        : QStringLiteral("%1 newer spots above").arg(waiting);
    if (text != accessibleDescription()) setAccessibleDescription(text);
    notice_->setVisible(waiting > 0);
    if (waiting == 0) return;
    notice_->setText(text);
    notice_->setAccessibleName(text);
    // Over the right-hand end of the headings, above the rows it speaks of.
    const int width = std::min(notice_->sizeHint().width(), viewport()->width());
    const int height = std::max(horizontalHeader()->height(), 1);
    // Right edge on the viewport's right edge and top at the frame, as tall as the header but
    // never under one pixel.
    notice_->setGeometry(viewport()->geometry().right() + 1 - width, frameWidth(), width, height);
    notice_->raise();
}

void SpotListView::fitRowHeight() {
    // Rows as tight as a tree's, following the font the window's scaling gives.
    verticalHeader()->setMinimumSectionSize(1);
    // Two pixels over the font's line height; the minimum of 1 lets a small font give rows shorter
    // than the header's usual minimum.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
}

}  // namespace topband
