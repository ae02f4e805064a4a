#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "core/context.h"
#include "schedule/calendar.h"
#include "schedule/schedule_review.h"

class ScheduleTidyWindow;
class ArchiveViewerWindow;

// TOMOKA5 "予定確認": the schedule file as two sorted lists (appointments, X-days) with a
// three-month calendar; the file is written back only by "結果保存". The lists live in a
// ScheduleReview; the window shows them and passes the user's changes on to it.
class ScheduleReviewWindow : public QWidget {
public:
    using ListKind = ScheduleReview::List;

    explicit ScheduleReviewWindow(Context& context, QWidget* parent = nullptr);

    // Loads the schedule file, empties the boxes and shows this month (the constructor does it).
    void Open();
    // Moves the past lines of one list to the archive; the tidy window's buttons call it.
    void ArchivePastLines(ListKind kind);
    ScheduleTidyWindow* OpenTidyWindow();
    ArchiveViewerWindow* OpenArchiveViewer();

    const ScheduleContent& Content() const { return review_.Content(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildCalendar();
    void PaintCalendar();
    void StepCalendar(int step);

    QListWidget* ListOf(ListKind kind) const { return kind == ListKind::Appointments ? List1 : List2; }
    void ShowLines(ListKind kind);
    void InsertLine(ListKind kind, const std::string& line);
    void RemoveRow(ListKind kind, int row);
    void ClearSelection(ListKind kind);
    void ClearBoxes();

    void SplitIntoBoxes(QListWidgetItem* item);
    void OnEnter(QObject* box);
    // Puts the boxes into the list in place of the given row (-1: as a new line); false when
    // a date is rejected.
    bool ChangeOrAdd(ListKind kind, int row);
    void Delete(ListKind kind);
    void MarkXdayDone();
    // Before the boxes are replaced or the window closes: typed text in them is asked about
    // ("変更を保存しますか？"); Yes puts it into the list the boxes came from.
    enum class Leave { Unchanged, Adopted, Dropped, Stay };
    Leave LeaveEditedBoxes();
    ScheduleLineParts ShownBoxes() const;
    bool WriteSchedule();
    void Save();
    void Cancel();
    void CloseDecided();

    Context& context_;
    ScheduleReview review_;  // the lists being edited
    CalendarModel calendar_;
    int calendarYear_ = 2000;
    int calendarMonth_ = 1;
    QPointer<ScheduleTidyWindow> tidy_;
    // The line the boxes were filled from (none for typed text) and its list.
    QListWidgetItem* loadedItem_ = nullptr;
    ListKind loadedKind_ = ListKind::Appointments;
    bool closing_ = false;  // a button has decided the close already

    std::array<QPushButton*, 3> Command6;
    std::array<QLabel*, 21> Label2;
    std::array<QLabel*, CalendarModel::kCells> Label3;
    QPushButton *Command7, *Command8, *Command11, *Command12;
    QListWidget *List1, *List2;
    QLineEdit *Text1, *Text2, *Text3, *Text4;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command9, *Command10;
};
