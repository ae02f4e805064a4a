#include "app/run_program.h"

#include <QDir>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <functional>

#include "app/data_folder.h"
#include "app/folder_lock.h"
#include "app/font_configuration.h"
#include "app/guarded_application.h"
#include "app/program_start.h"
#include "app/quit_signals.h"
#include "app/start_place.h"
#include "core/app_state.h"
#include "platform/qt/desktop_services.h"
#include "platform/qt/helper_voice_player.h"
#include "windows/button_keys.h"
#include "windows/main_window.h"
#include "windows/program_style.h"

namespace {

// Tells why the program cannot start (also on stderr, for a start from a terminal or a
// script) and gives the exit status.
int RefuseToStart(Dialogs& dialogs, const std::string& text, const std::string& title)
{
    std::fprintf(stderr, "%s\n", text.c_str());
    dialogs.Tell(text, title, DialogIcon::Critical);
    return 1;
}

}  // namespace

int RunProgram(int argc, char** argv, const ProgramHooks& hooks)
{
    ReserveLittleForThreads();
    if (const std::optional<int> code = AnswerTextOptions(argc, argv)) return *code;
    // The voice helper starts first: it opens the sound device while the windows are made.
    HelperVoicePlayer voice;
    FontConfigurationPreload fonts;
    GuardedApplication app(argc, argv);
    StartPlace place;
    if (const std::optional<int> code = EnterWorkingFolder(app, place)) return *code;
    UseProgramStyle();
    const ButtonKeys buttonKeys(app);
    // Until the main window exists, a signal only ends the program (also a message box that
    // waits): nothing is loaded yet that could be saved.
    QuitSignals quitSignals([] { QCoreApplication::exit(1); });

    DesktopServices services;
    app.SetReporter(
        [&services](const std::string& text) { services.dialogs.Tell(text, "", DialogIcon::Critical); });
    FolderLock lock(QDir::currentPath());
    if (const FolderLock::Result locked = lock.TryLock(); !locked.locked)
        return RefuseToStart(services.dialogs, locked.message, locked.title);
    // The demo character goes into a new data folder only under the lock.
    place = SeedStartPlace(place, DemoCharacterFolder());
    if (!place.ok) return RefuseToStart(services.dialogs, place.error.toStdString(), "電脳秘書・Tomoka chan");

    AppState state;
    Platform platform = services.With(voice);
    fonts.Wait();
    MainWindow window(state, platform);
    // A signal ends the voice that plays now at once. The exit sequence runs once the action
    // that played it has returned to the event loop, so that it never runs inside another one.
    std::function<void()> endFromOutside = [&window, &voice, &endFromOutside] {
        voice.Interrupt();
        if (voice.IsPlaying())
            QTimer::singleShot(0, &window, endFromOutside);
        else
            window.EndFromOutside();
    };
    quitSignals.SetHandler(endFromOutside);
    app.SetSaveOnFailure([&window] { window.SaveAfterFailure(); });
    // Logging out saves like "おしまい", asking nothing.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&endFromOutside](QSessionManager&) { endFromOutside(); });
    if (hooks.prepared) hooks.prepared(voice, window);
    window.show();
    // The start sequence runs once the window is on screen, so the greeting is seen while
    // its voice plays.
    QTimer::singleShot(0, &window, [&window, &hooks, note = place.seededNote.toStdString()] {
        window.Start();
        if (!note.empty()) window.SetSpeech(window.Speech() + "\n" + note);
        if (hooks.started) hooks.started(window);
    });
    const int status = app.exec();
    app.SetSaveOnFailure({});
    return status;
}
