/*
 * Turns WAV bytes into clips the mixer can play, and samples back into WAV bytes. FromWav is where
 * loaded files and synthesized 16-bit samples meet: ParseWav checks the header and locates the
 * data, then Decode turns it into floats using the checked layout. Decode does no bounds checks of
 * its own, so it must run after a successful ParseWav on the same bytes. Failures come back as
 * null or false with a message in `error`.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/synth.h"
#include "platform/scene/assets.h"
#include "platform/scene/log.h"

namespace glint {
namespace {

// Little-endian whatever the host: bytes 44 AC 00 00 give 44100. The caller makes sure four bytes
// are there. The top byte is widened to unsigned first, as shifting it as an int could reach the
// sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// Offsets count from the start of the whole image. blockAlign is the bytes of one frame, that is
// one sample for every channel.
struct WavFormat {
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
    bool isFloat = false;
    uint64_t dataOffset = 0;
    uint64_t dataSize = 0;
};

// Walks the RIFF chunks for "fmt " and "data". A data chunk cut short by a damaged file is
// shortened to what is there (with a warning) rather than refused.
bool ParseWav(const std::vector<uint8_t>& b, const std::string& where, WavFormat& f, std::string& error) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0) {
        error = where + ": not a WAV file (no RIFF/WAVE header)";
        return false;
    }
    bool haveFmt = false, haveData = false;
    size_t pos = 12;
    // The walk ends at the first data chunk, so the format must have been seen by then; chunks of
    // other kinds are stepped over.
    while (pos + 8 <= b.size() && !haveData) {
        const uint8_t* c = b.data() + pos;
        uint64_t size = U32(c + 4);
        size_t body = pos + 8;
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16 || body + 16 > b.size()) {
                error = where + ": WAV format chunk is too short";
                return false;
            }
            uint16_t tag = U16(b.data() + body);
            f.channels = U16(b.data() + body + 2);
            f.sampleRate = static_cast<int>(U32(b.data() + body + 4));
            f.blockAlign = U16(b.data() + body + 12);
            f.bits = U16(b.data() + body + 14);
            f.isFloat = tag == 3;
            // The extensible form keeps its real encoding in the first two bytes of the
            // sub-format, 24 bytes into the chunk body.
            if (tag == 0xFFFE && size >= 40 && body + 40 <= b.size()) f.isFloat = U16(b.data() + body + 24) == 3;
            // 1 integer PCM, 3 float, 0xFFFE extensible (its sub-format is one of those two)
            if (tag != 1 && tag != 3 && tag != 0xFFFE) {
                error = where + ": unsupported WAV encoding " + std::to_string(tag) + " (PCM or float expected)";
                return false;
            }
            // A stored rate of 2^31 or more has turned negative in the cast to int, so it is
            // refused here as well.
            if (f.channels <= 0 || f.sampleRate <= 0 || f.blockAlign <= 0) {
                error = where + ": WAV format chunk has zero channels, rate or block size";
                return false;
            }
            const bool known = f.isFloat ? f.bits == 32 : (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
            // Decode relies on this to stay inside a frame: 16-bit stereo needs blocks of at least
            // 4 bytes. Larger blocks pass, and their extra bytes are skipped.
            if (!known || f.blockAlign < f.channels * f.bits / 8) {
                error = where + ": unsupported WAV sample size " + std::to_string(f.bits) + " bits" +
                        (f.isFloat ? " (float)" : "") + " for " + std::to_string(f.channels) + " channels";
                return false;
            }
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFmt) {
                error = where + ": WAV data chunk comes before the format chunk";
                return false;
            }
            // Cannot wrap below zero: the loop condition guarantees that body is at most b.size().
            uint64_t available = b.size() - body;
            if (size > available) {
                Log::Warning("WAV data chunk is cut short (" + std::to_string(available) + " of " +
                                 std::to_string(size) + " bytes); playing what is there",
                             where);
                size = available;
            }
            f.dataOffset = body;
            f.dataSize = size;
            haveData = true;
        }
        pos = body + size + (size & 1);  // chunks are padded to even sizes
    }
    if (!haveFmt) return error = where + ": WAV file has no format chunk", false;
    if (!haveData) return error = where + ": WAV file has no data chunk", false;
    return true;
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out, std::string& error) {
    std::error_code ec;
    // A missing file skips this check and gets its message from the failed open below.
    if (std::filesystem::exists(path, ec) && !Assets::CheckFile(path, error)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = path + ": cannot open file", false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return error = path + ": read error", false;
    return true;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return error = path + ": cannot open for writing", false;
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a disk that fills up at the last moment shows in
    // the test that follows.
    out.close();
    if (!out) return error = path + ": write failed", false;
    return true;
}

}  // namespace

// Every sample as -1..1, interleaved as stored.
static std::vector<float> Decode(const std::vector<uint8_t>& b, const WavFormat& f, int64_t frames) {
    std::vector<float> out(static_cast<size_t>(frames * f.channels));
    const int bytes = f.bits / 8;
    for (int64_t i = 0; i < frames; ++i)
        for (int c = 0; c < f.channels; ++c) {
            // Steps by the stored block size, not by channels times bytes. In 16-bit stereo with
            // 4-byte blocks, frame 3 of channel 1 lies 3 * 4 + 1 * 2 = 14 bytes into the data.
            const uint8_t* p = b.data() + f.dataOffset + static_cast<uint64_t>(i * f.blockAlign + c * bytes);
            float v = 0;
            if (f.isFloat) {
                uint32_t u = U32(p);
                std::memcpy(&v, &u, 4);
                // Must come before the clamp, which would let a NaN through. Infinities become
                // silence too, not full scale.
                if (!std::isfinite(v)) v = 0;
                v = std::clamp(v, -1.0f, 1.0f);
            } else if (bytes == 1) {
                // 8-bit WAV samples are unsigned with silence at 128: 0 gives -1 and 255 gives
                // about 0.992.
                v = (static_cast<int>(p[0]) - 128) / 128.0f;
            } else if (bytes == 2) {
                v = static_cast<int16_t>(U16(p)) / 32768.0f;
            } else if (bytes == 3) {
                // The three bytes go in the top of the word so that their sign bit becomes the
                // int's. FF FF FF becomes -256, and dividing by 2^31 gives -1/8388608, one 24-bit
                // step below zero.
                const int32_t x = static_cast<int32_t>((uint32_t(p[0]) << 8) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 24));
                v = static_cast<float>(x / 2147483648.0);
            } else {
                v = static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
            }
            out[static_cast<size_t>(i * f.channels + c)] = v;
        }
    return out;
}

std::shared_ptr<AudioClip> AudioClip::FromWav(std::string name, std::vector<uint8_t> bytes,
                                              const std::string& where, std::string& error) {
    WavFormat f;
    if (!ParseWav(bytes, where, f, error)) return nullptr;
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->wav_ = std::move(bytes);
    clip->sampleRate_ = f.sampleRate;
    clip->channels_ = f.channels;
    // Whole frames only: 10 bytes in 4-byte blocks make 2 frames and the last 2 bytes are dropped.
    // This keeps Decode within the data even when the chunk was cut short.
    clip->frames_ = static_cast<int64_t>(f.dataSize / static_cast<uint64_t>(f.blockAlign));
    clip->samples_ = Decode(clip->wav_, f, clip->frames_);
    clip->length_ = static_cast<float>(static_cast<double>(clip->frames_) / f.sampleRate);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes, error)) return nullptr;
    return FromWav(std::filesystem::path(path).stem().string(), std::move(bytes), path, error);
}

// The header takes 44 bytes, and the RIFF size leaves out its own first 8. Three mono samples give
// a data size of 6, a RIFF size of 42 and 50 bytes in all. Two-byte samples keep the data even, so
// no padding byte is needed.
std::vector<uint8_t> EncodeWav(const std::vector<int16_t>& samples, int sampleRate, int channels) {
    std::vector<uint8_t> b;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    b.reserve(44 + dataSize);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    Put32(b, 36 + dataSize);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, static_cast<uint16_t>(channels));
    Put32(b, static_cast<uint32_t>(sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    Put32(b, static_cast<uint32_t>(sampleRate * 2 * channels));
    Put16(b, static_cast<uint16_t>(2 * channels));
    Put16(b, 16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    Put32(b, dataSize);
    for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
    return b;
}

// Encodes and then parses again, so a synthesized clip holds a WAV image and floats made the same
// way as a loaded one's.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, const std::vector<int16_t>& samples,
                                                  int sampleRate, int channels) {
    std::string error;
    return FromWav(std::move(name), EncodeWav(samples, sampleRate, channels), "synthesized sound", error);
    // our own header always parses
}

bool WriteStereoWav(const std::string& path, const std::vector<float>& stereo, int sampleRate, std::string& error) {
    // Scaling by 32767 keeps +1 within 16 bits: 1.0 becomes 32767, -1.0 becomes -32767 and 0.5
    // rounds to 16384.
    std::vector<int16_t> pcm(stereo.size());
    for (size_t i = 0; i < stereo.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(stereo[i], -1.0f, 1.0f) * 32767.0f));
    return WriteFile(path, EncodeWav(pcm, sampleRate, 2), error);
}

// Writes the bytes the clip was made from, at their original sample size, rather than encoding the
// decoded floats again.
bool AudioClip::WriteWav(const std::string& path, std::string& error) const { return WriteFile(path, wav_, error); }

std::shared_ptr<AudioClip> LoadAudioClipAsset(const std::string& name, std::string& error) {
    const std::string path = Assets::Root() + "/sounds/" + name + ".wav";
    std::error_code ec;
    // A file takes precedence over a built-in sound of the same name. If it is there but cannot be
    // read or parsed, the load fails with that error and does not fall back.
    if (std::filesystem::is_regular_file(path, ec)) {
        std::vector<uint8_t> bytes;
        if (!ReadFile(path, bytes, error)) return nullptr;
        return AudioClip::FromWav(name, std::move(bytes), path, error);
    }
    if (auto clip = MakeDefaultSound(name)) return clip;
    error = "no sound named '" + name + "': no file " + path + " and no built-in sound of that name";
    return nullptr;
}

}  // namespace glint
