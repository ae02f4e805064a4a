#include "platform/qt/qt_help_viewer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QStringList>
#include <QTextBrowser>
#include <QUrl>

// The help pages are compiled into this static library; registering them here makes sure
// the linker keeps them.
static void RegisterHelpPages()
{
    Q_INIT_RESOURCE(help);
}

namespace {

// The page of the program's own help that stands in for a help file.
QString OwnPageFor(const std::string& helpFile)
{
    return helpFile == "MEIBOROK.HLP" ? QStringLiteral("address.html") : QStringLiteral("index.html");
}

// The trimmed output of a short command, empty when it fails or takes too long.
QString OutputOf(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// Kinds of file that the desktop would run rather than show.
bool IsProgramType(const QString& mimeType)
{
    static const QStringList kPrograms = {
        "application/x-executable", "application/x-pie-executable",
        "application/x-sharedlib",  "application/x-shellscript",
        "application/x-desktop",    "application/x-ms-dos-executable",
        "application/x-msdownload", "application/vnd.microsoft.portable-executable",
    };
    return kPrograms.contains(mimeType);
}

// True when the desktop has an application registered to show this file.
bool DesktopCanShow(const QFileInfo& file)
{
    if (!file.isFile() || file.isExecutable()) return false;
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    const QString mimeType =
        OutputOf(xdgMime, {QStringLiteral("query"), QStringLiteral("filetype"), file.absoluteFilePath()});
    if (mimeType.isEmpty() || IsProgramType(mimeType)) return false;
    return !OutputOf(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), mimeType}).isEmpty();
}

}  // namespace

QtHelpViewer::QtHelpViewer()
{
    RegisterHelpPages();
}

QtHelpViewer::~QtHelpViewer()
{
    delete window_.data();
}

void QtHelpViewer::OpenIndex(const std::string& helpFile)
{
    const QFileInfo file(QDir::current(), QString::fromStdString(helpFile));
    if (!helpFile.empty() && DesktopCanShow(file) &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())))
        return;
    ShowOwnHelp(OwnPageFor(helpFile));
}

void QtHelpViewer::ShowOwnHelp(const QString& page)
{
    if (!window_) {
        window_ = new QTextBrowser;
        window_->setObjectName(QStringLiteral("TOMOHELP"));
        window_->setWindowTitle(QStringLiteral("操作説明"));
        window_->resize(640, 520);
        // Esc closes the help, as it closes every other window.
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window_);
        QObject::connect(escape, &QShortcut::activated, window_, &QWidget::close);
    }
    window_->setSource(QUrl(QStringLiteral("qrc:/help/") + page));
    window_->show();
    window_->raise();
    window_->activateWindow();
}
