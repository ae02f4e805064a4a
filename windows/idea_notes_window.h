#pragma once

#include <QWidget>

#include "core/context.h"

class QAction;
class QLineEdit;
class QListWidget;
class QMenu;
class QMenuBar;
class QPushButton;

// The idea-note list (TOMOKA7): notes of "TOMOKA.ADI" edited in a box, adopted, deleted,
// then saved or dropped.
class IdeaNotesWindow : public QWidget {
public:
    explicit IdeaNotesWindow(Context& context, QWidget* parent = nullptr);

    // What the main window's idea-note button does: reads the file into the list and shows
    // the window; a window already open is only brought to the front.
    void Open();

    void Adopt();
    void DeleteSelected();
    void Save();
    void Cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void LoadList();
    void ShowSelectedNote();
    void ForgetSelection();
    std::vector<std::string> Notes() const;

    Context& context_;
    QMenuBar* menuBar_;
    QMenu* Menuedit;
    QListWidget* List1;
    QLineEdit* Text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;
};
