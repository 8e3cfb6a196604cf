// The recent-contacts list and the edit and delete flows of the main window.
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

#include "core/number_text.h"
#include "core/recent_contacts.h"
#include "mainwin/edit_window.h"
#include "core/log_store.h"
#include "mainwin/main_window.h"
#include "window/qt_text.h"

namespace topband {

void Form1::connectList() {
    connect(cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(ListView1, &QTreeWidget::itemClicked, this, [this] { ListView1_ItemClick(); });
    // A row chosen with the arrows offers Edit and Delete as a click does.
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (focusWidget() == ListView1) ListView1_ItemClick();
    });
    connect(ListView1->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { ListView1_ColumnClick(column); });
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->header()->setSectionsClickable(true);
    addHook([this](QObject* watched, QEvent* event) {
        if (watched == ListView1 && event->type() == QEvent::FocusOut) {
            ListView1_LostFocus();
        } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            ListView1_MouseUp(mouse->button(), mouse->position().toPoint());
        }
        return false;
    })
        .watch(*ListView1)
        .watch(*ListView1->viewport());
}

void Form1::Listdisplay() {
    ListView1->clear();
    for (const int number : shownRecordNumbers(state_.logbook.log.ContactCount(), ListAll)) {
        const Contact& contact = state_.logbook.log.record(number);
        QStringList columns;
        for (const std::string& column : listColumns(number, contact)) columns << qtText(column);
        auto* row = new QTreeWidgetItem(columns);
        // A screen reader speaks the current cell, which is the first: it says the whole row.
        row->setData(0, Qt::AccessibleTextRole, qtText(spokenListRow(number, contact)));
        ListView1->addTopLevelItem(row);
    }
}

// Alt+L moves to the list with a row chosen; so do Alt+E and Alt+D while the Edit and Delete
// buttons are hidden, and once they show, those press them. In the list the arrows choose a row
// (the speed keys of the window stand aside), Enter edits it and Delete deletes it; Esc is the
// window's own key. Gives whether the key is swallowed when the list decides it, nothing for the
// other handlers.
std::optional<bool> Form1::routeListKey(const QKeyEvent& key) {
    if (key.modifiers() == Qt::AltModifier) {
        if (key.key() == Qt::Key_E && cmdEdit->isVisible())
            cmdEdit_Click();
        else if (key.key() == Qt::Key_D && cmdDelete->isVisible())
            cmdDelete_Click();
        else if (key.key() == Qt::Key_L || key.key() == Qt::Key_E || key.key() == Qt::Key_D)
            enterList();
        else
            return std::nullopt;
        return true;
    }
    if (focusWidget() != ListView1 || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return std::nullopt;
    switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: cmdEdit_Click(); return true;
        case Qt::Key_Delete: cmdDelete_Click(); return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: return false;
        default: return std::nullopt;
    }
}

void Form1::enterList() {
    ListView1->setFocus(Qt::ShortcutFocusReason);
    QTreeWidgetItem* current = ListView1->currentItem();
    if (current == nullptr) current = ListView1->topLevelItem(0);
    if (current != nullptr) {
        // A screen reader hears of a row when it becomes current in a focused list; the list
        // gaining the focus names only the list. So the row is made current afresh.
        ListView1->setCurrentItem(nullptr);
        ListView1->setCurrentItem(current);
    }
    showListButtons(selectedRecord().has_value());
}

// The rows as the list shows them, whatever their order, for a spreadsheet.
void Form1::mnuCopyListtoClipboard_Click() {
    std::vector<std::string> headings;
    for (int column = 0; column < ListView1->columnCount(); ++column)
        headings.push_back(stdText(ListView1->headerItem()->text(column)));
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < ListView1->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(row);
        std::vector<std::string>& cells = rows.emplace_back();
        for (int column = 0; column < ListView1->columnCount(); ++column) cells.push_back(stdText(item->text(column)));
    }
    services_.ui.setClipboardText(tabSeparatedList(headings, rows));
}

void Form1::cmdList_Click() {
    ListAll = !ListAll;
    cmdList->setText(ListAll ? QStringLiteral("All") : QStringLiteral("Last 20"));
    Listdisplay();
    txtCall->setFocus();
}

// Orders the rows once by the text of the column; rows added later are not kept in order.
void Form1::ListView1_ColumnClick(int column) { ListView1->sortItems(column, Qt::AscendingOrder); }

void Form1::ListView1_ItemClick() { showListButtons(selectedRecord().has_value()); }

void Form1::ListView1_LostFocus() {
    if (selectedRecord()) showListButtons(true);
}

// A right click on a row edits it; below the last row it does nothing.
void Form1::ListView1_MouseUp(Qt::MouseButton button, const QPoint& position) {
    if (button != Qt::RightButton) return;
    QTreeWidgetItem* item = ListView1->itemAt(position);
    if (item == nullptr) return;
    ListView1->setCurrentItem(item);
    cmdEdit_Click();
}

std::optional<int> Form1::selectedRecord() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.size() != 1) return std::nullopt;
    const auto number = parseInteger(stdText(selected.front()->text(0)), 1, state_.logbook.log.ContactCount());
    if (!number) return std::nullopt;
    return static_cast<int>(*number);
}

void Form1::showListButtons(bool shown) {
    cmdEdit->setVisible(shown);
    cmdDelete->setVisible(shown);
}

void Form1::cmdEdit_Click() {
    const auto number = selectedRecord();
    if (!number) return;
    std::optional<Contact> edited;
    {
        frmEditCon window(
            state_, services_, *number, [this, n = *number] { deleteRecord(n); }, this);
        window.exec();
        edited = window.editedContact();
    }
    Listdisplay();
    showListButtons(false);
    // Written and reloaded even when nothing changed, so the window always shows the file.
    storeLog(edited ? withRecordReplaced(state_.logbook.log, *number, std::move(*edited))
                    : state_.logbook.log.records());
    // The next exchange is typed at once: the focus must not stay on a button just hidden.
    txtCall->setFocus();
}

void Form1::cmdDelete_Click() {
    if (const auto number = selectedRecord())
        deleteRecord(*number);
    else
        showListButtons(false);
}

void Form1::deleteRecord(int recordNumber) {
    const MessageAnswer answer =
        services_.ui.messageBox("Are you sure?", "Are you sure?", MessageButtons::YesNo, MessageIcon::Question);
    showListButtons(false);
    if (answer == MessageAnswer::Yes) storeLog(withRecordRemoved(state_.logbook.log, recordNumber));
    txtCall->setFocus();
}

void Form1::storeLog(std::vector<Contact> records) {
    // The file is written from the changed records; only once that worked does the log in
    // memory keep them, so a failed write changes neither.
    std::vector<Contact> before = state_.logbook.log.records();
    state_.logbook.log.replaceAll(std::move(records));
    if (auto written = rewriteLogFromMemory(state_.logbook, state_.folders, services_.files); !written) {
        state_.logbook.log.replaceAll(std::move(before));
        services_.ui.messageBox("Error Saving Log", written.error + "  The log file and the contacts are unchanged.",
                                MessageButtons::Ok, MessageIcon::Critical);
        Listdisplay();
        return;
    }
    mnuopen2();
}

}  // namespace topband
