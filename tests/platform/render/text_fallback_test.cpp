// A subset font with a fallback: a string with a character the subset lacks is drawn in the
// fallback font, exactly as the full font draws it; without a fallback it shows the subset's
// missing-glyph box.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/overlay.h"
#include "platform/render/render_system.h"
#include "render_fixture.h"

#include <unistd.h>

using namespace glint;
using namespace glint::test;

namespace {

constexpr int kSize = 96;
const std::string kFull = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const std::string kOnlyA = GLINT_SOURCE_DIR "/tests/platform/render/fixtures/sans-only-a.ttf";

// Draws one string with the given fonts, in a runtime of its own.
class OneText : public RenderFixture {
public:
    void TestBody() override {}
    // `between(frame)` runs before each of `frames` frames, the string queued in every one.
    std::vector<uint8_t> Pixels(const std::string& text, const std::string& font, const std::string& fallback,
                                std::function<void()> fetch = {}, int frames = 1,
                                const std::function<void(int)>& between = {}) {
        SetUp();
        RenderOptions o = RenderOptions::Offscreen(kSize, kSize);
        o.fontPath = font;
        o.fallbackFontPath = fallback;
        o.fetchFallbackFont = std::move(fetch);
        Install(o);
        AddCamera(4)->backgroundColor = Color::Black();
        OverlayText t;
        t.rect = {8, 8, 80, 80};
        t.text = text;
        t.fontSize = 40;
        for (int f = 0; f < frames; ++f) {
            if (between) between(f);
            rs->QueueText(t);
            rt.RunFrames(1);
        }
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(rs->ReadPixels(nullptr, px, w, h));
        TearDown();
        return px;
    }
};

std::vector<uint8_t> Drawn(const std::string& text, const std::string& font, const std::string& fallback) {
    return OneText().Pixels(text, font, fallback);
}

bool AnyLit(const std::vector<uint8_t>& px) {
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] > 64) return true;
    return false;
}

TEST(TextFallback, ACharacterTheSubsetLacksIsDrawnInTheFallbackFont) {
    const std::string times = "A\xC3\x97";  // "A×": the subset holds only the A
    const auto full = Drawn(times, kFull, "");
    ASSERT_TRUE(AnyLit(full));
    EXPECT_EQ(Drawn(times, kOnlyA, kFull), full) << "the fallback draws the whole string as the full font does";
    EXPECT_NE(Drawn(times, kOnlyA, ""), full) << "without a fallback the subset shows its missing-glyph box";
    // A string the subset holds keeps the subset font, fallback or not.
    EXPECT_EQ(Drawn("A", kOnlyA, kFull), Drawn("A", kOnlyA, ""));
    // A fallback that cannot be opened leaves the main font drawing.
    EXPECT_EQ(Drawn(times, kOnlyA, "/nonexistent/font.ttf"), Drawn(times, kOnlyA, ""));
}

// A page fetches the fallback when a string first needs it: the string shows in the main font
// until the file has come, then in the fallback, and the fetch is asked for once.
TEST(TextFallback, AFallbackOnItsWayIsAskedForOnceAndUsedOnceItHasCome) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("glint-font-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string later = (dir / "fallback.ttf").string();
    const std::string times = "A\xC3\x97";
    int asked = 0;
    auto fetch = [&] { ++asked; };
    EXPECT_EQ(OneText().Pixels(times, kOnlyA, later, fetch), Drawn(times, kOnlyA, "")) << "drawn in the subset meanwhile";
    EXPECT_EQ(asked, 1);
    asked = 0;
    auto arrive = [&](int frame) {
        if (frame == 5) fs::copy_file(kFull, later, fs::copy_options::overwrite_existing);
    };
    EXPECT_EQ(OneText().Pixels(times, kOnlyA, later, fetch, 60, arrive), Drawn(times, kFull, ""));
    EXPECT_EQ(asked, 1);
    fs::remove_all(dir);
}

}  // namespace
