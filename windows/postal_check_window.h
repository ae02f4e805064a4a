#pragma once

#include <QDialog>
#include <vector>

#include "address/postal_code_check.h"

class AddressBookWindow;
class QLabel;
class QListWidget;
class QPushButton;

// "郵便番号点検" (PostalCheckWindow), opened modally from the conversion window: every live
// record whose postal code is missing, short or of another town than its address, with the
// code the dictionary proposes. The ticked records are rewritten, each in one write.
class PostalCheckWindow : public QDialog {
    Q_OBJECT
public:
    PostalCheckWindow(AddressBookWindow& book, PostalDictionary& dictionary, QWidget* parent);

private:
    void ShowProposals();
    void TickAll(bool ticked);
    void Rewrite();

    AddressBookWindow& bookWindow_;
    PostalDictionary& dictionary_;
    std::vector<PostalProposal> proposals_;

    QLabel* Label1;
    QListWidget* List1;
    QPushButton *Command1, *Command2, *Command3, *Command4;
};

// The conversion window's button "郵便番号点検" (PostalCheck), which opens the check; it says
// that the dictionary is missing when its table is not there.
QPushButton* NewPostalCheckButton(AddressBookWindow& book, QWidget* parent);
