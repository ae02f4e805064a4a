#pragma once

#include <QObject>

#include "address/postal_dictionary.h"
#include "core/context.h"

class QLineEdit;
class QPushButton;
class QWidget;

// The postal-code dictionary in the address book: seven digits typed into the postal-code
// box fill the address box, and the button "住所→〒" finds the code of the address. Without
// the dictionary's table the button says so and typing a code does nothing more.
class PostalCodeAssist : public QObject {
    Q_OBJECT
public:
    PostalCodeAssist(Context& context, QLineEdit* postalBox, QLineEdit* addressBox, QWidget* window);

    PostalDictionary& Dictionary() { return dictionary_; }
    QPushButton* Button() const { return button_; }
    // Shows on the button whether the table is there (after the table has changed).
    void ShowDictionaryState();

private:
    void OnCodeTyped(const QString& text);
    void OnFindCode();
    Dialogs& GetDialogs() { return context_.platform.dialogs; }

    Context& context_;
    PostalDictionary dictionary_;
    QLineEdit* postalBox_;
    QLineEdit* addressBox_;
    QWidget* window_;
    QPushButton* button_;
};

// The caption of a dictionary button when the table is missing.
extern const char kPostalDictionaryMissing[];
