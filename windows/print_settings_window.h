#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <map>

#include "core/context.h"

class PaperSettingsPanel;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// "宛名印刷用登録" (TOMOKA10): the sender, the printing options, the single-sheet formats and
// the label-sheet layout, saved to their three files by "設定記録". Modal.
class PrintSettingsWindow : public QDialog {
    Q_OBJECT

public:
    explicit PrintSettingsWindow(Context& context, QWidget* parent = nullptr);

    // "設定中止", Esc and the frame: asks first when a box differs from what it showed.
    void reject() override;

signals:
    // The name of the format now current, for the address book's format box.
    void formatShown(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowSettings();
    void ShowFormat();
    void ChooseFormat(int value);
    // Enter in a number box: the value read from the box, kept within the scroll bar's range.
    void TakeNumber(QLineEdit* box, QScrollBar* scroll);
    void ChoosePrinter();
    // "設定記録" without closing: false when the user declined to write.
    bool Store();
    void Save();
    // The boxes of the shown single-sheet format, here and in the paper part.
    QList<QWidget*> FormatControls() const;
    QList<QWidget*> AllControls() const;
    void RememberShown(const QList<QWidget*>& controls);
    // Before the given controls are replaced: asks "変更を保存しますか？" when one differs
    // from what it showed; Yes stores everything. False when the user stays.
    bool LeaveChanged(const QList<QWidget*>& controls);
    bool ConfirmUnwritableCharacters();
    std::array<QLineEdit*, 10> LayoutBoxes() const;

    Context& context_;

    QLineEdit *Text1, *Text2, *Text3, *Text4;  // sender
    QLineEdit *Text5, *Text6, *Text7, *Text8;  // top margin, left margin, lines after the addressee, name
    QLineEdit* Text11;                         // current format
    QLineEdit *Text19, *Text9, *Text10, *Text12, *Text13, *Text14, *Text15, *Text16, *Text17, *Text18;
    QGroupBox *Frame1, *Frame2;
    QRadioButton *Option1, *Option2, *Option3, *Option4;
    QScrollBar *VScroll1, *VScroll2, *VScroll3, *VScroll4;
    QPushButton *Command1, *Command2, *Command4;
    PaperSettingsPanel* paperPanel_ = nullptr;  // the paper, beside the boxes above
    std::map<const QWidget*, QString> shown_;   // what each entry control showed when filled
};
