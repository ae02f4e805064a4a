#pragma once

#include <QDialog>
#include <string>

#include "core/context.h"

class DiaryEditorWindow;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The diary's file dialog (EDITFILE): saves the editor's page under a name, loads a page or
// discards the text. Shown without blocking the editor.
class DiaryFileDialog : public QDialog {
public:
    DiaryFileDialog(Context& context, DiaryEditorWindow& editor, QWidget* parent = nullptr);

    // Puts the proposed name into the name box, lists the pages and shows the dialog.
    void Propose(const std::string& name);

    void Load();
    void Discard();
    void Save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListPages();

    Context& context_;
    DiaryEditorWindow& editor_;
    QListWidget* File1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
};
