// Makes the intro video the loading scene plays on the first pass of a run: four seconds of the
// game's own title art and sound, painted and synthesised here and written as an MP4.
//   make_intro_clip OUTPUT.mp4
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Media/VideoEncoder.h"

namespace {

// Positions are mostly fractions of this size, but the sun's radius, the scope's radii and the
// letter cells are plain pixels, so a new size needs those adjusted too.
constexpr int width = 1280, height = 720, frameRate = 30;
constexpr double seconds = 4.0;
constexpr int frameCount = static_cast<int>(seconds * frameRate);
// Must stay a multiple of frameRate: main hands out 48000 / 30 = 1600 samples a side with each
// picture, and a remainder would be lost in the integer division.
constexpr int sampleRate = 48000;
constexpr double shotTime = 1.5;    // the title arrives with a shot
constexpr double makerTime = 2.2;   // the maker's name follows
// Must stay below seconds, since picture and sound both divide by the difference to time their
// common fade.
constexpr double fadeOutTime = 3.4;

// Channels run from 0 to 1 and are kept as floats while layers are blended; rounding to bytes
// waits until Picture::Write.
struct Rgb {
    float r, g, b;
};
// Does not clamp t: 0 gives a, 1 gives b, and anything outside that range overshoots. Callers pass
// values from Smooth or limited ones.
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

/// A small deterministic noise source, so the clip is the same on every build.
class Noise {
public:
    float Next() {
        // Unsigned arithmetic wraps at 64 bits, which the generator relies on.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // Takes the top 24 bits, which a float holds exactly. Dividing by 2^23 gives 0 up to just
        // under 2, so the result lies in [-1, 1).
        return static_cast<float>((state_ >> 40) & 0xFFFFFF) / 8388608.0f - 1.0f;
    }

private:
    std::uint64_t state_ = 0x5EED;
};

// ---- the picture ----

/// Block letters, five columns by seven rows, for the words the clip shows.
const std::array<std::pair<char, std::array<const char*, 7>>, 15> glyphs = {{
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'G', {".####", "#....", "#....", "#..##", "#...#", "#...#", ".###."}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
}};

// Returns null for a character without a glyph, such as the space in the title; Text then leaves
// its cell blank. A new word may need letters added to the table, and the table's length of 15
// raised with them.
const std::array<const char*, 7>* Glyph(char c) {
    for (const auto& [letter, rows] : glyphs)
        if (letter == c) return &rows;
    return nullptr;
}

class Picture {
public:
    Picture() : pixels_(static_cast<std::size_t>(width) * height) {}
    // Does no bounds check; Blend is the way in for coordinates that may fall outside the picture.
    Rgb& At(int x, int y) { return pixels_[static_cast<std::size_t>(y) * width + x]; }

    void Blend(int x, int y, Rgb colour, float alpha) {
        // Skipping zero alpha lets PaintFrame draw layers that are fully faded, such as the scope
        // once the title has opened out, without changing a pixel.
        if (x < 0 || y < 0 || x >= width || y >= height || alpha <= 0) return;
        Rgb& p = At(x, y);
        p = Mix(p, colour, std::min(alpha, 1.0f));
    }

    void FillRect(int x0, int y0, int w, int h, Rgb colour, float alpha) {
        // Clipping the ranges first keeps the loops short for a rectangle partly off the picture;
        // one wholly outside draws nothing.
        for (int y = std::max(y0, 0); y < std::min(y0 + h, height); ++y)
            for (int x = std::max(x0, 0); x < std::min(x0 + w, width); ++x) Blend(x, y, colour, alpha);
    }

    /// Block text centred on (cx, cy), cell pixels per dot, with a dark shadow below right.
    void Text(std::string_view words, float cx, float cy, float cell, Rgb colour, float alpha) {
        // Five dots and one of spacing per letter. The last letter needs no spacing, hence the
        // cell taken off the total: "SNIPER HUNT" at cell 15 is 11 * 90 - 15 = 975 pixels wide.
        const float advance = 6 * cell;
        const float total = advance * static_cast<float>(words.size()) - cell;
        const float left = cx - total / 2, top = cy - 3.5f * cell;
        // The shadow of the whole text goes down before any of the ink, so no letter's shadow
        // falls on its neighbour.
        for (int pass = 0; pass < 2; ++pass) {
            const float shift = pass == 0 ? cell * 0.35f : 0;
            const Rgb ink = pass == 0 ? Rgb{0.02f, 0.03f, 0.04f} : colour;
            for (std::size_t i = 0; i < words.size(); ++i) {
                const auto* rows = Glyph(words[i]);
                if (!rows) continue;
                // Dot positions are cut to whole pixels while the size is rounded up, so a
                // fractional cell, as when the title shrinks from 18.75 to 15, leaves no seams
                // between dots.
                for (int row = 0; row < 7; ++row)
                    for (int column = 0; column < 5; ++column)
                        if ((*rows)[row][column] == '#')
                            FillRect(static_cast<int>(left + advance * static_cast<float>(i) + column * cell + shift),
                                     static_cast<int>(top + row * cell + shift), static_cast<int>(std::ceil(cell)),
                                     static_cast<int>(std::ceil(cell)), ink, alpha * (pass == 0 ? 0.8f : 1.0f));
            }
        }
    }

    /// RGBA bytes with everything scaled by brightness.
    void Write(std::vector<std::uint8_t>& out, float brightness) const {
        out.resize(pixels_.size() * 4);
        for (std::size_t i = 0; i < pixels_.size(); ++i) {
            const Rgb& p = pixels_[i];
            // Adding 0.5 before the cut rounds to the nearest byte: 0.5 becomes 128, and 1.0
            // becomes 255.5, cut to 255. The clamp comes first because a value beyond the byte's
            // range must not reach the cast.
            out[i * 4 + 0] = static_cast<std::uint8_t>(std::clamp(p.r * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
            out[i * 4 + 1] = static_cast<std::uint8_t>(std::clamp(p.g * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
            out[i * 4 + 2] = static_cast<std::uint8_t>(std::clamp(p.b * brightness, 0.0f, 1.0f) * 255.0f + 0.5f);
            out[i * 4 + 3] = 255;
        }
    }

private:
    std::vector<Rgb> pixels_;
};

/// A dusk sky over two ranges of hills, with the sun low between them.
Picture Landscape() {
    Picture picture;
    const Rgb zenith{0.05f, 0.08f, 0.18f}, horizon{0.93f, 0.52f, 0.22f};
    const Rgb farHills{0.20f, 0.14f, 0.20f}, nearHills{0.06f, 0.06f, 0.08f};
    const float sunX = width * 0.76f, sunY = height * 0.62f, sunRadius = 64;
    for (int x = 0; x < width; ++x) {
        const float u = static_cast<float>(x) / width;
        // Height of the far ridge in this column. y grows downward, so a larger sine lifts the
        // ridge; two sines of different pitch keep the outline from looking regular.
        const float far = height * (0.62f - 0.05f * std::sin(u * 7.1f + 0.4f) - 0.03f * std::sin(u * 17.3f));
        const float near = height * (0.74f - 0.07f * std::sin(u * 4.3f + 2.0f) - 0.02f * std::sin(u * 23.0f + 1.0f));
        for (int y = 0; y < height; ++y) {
            // The gradient reaches the horizon colour at 72% of the height, about y = 518; below
            // that Smooth holds it there.
            const float v = static_cast<float>(y) / (height * 0.72f);
            Rgb colour = Mix(zenith, horizon, Smooth(v));
            const float dx = x - sunX, dy = y - sunY;
            const float distance = std::sqrt(dx * dx + dy * dy);
            // A glow that fades with distance from the sun's centre, half strength at the centre
            // and about 0.18 at 160 pixels.
            colour = Mix(colour, Rgb{1.0f, 0.85f, 0.55f}, 0.5f * std::exp(-distance / 160.0f));
            if (distance < sunRadius) colour = Mix(colour, Rgb{1.0f, 0.9f, 0.7f}, Smooth((sunRadius - distance) / 3));
            // Order makes the depth: sky, glow, sun, far hills, near hills. The far ridge passes
            // close to the sun's centre and hides its lower half. Dividing by 2 softens each ridge
            // over two pixels.
            if (y > far) colour = Mix(colour, farHills, Smooth((y - far) / 2));
            if (y > near) colour = Mix(colour, nearHills, Smooth((y - near) / 2));
            picture.At(x, y) = colour;
        }
    }
    return picture;
}

/// A scope's view: dark outside a circle of that radius, a fine reticle inside.
void Scope(Picture& picture, float radius, float alpha) {
    // The radius must be above zero, as the rim's width is a fifth of it and is divided by.
    const float cx = width / 2.0f, cy = height / 2.0f;
    const Rgb black{0.01f, 0.01f, 0.01f};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = x - cx, dy = y - cy;
            const float distance = std::sqrt(dx * dx + dy * dy);
            float shade = Smooth((distance - radius) / 6);                      // outside the lens
            // Taking the maximum rather than adding keeps the rim, the outside and the reticle
            // from piling up past full black where they meet.
            shade = std::max(shade, 0.35f * Smooth((distance - radius * 0.8f) / (radius * 0.2f)));  // its rim
            // The centre is left open so the cross does not cover the aim point: at radius 280 the
            // lines start about 17 pixels out.
            const bool line = (std::abs(dx) < 1.2f || std::abs(dy) < 1.2f) && distance > radius * 0.06f;
            if (line && distance < radius) shade = std::max(shade, 0.85f);
            picture.Blend(x, y, black, shade * alpha);
        }
}

std::vector<std::uint8_t> PaintFrame(const Picture& landscape, double t) {
    // Works on a copy, so the landscape is painted once in main and reused for each frame.
    Picture picture = landscape;
    // The scope closes in on the view, then opens out as the title arrives.
    const float closing = Smooth(static_cast<float>((t - 0.2) / 1.2));
    const float opening = Smooth(static_cast<float>((t - shotTime) / 0.5));
    // The radius goes from 900 to 280 between 0.2 s and 1.4 s, then up to 980 between 1.5 s and
    // 2.0 s while the scope fades away. At 900 the edge lies beyond the corners, which are about
    // 734 pixels from the centre.
    Scope(picture, 900.0f - 620.0f * closing + 700.0f * opening, 1.0f - opening);
    // The shot: a short white flash.
    const float flash = t >= shotTime ? std::exp(-static_cast<float>(t - shotTime) * 14.0f) : 0.0f;
    // The flash is cut off once it drops under 1%, about a third of a second after the shot. It is
    // drawn before the title so that it does not wash the letters out.
    if (flash > 0.01f) picture.FillRect(0, 0, width, height, Rgb{1, 1, 1}, flash * 0.8f);
    if (t >= shotTime) {
        const float settle = Smooth(static_cast<float>((t - shotTime) / 0.35));
        // The title lands: its cell shrinks from 18.75 to 15 pixels as it fades in. At the largest
        // it is about 1219 pixels wide, so the factor 1.25 has little room to grow within 1280.
        const float cell = 15.0f * (1.25f - 0.25f * settle);
        picture.Text("SNIPER HUNT", width / 2.0f, height * 0.36f, cell, Rgb{1.0f, 0.78f, 0.24f}, settle);
    }
    if (t >= makerTime) {
        const float shown = Smooth(static_cast<float>((t - makerTime) / 0.5));
        picture.Text("VARDO GAMES", width / 2.0f, height * 0.52f, 6.0f, Rgb{0.95f, 0.95f, 0.95f}, shown);
    }
    const float fadeIn = Smooth(static_cast<float>(t / 0.6));
    // Applied to the finished picture, so the text fades with the scenery. The last frame, at 119
    // / 30 s, is under 1% brightness, not quite black.
    const float fadeOut = 1.0f - Smooth(static_cast<float>((t - fadeOutTime) / (seconds - fadeOutTime)));
    std::vector<std::uint8_t> rgba;
    picture.Write(rgba, fadeIn * fadeOut);
    return rgba;
}

// ---- the sound ----

/// Stereo samples: wind, a rising tension tone, the shot, and a chord that rings out.
std::vector<float> Soundtrack() {
    const auto frames = static_cast<std::size_t>(seconds * sampleRate);
    // Left and right alternate, so 4 s at 48000 come to 384000 floats, which is exactly 120 frames
    // of the 3200 that main takes at a time.
    std::vector<float> samples(frames * 2);
    Noise noise;
    float windLeft = 0, windRight = 0, crack = 0;
    const double pi = std::numbers::pi;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const float envelope = Smooth(static_cast<float>(t / 0.5)) *
                               (1.0f - Smooth(static_cast<float>((t - fadeOutTime) / (seconds - fadeOutTime))));
        // Wind: noise through a slow one-pole low-pass, each side its own.
        windLeft += 0.02f * (noise.Next() - windLeft);
        windRight += 0.02f * (noise.Next() - windRight);
        const float gust = 0.6f + 0.4f * static_cast<float>(std::sin(t * 1.7));
        float left = 0.5f * windLeft * gust, right = 0.5f * windRight * gust;
        // Tension: a low tone rising towards the shot.
        if (t < shotTime) {
            const double frequency = 55.0 + 30.0 * t / shotTime;
            const float tone = 0.12f * Smooth(static_cast<float>(t / shotTime)) *
                               static_cast<float>(std::sin(2 * pi * frequency * t));
            left += tone;
            right += tone;
        }
        // The shot: a falling thump and a short crack of noise.
        if (t >= shotTime) {
            const double since = t - shotTime;
            // The sine's argument is the running sum of a frequency of 40 + 60 * exp(-8 * since),
            // so the pitch falls smoothly from 100 Hz towards 40 Hz. The phase starts at zero,
            // which avoids a click.
            const float thump = 0.7f * std::exp(-static_cast<float>(since) * 6.0f) *
                                static_cast<float>(std::sin(2 * pi * (40.0 * since + 60.0 * (1 - std::exp(-since * 8.0)) / 8.0)));
            // A lighter low-pass than the wind's keeps the crack bright. One value serves both
            // sides, slightly louder on the left.
            crack += 0.5f * (noise.Next() - crack);
            const float snap = 0.6f * std::exp(-static_cast<float>(since) * 40.0f) * crack;
            left += thump + snap;
            right += thump + snap * 0.8f;
        }
        // The chord after it: A minor, with a slow swell.
        if (t >= shotTime + 0.1) {
            const double since = t - shotTime - 0.1;
            // Starting from silence, the swell hides that the notes enter at whatever phase t
            // gives them. Four notes at 0.07 add at most 0.28 to a side.
            const float swell = Smooth(static_cast<float>(since / 0.6)) * 0.07f;
            for (const double frequency : {220.0, 261.63, 329.63, 440.0}) {
                left += swell * static_cast<float>(std::sin(2 * pi * frequency * t));
                // The right side is tuned 0.3% higher, 441.32 Hz against 440, and the slow drift
                // between the sides widens the chord.
                right += swell * static_cast<float>(std::sin(2 * pi * frequency * 1.003 * t));
            }
        }
        // The layers are summed freely, so peaks are limited here, after the fade.
        samples[i * 2] = std::clamp(left * envelope, -1.0f, 1.0f);
        samples[i * 2 + 1] = std::clamp(right * envelope, -1.0f, 1.0f);
    }
    return samples;
}

} // namespace

int main(int argc, char** argv) {
    // Exit status 2 means wrong usage and 1 means that making the clip failed.
    if (argc != 2) {
        std::cerr << "usage: make_intro_clip OUTPUT.mp4" << std::endl;
        return 2;
    }
    const std::filesystem::path output = argv[1];
    std::error_code ignored;
    // The result is not checked here; an output name without a folder has an empty parent path and
    // needs none made.
    std::filesystem::create_directories(output.parent_path(), ignored);
    // Written beside the target and moved into place, so a stopped build never leaves half a file.
    const std::filesystem::path partial = output.string() + ".partial.mp4";

    Platform::VideoEncoder encoder;
    Platform::VideoEncoder::Options options;
    options.width = width;
    options.height = height;
    options.frameRate = frameRate;
    options.sampleRate = sampleRate;
    options.channels = 2;
    std::string error;
    if (!encoder.Open(partial.string(), options, error)) {
        std::cerr << "make_intro_clip: " << error << std::endl;
        return 1;
    }
    const Picture landscape = Landscape();
    const std::vector<float> sound = Soundtrack();
    // Counts floats, not sample pairs: 1600 for each of two channels, 3200 in all.
    const std::size_t soundPerFrame = static_cast<std::size_t>(sampleRate / frameRate) * 2;
    for (int frame = 0; frame < frameCount; ++frame) {
        const double t = static_cast<double>(frame) / frameRate;
        const std::span<const float> slice(sound.data() + frame * soundPerFrame, soundPerFrame);
        // Each picture goes in with the sound of the same 1/30 s, keeping the two tracks level.
        // The slice only views the sound vector, which outlives the loop.
        if (!encoder.AddFrame(PaintFrame(landscape, t), error) || !encoder.AddAudio(slice, error)) {
            std::cerr << "make_intro_clip: " << error << std::endl;
            return 1;
        }
    }
    // Must succeed before the rename, so that only a completed file takes the output's name.
    if (!encoder.Finish(error)) {
        std::cerr << "make_intro_clip: " << error << std::endl;
        return 1;
    }
    // Both names are in the same folder, so the move stays within one file system. Unlike for the
    // folder above, the error code is checked this time.
    std::filesystem::rename(partial, output, ignored);
    if (ignored) {
        std::cerr << "make_intro_clip: " << output.string() << ": can't be put in place: " << ignored.message() << std::endl;
        return 1;
    }
    return 0;
}
