#include "platform/qt_print/run_preview_dialog.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>

namespace {

QPushButton* NewButton(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

RunPreviewDialog::RunPreviewDialog(QPrinter& printer, const QString& title, Paint paint, QWidget* parent)
    : QDialog(parent),
      paint_(std::move(paint)),
      view_(new QPrintPreviewWidget(&printer, this)),
      pageNumber_(new QLabel(this))
{
    setObjectName("RunPreview");
    setWindowTitle(title);
    pageNumber_->setObjectName("PreviewPageNumber");
    QPushButton* previous = NewButton(this, "PreviewPrevious", "前頁");
    QPushButton* next = NewButton(this, "PreviewNext", "次頁");
    QPushButton* whole = NewButton(this, "PreviewWhole", "頁全体");
    QPushButton* print = NewButton(this, "PreviewPrint", "印刷");
    QPushButton* close = NewButton(this, "PreviewClose", "閉じる");
    print->setDefault(true);

    auto* buttons = new QHBoxLayout;
    for (QWidget* widget : {static_cast<QWidget*>(previous), static_cast<QWidget*>(pageNumber_),
                            static_cast<QWidget*>(next), static_cast<QWidget*>(whole)})
        buttons->addWidget(widget);
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(view_, 1);
    view_->setViewMode(QPrintPreviewWidget::SinglePageView);
    view_->setZoomMode(QPrintPreviewWidget::FitInView);

    connect(view_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) { paint_(*target); });
    connect(view_, &QPrintPreviewWidget::previewChanged, this, [this] { ShowPageNumber(); });
    connect(previous, &QPushButton::clicked, this, [this] {
        view_->setCurrentPage(CurrentPage() - 1);
        ShowPageNumber();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        view_->setCurrentPage(CurrentPage() + 1);
        ShowPageNumber();
    });
    connect(whole, &QPushButton::clicked, this, [this] { view_->fitInView(); });
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 760);
    view_->updatePreview();
}

int RunPreviewDialog::PageCount() const
{
    return view_->pageCount();
}

int RunPreviewDialog::CurrentPage() const
{
    return view_->currentPage();
}

void RunPreviewDialog::ShowPageNumber()
{
    pageNumber_->setText(QString::number(CurrentPage()) + " / " + QString::number(PageCount()));
}
