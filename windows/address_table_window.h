#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "core/context.h"

class AddressBookWindow;
class AddressTableModel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "住所一覧表" (AddressTable): every live record of the address book as a row, ordered by any
// column (the reading by default), narrowed by a text and by the card marks, one row or many
// chosen. A double click shows the record in the address book; records the address book
// writes are shown again. "賀状印刷" prints the chosen rows (or, when none is chosen, every row
// shown) as New Year cards in one print run. The address book owns it and closes it first.
class AddressTableWindow : public QWidget {
    Q_OBJECT
public:
    AddressTableWindow(Context& context, AddressBookWindow& book);

    // Records the address book wrote, appended or deleted.
    void RecordsWritten(const std::vector<std::int32_t>& records);
    // The file changed as a whole (an import, an erase, a carry-over).
    void Reload();
    // The chosen rows' record numbers, in the rows' order.
    std::vector<std::int32_t> ChosenRecords() const;

private:
    void BuildControls();
    void ApplyFilter();
    void ShowCounts();
    void ShowChosenRecord();
    void OnCardRun();
    // The records a run prints: the chosen rows, or with none chosen and the user agreeing,
    // every row shown; empty to print nothing.
    std::vector<std::int32_t> RecordsToPrint();

    Context& context_;
    AddressBookWindow& book_;
    AddressTableModel* model_;
    QTableView* view_;
    QLineEdit* filterText_;
    std::array<QComboBox*, 3> markTests_{};
    std::array<QLineEdit*, 3> markValues_{};
    QLabel* counts_;
    QCheckBox* labelsToo_;
    QCheckBox* excludeHandMarks_;
    QPushButton *cardRun_, *showRecord_, *close_;
};
