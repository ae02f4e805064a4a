#include "platform/qt/helper_voice_player.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/voice_messages.h"
#include "tests/support/test_world.h"
#include "tests/support/wav_file.h"
#include "voice_helper/wav_stream.h"

namespace {

class HelperVoicePlayerTest : public TempDirTest {
protected:
    // Seconds of sound one Play handed to the device.
    double Play(const std::string& file)
    {
        player.Play(file);
        return player.LastPlayedSeconds();
    }
    HelperVoicePlayer player;
};

TEST_F(HelperVoicePlayerTest, GoodVoicePlaysWhole)
{
    WriteBytes("GOOD.WAV", MakeWav(0.5));
    EXPECT_NEAR(Play("GOOD.WAV"), 0.5, 0.05);  // resampled from 22050 Hz, a little may be cut
    // The device stays open for the next voice.
    WriteBytes("SHORT.WAV", MakeWav(0.2, 44100));
    EXPECT_NEAR(Play("SHORT.WAV"), 0.2, 0.05);
}

TEST_F(HelperVoicePlayerTest, UnplayableVoicesPlayNothing)
{
    WriteBytes("GOOD.WAV", MakeWav(0.5));
    WriteBytes("BROKEN.WAV", "RIFF\x10\x00\x00\x00WAVEjunkjunkjunk");
    WriteBytes("TEXT.WAV", "this is not a sound");
    WriteBytes("EMPTY.WAV", "");
    WriteBytes("SILENT.WAV", MakeWav(0.0));
    WriteBytes("CUT.WAV", MakeWav(1.0).substr(0, 30));
    ASSERT_GT(Play("GOOD.WAV"), 0);  // what was played before does not count
    for (const char* file :
         {"", "MISSING.WAV", "BROKEN.WAV", "TEXT.WAV", "EMPTY.WAV", "SILENT.WAV", "CUT.WAV"})
        EXPECT_EQ(Play(file), 0) << file;
}

TEST_F(HelperVoicePlayerTest, APipeIsNotOpenedAndTheProgramsSignalsStayItsOwn)
{
    // Opening a pipe for reading would wait for a writer for ever.
    ASSERT_EQ(::mkfifo("PIPE.WAV", 0644), 0);
    EXPECT_EQ(Play("PIPE.WAV"), 0);
    WriteBytes("GOOD.WAV", MakeWav(0.05));
    EXPECT_GT(Play("GOOD.WAV"), 0);
    struct sigaction interrupt {};
    ASSERT_EQ(::sigaction(SIGINT, nullptr, &interrupt), 0);
    EXPECT_EQ(interrupt.sa_handler, SIG_DFL);
}

TEST_F(HelperVoicePlayerTest, AVoiceIsFoundFromTheCurrentDirectoryOfTheMomentItPlays)
{
    ASSERT_EQ(::mkdir("sub", 0755), 0);
    WriteBytes("sub/HERE.WAV", MakeWav(0.1));
    ASSERT_EQ(::chdir("sub"), 0);
    EXPECT_NEAR(Play("HERE.WAV"), 0.1, 0.05);
    ASSERT_EQ(::chdir(".."), 0);
}

TEST_F(HelperVoicePlayerTest, AHelperThatIsGoneOrHangsIsStartedAgainForTheNextVoice)
{
    WriteBytes("GOOD.WAV", MakeWav(0.2));
    for (const int signal : {SIGKILL, SIGSTOP}) {
        SCOPED_TRACE(strsignal(signal));
        const pid_t before = player.HelperProcess();
        ASSERT_GT(before, 0);
        ASSERT_EQ(::kill(before, signal), 0);
        if (signal == SIGKILL) {
            ASSERT_EQ(::waitpid(before, nullptr, 0), before);
        }
        const auto start = std::chrono::steady_clock::now();
        EXPECT_NEAR(Play("GOOD.WAV"), 0.2, 0.05);
        // A hung helper is given a short while to answer, not the ten seconds it once was.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
        EXPECT_GT(player.HelperProcess(), 0);
        EXPECT_NE(player.HelperProcess(), before);
        EXPECT_NE(::kill(before, 0), 0);  // the old one is gone and reaped
    }
}

TEST_F(HelperVoicePlayerTest, AVoiceIsWaitedForAsLongAsItsDataPlaysAtMostAndAnInterruptEndsTheWait)
{
    // A header that claims 1 Hz: four kilobytes that would "last" more than an hour.
    WriteBytes("SLOW.WAV", WavHeader(4000, 1, 8) + std::string(4000, '\x80'));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Play("SLOW.WAV"), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));

    // Hours of real samples (a sparse file) play no longer than the longest voice.
    const uint32_t claimed = 0xFFFFFFF0u;
    WriteBytes("HOURS.WAV", WavHeader(claimed, 44100));
    ASSERT_EQ(::truncate("HOURS.WAV", 44 + static_cast<off_t>(claimed)), 0);
    QTimer::singleShot(300, [this] { player.Interrupt(); });
    start = std::chrono::steady_clock::now();
    EXPECT_EQ(Play("HOURS.WAV"), voice_messages::kLongestVoiceSeconds);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_FALSE(player.IsPlaying());
    // The next voice plays as ever.
    WriteBytes("GOOD.WAV", MakeWav(0.1));
    EXPECT_NEAR(Play("GOOD.WAV"), 0.1, 0.05);
}

TEST(HelperVoicePlayerEnd, TheHelperEndsWithThePlayer)
{
    pid_t helper = -1;
    {
        HelperVoicePlayer player;
        helper = player.HelperProcess();
        ASSERT_GT(helper, 0);
    }
    EXPECT_NE(::kill(helper, 0), 0);  // gone and reaped
}

using WavStreamTest = TempDirTest;

TEST_F(WavStreamTest, ALongVoiceIsReadPieceByPiece)
{
    // A sparse file: a header that claims about 4 GB of samples, and the samples.
    const uint32_t claimed = 0xFFFFFFF0u;
    WriteBytes("LONG.WAV", WavHeader(claimed, 44100));
    ASSERT_EQ(::truncate("LONG.WAV", 44 + static_cast<off_t>(claimed)), 0);
    WavStream wav;
    ASSERT_TRUE(wav.Open("LONG.WAV"));
    EXPECT_EQ(wav.BytesLeft(), claimed);
    std::string piece(65536, 'x');
    EXPECT_EQ(wav.Read(piece.data(), piece.size()), piece.size());
    EXPECT_EQ(wav.BytesLeft(), claimed - piece.size());
    EXPECT_EQ(piece, std::string(65536, '\0'));
}

TEST_F(WavStreamTest, OnlyWholeFramesOfPlainPcmFilesAreRead)
{
    WriteBytes("CUT.WAV", WavHeader(1000, 22050) + std::string(301, 'a'));  // the data ends early
    WavStream cut;
    ASSERT_TRUE(cut.Open("CUT.WAV"));
    EXPECT_EQ(cut.BytesLeft(), 300u);
    WriteBytes("WIDE.WAV", WavHeader(6, 22050, 24) + "abcdef");
    ASSERT_EQ(::mkfifo("PIPE.WAV", 0644), 0);
    for (const char* name : {"WIDE.WAV", "PIPE.WAV", "MISSING.WAV", "."}) {
        WavStream refused;
        EXPECT_FALSE(refused.Open(name)) << name;
    }
}

// The helper, started as the program starts it, stops a voice and ends as soon as the
// program's end of the socket is gone (a program that was killed).
TEST_F(TempDirTest, TheHelperStopsWhenTheProgramIsGone)
{
    WriteBytes("LONG.WAV", MakeWav(20.0));
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
    const pid_t helper = ::fork();
    if (helper == 0) {
        ::dup2(ends[1], STDIN_FILENO);
        ::dup2(ends[1], STDOUT_FILENO);
        ::execl(TOMOKA_VOICE_HELPER, TOMOKA_VOICE_HELPER, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ends[1]);
    ASSERT_TRUE(voice_messages::SendPlay(ends[0], (std::filesystem::current_path() / "LONG.WAV").string()));
    voice_messages::Reply reply;
    ASSERT_TRUE(voice_messages::ReceiveReply(ends[0], reply));
    EXPECT_EQ(reply.kind, voice_messages::kStarted);
    EXPECT_NEAR(reply.seconds, 20.0, 0.1);
    const auto closed = std::chrono::steady_clock::now();
    ::close(ends[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(helper, &status, 0), helper);
    EXPECT_LT(std::chrono::steady_clock::now() - closed, std::chrono::seconds(2));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

TEST_F(TempDirTest, WithoutAnAudioDeviceEveryVoiceIsSilent)
{
    WriteBytes("GOOD.WAV", MakeWav(0.5));
    // The helper reads the driver's name when it starts.
    qputenv("SDL_AUDIODRIVER", "no-such-driver");
    HelperVoicePlayer silent;
    qputenv("SDL_AUDIODRIVER", "dummy");
    for (int i = 0; i < 2; ++i) {
        silent.Play("GOOD.WAV");
        EXPECT_EQ(silent.LastPlayedSeconds(), 0);
    }
}

}  // namespace
