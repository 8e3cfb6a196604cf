// The check list below the possible duplicates: the known calls that contain the call being
// typed, the worked ones first, then the calls one character away. A click, or Alt+Down and
// Enter, puts one into the call field; the keys stay in the call field throughout, so choosing
// a call never counts as leaving the field (no duplicate check, no reports filled in).
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>

#include "mainwin/check_list_state.h"
#include "mainwin/main_window.h"
#include "window/qt_text.h"

namespace topband {
namespace {

// checkCellSize divides the viewport width by this, and checkRowsThatFit multiplies the row count
// by it.
constexpr int kCheckColumns = 3;
const QColor kWorkedColour(0x90, 0x00, 0x00);
const QColor kNearMissColour(0x00, 0x00, 0xC0);
const QString kCheckListName = QStringLiteral("Check list");

// Feeds the heading and Alt+K. For example, 1 match and 0 near misses give "1 call", while 12 and
// 3 give "12 calls, 3 one off"; near misses are left out when there are none.
QString countText(std::size_t matches, std::size_t nearMisses) {
    QString text = QStringLiteral("%1 ").arg(matches) +
                   (matches == 1 ? QStringLiteral("call") : QStringLiteral("calls"));
    if (nearMisses > 0) text += QStringLiteral(", %1 one off").arg(nearMisses);
    return text;
}

}  // namespace

void Form1::createCheckList(QWidget* panel, DesignedForm& design, double headingFont, double textFont) {
    // check_ is created here, so this must run before any other method that reads the check-list
    // state.
    check_ = std::make_unique<CheckListState>();
    lblCheck = new QLabel(QStringLiteral("Check"), panel);
    lblCheck->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    design.place(*lblCheck, 120, 3170, 2400, 280, headingFont);
    lstCheck = new QListWidget(panel);
    lstCheck->setFlow(QListView::LeftToRight);
    lstCheck->setWrapping(true);
    lstCheck->setResizeMode(QListView::Adjust);
    lstCheck->setTextElideMode(Qt::ElideNone);
    lstCheck->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lstCheck->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without focus, keys stay in the call field and a click on an item does not take focus from
    // it.
    lstCheck->setFocusPolicy(Qt::NoFocus);
    lstCheck->setAccessibleName(kCheckListName);
    lstCheck->setToolTip(
        QStringLiteral("Known calls that contain the call typed; worked ones first, then calls one "
                       "character off. Alt+Down and Alt+Up choose one and Enter takes it, or click it; "
                       "Alt+K says how many."));
    design.place(*lstCheck, 120, 3460, 2400, 990, textFont);
}

void Form1::addCallHistoryItem(QMenu& options) {
    mnuCallHistory = options.addAction(QStringLiteral("Call &History Section"));
    mnuCallHistory->setCheckable(true);
    mnuCallHistory->setToolTip(QStringLiteral("Offer the section a station sent before; confirm it by ear."));
    // The choice is stored as "1" or "0". Turning it on reads the history file again, and focus
    // returns to the call field either way.
    connect(mnuCallHistory, &QAction::toggled, this, [this](bool on) {
        services_.settings.setValue(kCallHistorySetting, on ? "1" : "0");
        check_->historyOn = on;
        if (on) loadCallHistory();
        txtCall->setFocus();
    });
}

void Form1::connectCheckList() {
    connect(txtCall, &QLineEdit::textChanged, this, [this] { refreshCheckList(); });
    connect(lstCheck, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { takeCheckedCall(item->text()); });
}

void Form1::loadCheckData() {
    const std::string working = state_.folders.WorkingFolder;
    const std::string installed = installedCheckFile;
    Files& files = services_.files;
    // Reading and indexing the file takes a few tens of milliseconds: the window starts
    // meanwhile, with the worked calls only.
    check_->loading = std::async(std::launch::async, [this, &files, working, installed] {
        LoadedCheckFile loaded = loadCheckFile(files, working, installed);
        QMetaObject::invokeMethod(
            this, [this] { takeLoadedCheckFile(); }, Qt::QueuedConnection);
        return loaded;
    });
    // Anything but "1", including a missing setting, leaves the history off.
    check_->historyOn = services_.settings.value(kCallHistorySetting, "0") == "1";
    mnuCallHistory->setChecked(check_->historyOn);
    if (check_->historyOn) loadCallHistory();
}

void Form1::takeLoadedCheckFile() {
    // get may be called only once on a future, so any later call returns here at once.
    if (!check_->loading.valid()) return;
    // If the queued call arrives before the task has returned its value, get waits for it.
    const LoadedCheckFile loaded = check_->loading.get();
    // The tool tip tells one of three cases: the read failed; no file was found (no error and no
    // calls); or how many calls were loaded, with damaged lines mentioned only when there were
    // some.
    if (!loaded.error.empty())
        check_->source = loaded.path + ": " + loaded.error;
    else if (!loaded.calls)
        check_->source = "No check file: put MASTER.SCP in the working folder or install hamradio-files";
    else
        check_->source = loaded.path + ": " + std::to_string(loaded.calls->size()) + " calls" +
                         (loaded.damagedLines > 0
                              ? ", " + std::to_string(loaded.damagedLines) + " damaged lines skipped"
                              : std::string());
    lblCheck->setToolTip(qtText(check_->source));
    // Without calls, the list keeps the known calls it already had, and the list is still
    // refreshed.
    if (loaded.calls) check_->list.setKnownCalls(loaded.calls);
    refreshCheckList();
}

// Each call takes one cell of a grid of kCheckColumns columns, as many rows as the list's height
// holds whole.
QSize Form1::checkCellSize() const {
    // The row is the font height plus 2 pixels. One pixel of width is held back before dividing,
    // and the result is at least 1, so a tiny list still gives a valid cell. For example, a
    // viewport 301 wide gives cells 100 wide.
    const int rowHeight = QFontMetrics(lstCheck->font()).height() + 2;
    return {std::max(1, (lstCheck->viewport()->width() - 1) / kCheckColumns), rowHeight};
}

std::size_t Form1::checkRowsThatFit() const {
    // This counts cells, not rows, and there is at least one row even when the viewport is shorter
    // than a cell. A viewport 130 high with 18-pixel rows holds 7 rows, so 21 calls are asked for.
    const int rows = std::max(1, lstCheck->viewport()->height() / checkCellSize().height());
    return static_cast<std::size_t>(rows * kCheckColumns);
}

void Form1::refreshCheckList() {
    const std::string typed = textOf(*txtCall);
    check_->list.followLog(state_.logbook.log);
    // Only as many calls as fit are asked for. The typed text and both counts are kept so Alt+K
    // can report this check later.
    const CheckResult result = check_->list.check(typed, checkRowsThatFit());
    check_->checked = typed;
    check_->matches = result.matches;
    check_->nearMisses = result.nearMisses;

    const QSize cell = checkCellSize();
    // The items are rebuilt on every change of the call, which also clears the row that Alt+Down
    // chose.
    lstCheck->clear();
    for (const CheckEntry& entry : result.shown) {
        auto* item = new QListWidgetItem(qtText(std::string(entry.call)), lstCheck);
        QFont font = lstCheck->font();
        QString said = item->text();
        // A near miss is italic and blue. A worked call is bold, and dark red only when its kind
        // is Worked, so a worked near miss stays blue. The spoken text gets the same marks in
        // words.
        if (entry.kind == CheckKind::NearMiss) {
            font.setItalic(true);
            item->setForeground(kNearMissColour);
            said += QStringLiteral(" one off");
        }
        if (entry.worked) {
            font.setBold(true);
            if (entry.kind == CheckKind::Worked) item->setForeground(kWorkedColour);
            said += QStringLiteral(" worked");
        }
        item->setFont(font);
        item->setData(Qt::AccessibleTextRole, said);
        item->setSizeHint(cell);
    }
    // Fewer than two characters show the bare heading, the same threshold sayCheckCount uses.
    const bool checked = typed.size() >= 2;
    const QString count = checked ? countText(result.matches, result.nearMisses) : QString();
    lblCheck->setText(checked ? QStringLiteral("Check: ") + count : QStringLiteral("Check"));
    lstCheck->setAccessibleDescription(count);
}

void Form1::takeCheckedCall(const QString& call) {
    // Focus is restored and the chosen row is cleared before the text changes. Setting the text
    // then fires textChanged, which refreshes the list for the chosen call, and the cursor is put
    // after the last character.
    txtCall->setFocus();
    lstCheck->setCurrentRow(-1);
    txtCall->setText(call);
    txtCall->setCursorPosition(static_cast<int>(call.size()));
}

void Form1::sayCheckCount() {
    if (check_->checked.size() < 2) {
        showMessage(QStringLiteral("Check: type two characters or more of a call"));
        return;
    }
    showMessage(qtText("Check " + check_->checked + ": ") + countText(check_->matches, check_->nearMisses));
}

// In the call field Alt+Down and Alt+Up choose a call of the check list (said to screen
// readers) and Enter takes it; typing chooses none again. Alt+K says the count anywhere.
std::optional<bool> Form1::routeCheckListKey(const QKeyEvent& key) {
    // Alt+K is handled whichever widget has focus. Every other key returns nullopt unless the call
    // field has focus.
    if (key.modifiers() == Qt::AltModifier && key.key() == Qt::Key_K) {
        sayCheckCount();
        return true;
    }
    if (!txtCall->hasFocus()) return std::nullopt;
    const int row = lstCheck->currentRow();
    const bool step = key.modifiers() == Qt::AltModifier && (key.key() == Qt::Key_Down || key.key() == Qt::Key_Up);
    if (step) {
        // Down stops at the last row, and Up stops at -1, which chooses none. With an empty list,
        // Down also gives -1, so no item is announced.
        const int next = key.key() == Qt::Key_Down ? std::min(row + 1, lstCheck->count() - 1) : std::max(row - 1, -1);
        lstCheck->setCurrentRow(next);
        if (const QListWidgetItem* item = lstCheck->currentItem())
            messageNotice->announce(item->data(Qt::AccessibleTextRole).toString());
        return true;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Enter takes the chosen call only when no modifier other than the keypad's is held and a row
    // is chosen; otherwise it returns nullopt.
    if (enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && row >= 0) {
        if (const QListWidgetItem* item = lstCheck->currentItem()) takeCheckedCall(item->text());
        return true;
    }
    return std::nullopt;
}

}  // namespace topband
