#pragma once

#include <QDialog>
#include <vector>

#include "address/postal_dictionary.h"

class QListWidget;

// Lists the towns a postal code or an address can stand for, for the user to choose one
// ("PostalTownChoice", modal).
class PostalTownChoice : public QDialog {
    Q_OBJECT
public:
    PostalTownChoice(const std::vector<PostalTown>& towns, QWidget* parent);
    // The chosen town's position in the list, -1 when none was chosen.
    int Chosen() const { return chosen_; }

    // Asks when there are several; -1 when the user chose none.
    static int Choose(const std::vector<PostalTown>& towns, QWidget* parent);

private:
    QListWidget* List1;
    int chosen_ = -1;
};
