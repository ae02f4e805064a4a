#pragma once

#include <QWidget>

#include "core/context.h"
#include "core/print_settings_files.h"

class QComboBox;
class QFontComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The part of "宛名印刷用登録" (TOMOKA10) for the paper: the paper and the layout of the current
// single-sheet format (text lines or the vertical address side, its font and fine
// adjustment, a preview with a sample address) and the paper of the label sheets. Shows the
// stored values; Save() takes what the boxes hold and writes the paper-settings files.
class PaperSettingsPanel : public QWidget {
    Q_OBJECT
public:
    PaperSettingsPanel(Context& context, QWidget* parent);

    void ShowFormat(int index);
    std::vector<SettingsFileFailure> Save();

private:
    void BuildControls();
    // The shown format's values as the boxes hold them.
    FormatPaper ShownFormat() const;
    void ShowPaper(QComboBox* combo, QLineEdit* width, QLineEdit* height, const PaperSize& paper);
    void PreviewFormat();
    // The millimetre label sheet: shown, as the boxes hold it, filled from a product or a
    // saved sheet, saved under a name, and previewed as an alignment page.
    void ShowSheet(const MillimetreSheet& sheet);
    MillimetreSheet ShownSheet() const;
    void FillSheetChoices();
    void ChooseSheet(int index);
    void SaveSheetAs();
    void PreviewAlignment();

    Context& context_;
    int format_ = 0;
    QGroupBox *Frame3 = nullptr, *Frame4 = nullptr;
    QComboBox *Combo1 = nullptr, *Combo2 = nullptr, *Combo4 = nullptr;
    QFontComboBox* Combo3 = nullptr;
    QLineEdit *Text20 = nullptr, *Text21 = nullptr, *Text22 = nullptr, *Text23 = nullptr;
    QLineEdit *Text24 = nullptr, *Text25 = nullptr;
    QPushButton* Command5 = nullptr;
    QRadioButton *Option5 = nullptr, *Option6 = nullptr;
    QComboBox* Combo5 = nullptr;
    QLineEdit *Text26 = nullptr, *Text27 = nullptr, *Text28 = nullptr, *Text29 = nullptr, *Text30 = nullptr,
              *Text31 = nullptr, *Text32 = nullptr, *Text33 = nullptr, *Text34 = nullptr;
    QPushButton *Command6 = nullptr, *Command7 = nullptr;
    // The sender's postal code and side, and the numbers of the vertical side.
    QComboBox *senderCode_ = nullptr, *senderSide_ = nullptr, *verticalNumbers_ = nullptr;
};
