#pragma once

#include <QDialog>
#include <optional>
#include <vector>

#include "address/csv_layout.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

// The preview of a CSV file that is not the address book's own: its first rows in a table,
// a field chosen above each column, and whether the first row is a header to be skipped.
// Opened from the conversion window before such a file is imported.
class CsvLayoutDialog : public QDialog {
    Q_OBJECT
public:
    CsvLayoutDialog(const CsvPreview& preview, const CsvLayout& guess, QWidget* parent = nullptr);

    CsvLayout Layout() const;

    // Shows the dialog; the layout chosen, or nullopt on Cancel.
    static std::optional<CsvLayout> Ask(const CsvPreview& preview, const CsvLayout& guess, QWidget* parent);

private:
    void ShowHeaderRow();

    QCheckBox* header_;
    QTableWidget* table_;
    std::vector<QComboBox*> fields_;
};
