#pragma once

#include <QWidget>
#include <string>

#include "core/context.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The talk window: each line typed into Text1 and sent with Enter is answered by the
// character in the main window's speech box.
class TalkWindow : public QWidget {
public:
    explicit TalkWindow(Context& context, QWidget* parent = nullptr);

    // The caption and the invitation text, set by the main window's talk button before it
    // shows the window.
    void Prepare(const std::string& caption, const std::string& invitation);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void SendLine();
    void StopTalking();

    Context& context_;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Command1;
};
