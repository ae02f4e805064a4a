#include "platform/qt/helper_voice_player.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QtGlobal>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/voice_messages.h"
#include "voice_helper/wav_stream.h"
#include "tests/support/test_world.h"

namespace {

void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The header of a 16-bit mono PCM WAV whose data chunk claims dataBytes.
std::string WavHeader(uint32_t dataBytes, int rate, int bits = 16)
{
    std::string wav = "RIFF";
    PutLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);               // format chunk size
    PutLittleEndian(wav, 1, 2);                // PCM
    PutLittleEndian(wav, 1, 2);                // mono
    PutLittleEndian(wav, rate, 4);             // samples per second
    PutLittleEndian(wav, rate * bits / 8, 4);  // bytes per second
    PutLittleEndian(wav, bits / 8, 2);         // block align
    PutLittleEndian(wav, bits, 2);             // bits per sample
    wav += "data";
    PutLittleEndian(wav, dataBytes, 4);
    return wav;
}

// A 16-bit mono PCM WAV of the given length, filled with a quiet square wave.
std::string MakeWav(double seconds, int rate = 22050)
{
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string wav = WavHeader(samples * 2, rate);
    for (uint32_t i = 0; i < samples; ++i) PutLittleEndian(wav, (i / 50) % 2 ? 0x0800 : 0xF800, 2);
    return wav;
}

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

TEST_F(HelperVoicePlayerTest, AHelperThatIsGoneLeavesEveryVoiceSilentWithoutWaiting)
{
    WriteBytes("GOOD.WAV", MakeWav(0.5));
    ASSERT_GT(player.HelperProcess(), 0);
    ASSERT_EQ(::kill(player.HelperProcess(), SIGKILL), 0);
    ASSERT_EQ(::waitpid(player.HelperProcess(), nullptr, 0), player.HelperProcess());
    for (int i = 0; i < 2; ++i) EXPECT_EQ(Play("GOOD.WAV"), 0);
    EXPECT_EQ(player.HelperProcess(), -1);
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
