#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>
#include <memory>

#include "address/progress.h"

class QProgressDialog;
class QWidget;

// A progress dialog for batch work: it appears only when the work runs longer than half a
// second, shows how far it got, keeps the windows repainting and can offer a Cancel button.
// The work reports through the ProgressFunction, at most twenty times a second.
class BatchProgress {
public:
    BatchProgress(QWidget* parent, const QString& title, bool cancellable);
    ~BatchProgress();

    // Shows the positions as "n / total" with a bar (work that knows its size).
    void SetTotal(std::int64_t total);
    // also gets every reported position (to show it in a box as well).
    ProgressFunction Function(std::function<void(std::int64_t)> also = {});

private:
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer timer_;
    std::int64_t total_ = 0;
};
