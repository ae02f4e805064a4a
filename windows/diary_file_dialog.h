#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The diary's file dialog (EDITFILE): lists the pages and takes a page's name; its buttons
// hand the name back to the editor, which loads, discards or saves and then hides the
// dialog. Shown without blocking the editor.
class DiaryFileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Choice { Load, Discard, Save };

    explicit DiaryFileDialog(QWidget* parent = nullptr);

    // Puts the proposed name into the name box, lists the pages and shows the dialog.
    void Propose(const std::string& name);

signals:
    // "読込", "破棄" or "保存" was pressed with this name in the name box.
    void chosen(DiaryFileDialog::Choice choice, const std::string& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListPages();
    void Choose(Choice choice);

    QListWidget* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
};
