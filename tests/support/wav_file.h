#pragma once

#include <cstdint>
#include <string>

// WAV files for the voice tests.
inline void PutLittleEndian(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The header of a mono PCM WAV whose data chunk claims dataBytes.
inline std::string WavHeader(uint32_t dataBytes, int rate, int bits = 16)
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
inline std::string MakeWav(double seconds, int rate = 22050)
{
    const uint32_t samples = static_cast<uint32_t>(seconds * rate);
    std::string wav = WavHeader(samples * 2, rate);
    for (uint32_t i = 0; i < samples; ++i) PutLittleEndian(wav, (i / 50) % 2 ? 0x0800 : 0xF800, 2);
    return wav;
}
