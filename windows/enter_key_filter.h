#pragma once

#include <QObject>
#include <functional>
#include <initializer_list>
#include <utility>

class QWidget;

// Swallows Enter in the boxes it watches and reports which box it was pressed in.
class EnterKeyFilter : public QObject {
public:
    EnterKeyFilter(QObject* parent, std::function<void(QObject*)> onEnter)
        : QObject(parent), onEnter_(std::move(onEnter))
    {
    }
    void Watch(QObject* box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(QObject*)> onEnter_;
};

// Enter in the first box of each pair is swallowed and moves the focus to the second.
void MoveFocusOnEnter(QObject* parent, std::initializer_list<std::pair<QObject*, QWidget*>> steps);
