#include "windows/postal_town_choice.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "address/postal_code_text.h"
#include "windows/new_button.h"
#include "windows/qt_glue.h"
#include "windows/window_behaviour.h"

PostalTownChoice::PostalTownChoice(const std::vector<PostalTown>& towns, QWidget* parent) : QDialog(parent)
{
    setObjectName("PostalTownChoice");
    setWindowTitle(QString::fromUtf8("郵便番号辞書"));
    List1 = new QListWidget(this);
    List1->setObjectName("List1");
    for (const PostalTown& town : towns)
        List1->addItem(ToQt(FormatPostalCode(town.code) + "  " + town.address));
    QPushButton* cancel = NewButton(this, "Command1", "取消");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8("どれですか？"), this));
    layout->addWidget(List1);
    layout->addWidget(cancel);
    // A click or Enter chooses; the arrow keys only move through the list.
    const auto choose = [this](QListWidgetItem* item) {
        chosen_ = List1->row(item);
        accept();
    };
    connect(List1, &QListWidget::itemClicked, this, choose);
    connect(List1, &QListWidget::itemActivated, this, choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    CloseOnEscape(this, cancel);
    resize(420, 300);
}

int PostalTownChoice::Choose(const std::vector<PostalTown>& towns, QWidget* parent)
{
    if (towns.size() < 2) return towns.empty() ? -1 : 0;
    PostalTownChoice choice(towns, parent);
    return choice.exec() == QDialog::Accepted ? choice.Chosen() : -1;
}
