#pragma once

#include <QWidget>
#include <array>

#include "address/address_book.h"
#include "address/address_file.h"
#include "core/context.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class PostalCodeAssist;

// The address book "住所録" (TOMOKA9): one address at a time from JYUSHO.DAT, which stays
// open while the window is open. The actions live in AddressBook; the window copies its
// boxes into it before an action and shows its boxes again afterwards. The main window
// creates it with new, sets Qt::WA_DeleteOnClose and shows it (one at a time).
class AddressBookWindow : public QWidget {
    Q_OBJECT
public:
    explicit AddressBookWindow(Context& context, QWidget* parent = nullptr);
    ~AddressBookWindow() override;

    AddressBook& Book() { return book_; }
    // Boxes into the book, and the book back into the boxes.
    void PullBoxes();
    void PushBoxes();
    // Text14: the name of the current single-sheet print format.
    void ShowFormatName();
    // The postal-code dictionary at the postal-code and address boxes.
    PostalCodeAssist& Postal() { return *postal_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void BuildMenus();
    void Connect();
    // Runs an action of the book between copying the boxes in and out.
    template <typename Action>
    void Run(Action action);
    QLineEdit* Box(AddressField field) const { return fieldBoxes_[static_cast<int>(field)]; }
    QLineEdit* SelectedClipboardBox() const;

    void OnSearch();
    void OnCopy(bool cut);
    void OnPaste(int index);
    void OnConvert();
    void OnEnd();

    void OnPrint();
    void OnNewYearCard();
    void OnLabel();
    void OnSenderLabels();
    void OnList();
    void OnSettings();

    Context& context_;
    AddressFile file_;
    AddressBook book_;
    std::array<QLineEdit*, kAddressFieldCount> fieldBoxes_{};
    std::array<QLineEdit*, 13> enterChain_{};

    QLineEdit* Text1;  // record number
    QLineEdit *Text2, *Text3, *Text4, *Text5, *Text6, *Text7, *Text8;
    std::array<QLineEdit*, 4> Text9;
    QLineEdit *Text10, *Text11, *Text12, *Text13, *Text14;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6, *Command7, *Command8,
        *Command9, *Command10, *Command11, *Command13;
    QMenuBar* menuBar;
    QMenu* HENSYU;
    QAction *COPY, *KIRITORI, *PAST;
    QMenu* HARITUKE;
    QAction *SASIDASHI, *SETTEI, *HENKAN, *SETUMEI;
    PostalCodeAssist* postal_;
};
