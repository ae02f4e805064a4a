#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPrinter;
class QPrintPreviewWidget;

// The preview of a whole print run, page by page, before it is printed: "印刷" closes it
// accepted (the caller prints), "閉じる" and Esc close it rejected. Nothing is printed here.
class RunPreviewDialog : public QDialog {
    Q_OBJECT
public:
    using Paint = std::function<void(QPrinter&)>;
    RunPreviewDialog(QPrinter& printer, const QString& title, Paint paint, QWidget* parent = nullptr);

    int PageCount() const;
    int CurrentPage() const;

private:
    void ShowPageNumber();

    Paint paint_;
    QPrintPreviewWidget* view_;
    QLabel* pageNumber_;
};
