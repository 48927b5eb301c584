// Clips: synthesized lengths, the WAV writer and reader, damaged files, and lookup by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/module.h"
#include "platform/audio/synth.h"
#include "platform/scene/assets.h"
#include "platform/scene/log.h"

using namespace glint;

namespace {

// Checks the life of a clip from synthesis through WAV bytes and files to lookup by name. Each
// test gets a fresh temporary directory, and the fixture puts the process-wide asset root back
// before deleting it. Expected lengths follow from 44100 mono 16-bit samples a second. Load
// failures are judged by a null result together with the text left in the error string, so a
// changed message can fail a test.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioModule();
        std::string pattern = (std::filesystem::temp_directory_path() / "glint-audio-XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in place, so pattern has to be a writable
        // string and holds the real path afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        oldRoot = Assets::Root();
    }
    void TearDown() override {
        Assets::SetRoot(oldRoot);
        std::filesystem::remove_all(dir);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    // Creates the parent directories first. The stream is a temporary, so the file is flushed and
    // closed when the statement ends and can be read back at once.
    void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path dir;
    std::string oldRoot;
};

TEST_F(AudioClipTest, SynthesizedClipHasTheRequestedLength) {
    const SynthParams sounds[] = {
        {.duration = 0.25f},
        {.waveform = Waveform::Square, .startHz = 200, .endHz = 2000, .duration = 1.0f},
        {.waveform = Waveform::Noise, .duration = 0.05f, .attack = 0.2f, .decay = 0.2f},
        {.waveform = Waveform::Triangle, .duration = 0.3f, .voice2Ratio = 1.5f, .arpeggio = {0, 4, 7}},
    };
    for (const auto& s : sounds) {
        auto clip = AudioClip::Synthesize("x", s);
        // Duration alone sets the length: 0.25 s gives 11025 frames. The noise sound gives 2205
        // although its attack and decay add up to 0.4 s, far more than its 0.05 s.
        EXPECT_EQ(clip->frames(), std::llround(s.duration * 44100.0)) << s.duration;
        EXPECT_NEAR(clip->length(), s.duration, 1.0f / 44100) << s.duration;
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_EQ(clip->channels(), 1);
    }
}

TEST_F(AudioClipTest, SynthesizedSoundStaysInRangeAndFadesToSilence) {
    // Two loud voices sum past full scale: they must clip, not wrap around.
    auto pcm = SynthesizeSamples({.waveform = Waveform::Square, .duration = 0.1f, .decay = 0.01f, .volume = 1,
                                  .voice2 = Waveform::Square, .voice2Ratio = 1, .voice2Volume = 1});
    ASSERT_FALSE(pcm.empty());
    int peak = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
    EXPECT_EQ(peak, 32767);
    // The peak test above uses absolute values, so this one separately keeps the negative side to
    // -32767, symmetric with the positive limit.
    for (int16_t s : pcm) ASSERT_NE(s, -32768);
    EXPECT_LT(std::abs(int(pcm.back())), 400) << "the decay ends near silence";
}

TEST_F(AudioClipTest, DefaultSoundsAllExist) {
    for (const auto& name : DefaultSoundNames()) {
        auto clip = MakeDefaultSound(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), name == "music" ? 60.0f : 2.0f) << name;
    }
    EXPECT_EQ(MakeDefaultSound("trumpet"), nullptr);
    // Sixteen bars of four beats are 64 beats; at 96 a minute each lasts 0.625 s, so the piece
    // lasts 40 s.
    EXPECT_NEAR(MakeDefaultSound("music")->length(), 16 * 4 * 60.0f / 96, 1e-3f) << "sixteen bars at 96 bpm";
}

TEST_F(AudioClipTest, WavWriterAndReaderRoundTrip) {
    auto clip = AudioClip::Synthesize("blip", {.duration = 0.37f});
    std::string error;
    ASSERT_TRUE(clip->WriteWav(Path("blip.wav"), error)) << error;
    auto back = AudioClip::LoadWav(Path("blip.wav"), error);
    ASSERT_NE(back, nullptr) << error;
    EXPECT_EQ(back->name(), "blip");
    EXPECT_EQ(back->frames(), clip->frames());
    EXPECT_FLOAT_EQ(back->length(), clip->length());
    // Equal bytes cover the header as well as the samples, which equal frame counts would not.
    EXPECT_EQ(back->wav(), clip->wav());

    ASSERT_TRUE(WriteDefaultSounds(Path("sounds"), error)) << error;
    auto launch = AudioClip::LoadWav(Path("sounds/launch.wav"), error);
    ASSERT_NE(launch, nullptr) << error;
    EXPECT_FLOAT_EQ(launch->length(), MakeDefaultSound("launch")->length());
}

TEST_F(AudioClipTest, DamagedWavFilesAreRefusedWithTheirPath) {
    const std::vector<uint8_t> good = AudioClip::Synthesize("g", {.duration = 0.1f})->wav();
    // Overwrites bytes in a copy and keeps the size, so a case damages one header field and leaves
    // good intact. In a WAV header the format chunk's size is at 16, its encoding at 20 and the
    // sample rate at 24, little-endian: {2, 0} is encoding 2. The truncated cases stop at 12
    // bytes, after the RIFF header, and at 36, after the format chunk.
    auto patched = [&](size_t at, std::vector<uint8_t> bytes) {
        auto b = good;
        for (size_t i = 0; i < bytes.size(); ++i) b.at(at + i) = bytes[i];
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    } cases[] = {
        {"empty", {}, "not a WAV file"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a WAV file"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "no format chunk"},
        {"no data chunk", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
        {"compressed", patched(20, {2, 0}), "unsupported WAV encoding 2"},
        {"zero rate", patched(24, {0, 0, 0, 0}), "zero channels, rate or block size"},
        {"format chunk cut", patched(16, {8, 0, 0, 0}), "too short"},
    };
    for (const auto& c : cases) {
        const std::string path = Path(std::string(c.what) + ".wav");
        Write(path, c.bytes);
        std::string error;
        EXPECT_EQ(AudioClip::LoadWav(path, error), nullptr) << c.what;
        // The message has to give the reason and, below, the path, so that a bad asset can be
        // found from the error alone.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(AudioClipTest, CutShortDataPlaysWhatIsThere) {
    auto b = AudioClip::Synthesize("g", {.duration = 0.1f})->wav();
    // 44 bytes of header, then 2205 samples of two bytes each. The header still announces the full
    // 4410 samples, so the reader has to go by the bytes present: 2205 / 44100 = 0.05 s.
    b.resize(44 + 2 * 2205);  // half the samples
    // Must exist before FromWav runs, since the warning is logged during the call.
    LogCapture log;
    std::string error;
    auto clip = AudioClip::FromWav("half", b, "half.wav", error);
    ASSERT_NE(clip, nullptr) << error;
    EXPECT_NEAR(clip->length(), 0.05f, 1e-6f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cut short"));
}

TEST_F(AudioClipTest, AssetsFindFilesFirstThenBuiltInSounds) {
    Assets::SetRoot(dir.string());
    std::string error;
    std::filesystem::create_directories(dir / "sounds");
    ASSERT_TRUE(AudioClip::Synthesize("x", {.duration = 0.5f})->WriteWav(Path("sounds/bounce.wav"), error));

    auto fromFile = Assets::Get<AudioClip>("bounce", error);
    ASSERT_NE(fromFile, nullptr) << error;
    EXPECT_NEAR(fromFile->length(), 0.5f, 1e-6f);

    // No sounds/click.wav was written under this root, so the lookup has to fall through to the
    // synthesized sound.
    auto builtIn = Assets::Get<AudioClip>("click", error);
    ASSERT_NE(builtIn, nullptr) << error;
    EXPECT_FLOAT_EQ(builtIn->length(), MakeDefaultSound("click")->length());

    EXPECT_EQ(Assets::Get<AudioClip>("nope", error), nullptr);
    EXPECT_NE(error.find("no sound named 'nope'"), std::string::npos) << error;
    EXPECT_NE(error.find("sounds/nope.wav"), std::string::npos) << error;

    // Four bytes are too few for a RIFF header. The file exists, so the reader's own complaint,
    // with the path, has to come through the lookup.
    Write(Path("sounds/broken.wav"), {'R', 'I', 'F', 'F'});
    EXPECT_EQ(Assets::Get<AudioClip>("broken", error), nullptr);
    EXPECT_NE(error.find("sounds/broken.wav: not a WAV file"), std::string::npos) << error;
}

}  // namespace
