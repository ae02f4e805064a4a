#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QWidget>

// Lays out a form in a grid: each field is a caption and, in the columns after it, the
// control (or a row of controls) it names. Add returns the grid, so a row reads as a chain.
class CaptionGrid {
public:
    CaptionGrid(QGridLayout* grid, QWidget* captionParent) : grid_(grid), parent_(captionParent) {}

    // The caption at (row, column), the control after it over span columns.
    CaptionGrid& Add(int row, int column, const char* caption, QWidget* control, int span = 1)
    {
        grid_->addWidget(Caption(caption), row, column);
        grid_->addWidget(control, row, column + 1, 1, span);
        return *this;
    }
    CaptionGrid& Add(int row, int column, const char* caption, QLayout* controls, int span = 1)
    {
        grid_->addWidget(Caption(caption), row, column);
        grid_->addLayout(controls, row, column + 1, 1, span);
        return *this;
    }

private:
    QLabel* Caption(const char* text) const { return new QLabel(QString::fromUtf8(text), parent_); }
    QGridLayout* grid_;
    QWidget* parent_;
};
