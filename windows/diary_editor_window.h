#pragma once

#include <QWidget>
#include <string>

#include "core/context.h"
#include "windows/diary_file_dialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The diary editor (EDITFRM): a free text under three date boxes that name its page.
class DiaryEditorWindow : public QWidget {
public:
    explicit DiaryEditorWindow(Context& context, QWidget* parent = nullptr);

    // What the main window's diary button does (after emptying the speech box): shows the
    // editor on today's date; an editor already open is only brought to the front.
    void Open();

    // Shows the name in the year box and the page of that name in the editor (empty when
    // there is none). Asks first when unsaved text would be lost; false when the user keeps
    // it. From the file dialog a page that cannot be loaded is also reported when missing.
    bool LoadTextFile(const std::string& name, bool fromDialog = false);

    // Year box, month and day as two digits, ".NIK".
    std::string DiaryFileName() const;
    std::string DiaryText() const;
    // Empties the text after it was saved or discarded.
    void EmptyText();

    void StepYear();
    void StepMonth();
    void StepDay();
    void ShowFileDialog();
    void Finish();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool MayDropText();
    // What the file dialog's buttons ask for; the dialog is hidden once it is done.
    void OnFileChosen(DiaryFileDialog::Choice choice, const std::string& name);
    bool SavePage(const std::string& name);

    Context& context_;
    DiaryFileDialog* fileDialog_;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
    QPushButton* Command5;
    QPushButton* Command6;
    QPushButton* Command7;
    QPushButton* Command8;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QPlainTextEdit* Text1;
};
