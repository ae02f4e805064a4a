#include "windows/enter_key_filter.h"

#include <QKeyEvent>
#include <QWidget>
#include <vector>

#include "windows/enter_key.h"

bool EnterKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (!IsEnterPress(event)) return false;
    onEnter_(watched);
    return true;
}

void MoveFocusOnEnter(QObject* parent, std::initializer_list<std::pair<QObject*, QWidget*>> steps)
{
    const std::vector<std::pair<QObject*, QWidget*>> chain(steps);
    auto* filter = new EnterKeyFilter(parent, [chain](QObject* box) {
        for (const auto& [from, to] : chain)
            if (from == box) to->setFocus();
    });
    for (const auto& step : chain) filter->Watch(step.first);
}
