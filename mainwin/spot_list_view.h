#pragma once
// The main window's spot list: a table over SpotListModel that keeps still what the operator
// looks at. At its top and left alone it follows the newest spots; once scrolled away, or while
// the pointer or a mouse button is on it, new rows go in above the rows in view without moving
// them, and a line over the headings says how many newer spots wait there (its click, or Home,
// returns to the top). A click takes the row that was under the pointer when the button went
// down, whatever arrived before the release.
#include <QTableView>
#include <functional>
#include <optional>

#include "mainwin/spot_list_model.h"

class QPushButton;

namespace topband {

class SpotListView final : public QTableView {
public:
    SpotListView(SpotListModel& model, QWidget* parent);

    // A left-button release after a press on the list: the row pressed, if the press was on one.
    std::function<void(const std::optional<SpotListEntry>& pressed)> onClick;
    std::function<void()> onDoubleClick;

    SpotListModel& spotModel() { return model_; }
    // The newer spots waiting above the rows in view.
    int newerWaiting() const;
    // Back at the top, showing the newest spot.
    void showNewest();
    // The line over the headings that counts the newer spots; hidden when none wait.
    const QPushButton& newerNotice() const { return *notice_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int firstInView() const;
    bool holdsRowsInView() const;
    // Moves the rows in view by `rows` (positive: down the list) without them moving on screen.
    void keepInView(int rows);
    std::optional<SpotListEntry> entryAt(const QPoint& position) const;
    void updateNotice();
    void fitRowHeight();

    SpotListModel& model_;
    QPushButton* notice_ = nullptr;
    NewerSpotsWaiting waiting_;
    bool pointerOver_ = false;
    bool buttonDown_ = false;
    // Cleared once the operator scrolls away from the top; a pointer that leaves then leaves
    // the list where it is.
    bool followsNewest_ = true;
    bool keepingInView_ = false;
    int removedAbove_ = 0;
    std::optional<SpotListEntry> pressed_;
};

}  // namespace topband
