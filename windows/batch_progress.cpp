#include "windows/batch_progress.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <algorithm>
#include <climits>

BatchProgress::BatchProgress(QWidget* parent, const QString& title, bool cancellable)
    : dialog_(std::make_unique<QProgressDialog>(parent))
{
    dialog_->setWindowTitle(title);
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setRange(0, 0);
    dialog_->setMinimumDuration(INT_MAX);  // shown by Function, not by its own timer
    if (!cancellable) dialog_->setCancelButton(nullptr);
    dialog_->reset();
    dialog_->hide();
    timer_.start();
}

BatchProgress::~BatchProgress() = default;

void BatchProgress::SetTotal(std::int64_t total)
{
    total_ = std::clamp<std::int64_t>(total, 0, INT_MAX);
    dialog_->setRange(0, static_cast<int>(total_));
}

ProgressFunction BatchProgress::Function(std::function<void(std::int64_t)> also)
{
    return [this, also](std::int64_t position) {
        if (also) also(position);
        if (total_ > 0) {
            dialog_->setValue(static_cast<int>(std::min(position, total_)));
            dialog_->setLabelText(QString::number(position) + " / " + QString::number(total_));
        } else {
            dialog_->setLabelText(QString::number(position));
        }
        if (!dialog_->isVisible() && timer_.elapsed() >= 500) dialog_->show();
        QCoreApplication::processEvents();
        return !dialog_->wasCanceled();
    };
}
