#include "platform/qt/qt_help_viewer.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>

#include "tests/support/test_world.h"

namespace {

QTextBrowser* HelpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == "TOMOHELP") return qobject_cast<QTextBrowser*>(widget);
    return nullptr;
}

QString ShownPage()
{
    QTextBrowser* window = HelpWindow();
    return window ? window->source().fileName() : QString();
}

class QtHelpViewerTest : public TempDirTest {
protected:
    QtHelpViewer viewer;
};

TEST_F(QtHelpViewerTest, WithoutTheHelpFileShowsOwnPagesInOneWindow)
{
    viewer.OpenIndex("TOMOKA.HLP");
    QTextBrowser* window = HelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "操作説明");
    EXPECT_EQ(ShownPage(), "index.html");
    EXPECT_FALSE(window->toPlainText().isEmpty());

    viewer.OpenIndex("MEIBOROK.HLP");
    EXPECT_EQ(HelpWindow(), window);
    EXPECT_EQ(ShownPage(), "address.html");
    viewer.OpenIndex("OTHER.HLP");
    EXPECT_EQ(ShownPage(), "index.html");
    viewer.OpenIndex("");
    EXPECT_EQ(ShownPage(), "index.html");
}

TEST_F(QtHelpViewerTest, EscapeClosesTheHelp)
{
    viewer.OpenIndex("TOMOKA.HLP");
    QTextBrowser* window = HelpWindow();
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(QtHelpViewerTest, NeverHandsAProgramToTheDesktop)
{
    WriteBytes("TOMOKA.HLP", "#!/bin/sh\ntouch RAN\n");
    QFile::setPermissions("TOMOKA.HLP", QFile::permissions("TOMOKA.HLP") | QFile::ExeOwner);
    viewer.OpenIndex("TOMOKA.HLP");
    EXPECT_EQ(ShownPage(), "index.html");
    EXPECT_FALSE(QFile::exists("RAN"));
}

TEST(HelpPages, EveryPageIsReachedAndEveryLinkLeadsToAPage)
{
    QtHelpViewer viewer;  // registers the pages
    const QStringList pages = QDir(":/help").entryList({"*.html"});
    ASSERT_GE(pages.size(), 6);
    QStringList reached;
    const QRegularExpression link(R"(href="([^"#]+))");
    for (const QString& page : pages) {
        QFile file(":/help/" + page);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(html.contains("<title>")) << page.toStdString();
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(pages.contains(target)) << page.toStdString() << " links to " << target.toStdString();
            if (page == "index.html") reached << target;
        }
        if (page != "index.html") {
            EXPECT_TRUE(html.contains(R"(href="index.html")")) << page.toStdString();
        }
    }
    for (const QString& page : pages) {
        if (page != "index.html") {
            EXPECT_TRUE(reached.contains(page)) << page.toStdString();
        }
    }
}

}  // namespace
