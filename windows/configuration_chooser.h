#pragma once

#include <QWidget>

#include "core/context.h"

class QComboBox;
class QFileSystemModel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeView;

// The chooser TOMOKA2 ("変身"): a place list and a directory tree stand in for drives and
// directories; the file list shows the "*.CFG" files of the chosen directory. One click
// on a file loads that configuration.
class ConfigurationChooser : public QWidget {
    Q_OBJECT

public:
    ConfigurationChooser(Context& context, QWidget* parent = nullptr);

    // Shows the chooser on the current directory.
    void Open();
    // Lists the configuration files of a directory.
    void ShowDirectory(const QString& path);

private:
    void PickFile(QListWidgetItem* item);

    Context& context_;
    QComboBox* Drive1 = nullptr;
    QTreeView* Dir1 = nullptr;
    QListWidget* File1 = nullptr;
    QPushButton* Command1 = nullptr;
    QFileSystemModel* directories_ = nullptr;
};
