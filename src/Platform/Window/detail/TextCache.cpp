#include "Platform/Window/detail/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>
#include <filesystem>

#include "Platform/Core/AssetPaths.h"
#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"

namespace Platform::detail {
namespace {

/// Frames a picture is kept without being drawn.
constexpr std::uint64_t keepFrames = 120;

} // namespace

// Fonts are closed before TTF_Quit, since that can't be done once the library is down. A font that
// failed to open stays in the map as null, hence the check.
TextCache::~TextCache() {
    for (auto& [owner, entry] : entries_)
        if (entry.picture.texture) glDeleteTextures(1, &entry.picture.texture);
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    if (opened_) TTF_Quit();
}

bool TextCache::Open(std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("RENDER: the font library did not start: ") + TTF_GetError();
        return false;
    }
    opened_ = true;
    if (!std::filesystem::exists(defaultFont)) {
        error = std::string("RENDER: the game's font ") + defaultFont + " is missing (the fonts-dejavu-core package)";
        return false;
    }
    return true;
}

bool TextCache::Entry::Matches(std::string_view words, const Look& look) const {
    return text == words && pixelSize == look.pixelSize && style == look.style && wrapWidth == look.wrapWidth &&
           align == look.align && lineSpacing == look.lineSpacing && font == look.font;
}

// The bold flag only chooses between the two default faces; a named font that is found is used as
// it is.
std::string TextCache::FontPath(std::string_view name, bool bold) const {
    if (name.empty()) return bold ? boldFont : defaultFont;
    // A font of the assets ("fonts/NAME.ttf"), else one of the system's DejaVu family by name.
    if (const auto asset = Engine::Current().assets.Resolve("fonts/" + std::string(name) + ".ttf")) return *asset;
    const std::string system = "/usr/share/fonts/truetype/dejavu/" + std::string(name) + ".ttf";
    if (std::filesystem::exists(system)) return system;
    return bold ? boldFont : defaultFont;
}

TTF_Font* TextCache::Font(std::string_view name, bool bold, int pixelSize) {
    std::string key = std::string(bold ? "b:" : "r:") + std::string(name);
    auto it = fonts_.find(std::pair<std::string, int>(key, pixelSize));
    if (it != fonts_.end()) return it->second;
    const std::string path = FontPath(name, bold);
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) Log::Write("RENDER: can't open the font " + path + ": " + TTF_GetError());
    // A null from a failed open is stored too, so the failure is logged once for each name, weight
    // and size.
    fonts_.emplace(std::pair<std::string, int>(std::move(key), pixelSize), font);
    return font;
}

namespace {

/// The text's lines: broken at line ends, and between words where a line would pass width pixels
/// (0: no width). A word longer than the width stands on a line of its own.
std::vector<std::string> Lines(TTF_Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The test includes text.size(), so even an empty text gives one (empty) line. DrawLines needs
    // at least one for its height.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string paragraph = text.substr(start, end - start);
        std::string line;
        std::size_t at = 0;
        while (at <= paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', at), paragraph.size());
            const std::string word = paragraph.substr(at, space - at);
            const std::string longer = line.empty() ? word : line + " " + word;
            int w = 0, h = 0;
            TTF_SizeUTF8(font, longer.c_str(), &w, &h);
            // At a width of 100, a line of 70 that would grow to 120 is stored and the word starts
            // the next one. An empty line takes its word whatever the width.
            if (width > 0 && w > width && !line.empty()) {
                lines.push_back(line);
                line = word;
            } else {
                line = longer;
            }
            at = space + 1;
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

} // namespace

SDL_Surface* TextCache::DrawLines(TTF_Font* font, const Entry& entry) {
    const std::vector<std::string> lines = Lines(font, entry.text, entry.wrapWidth);
    const int skip = std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * entry.lineSpacing)));
    std::vector<int> widths;
    int width = 1;
    for (const std::string& line : lines) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        widths.push_back(w);
        width = std::max(width, w);
    }
    // The last line needs its full height, not just a step: 3 lines with a step of 20 and a font
    // height of 22 give 2 * 20 + 22 = 62.
    const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, width, std::max(1, height), 32, SDL_PIXELFORMAT_RGBA32);
    if (!page) return nullptr;
    SDL_FillRect(page, nullptr, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, lines[i].c_str(), SDL_Color{255, 255, 255, 255});
        if (!drawn) continue;
        // Lines set apart are copied as they are; lines drawn closer than the font's spacing overlap and blend.
        SDL_SetSurfaceBlendMode(drawn, entry.lineSpacing >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // Lines are aligned within the widest line, not the wrap width: in a width of 100, a line
        // of 60 starts at 20 when centred and at 40 when set right.
        const int x = entry.align == 1 ? (width - widths[i]) / 2 : entry.align == 2 ? width - widths[i] : 0;
        SDL_Rect to{x, skip * static_cast<int>(i), drawn->w, drawn->h};
        SDL_BlitSurface(drawn, nullptr, page, &to);
        SDL_FreeSurface(drawn);
    }
    return page;
}

bool TextCache::Draw(Entry& entry) {
    // Bold has a face of its own; italic is slanted by the library.
    const bool bold = entry.style == 1 || entry.style == 3, italic = entry.style == 2 || entry.style == 3;
    TTF_Font* font = Font(entry.font, bold, std::clamp(entry.pixelSize, 1, 512));
    if (!font) return false;
    // Set at each draw, before the lines are measured, because upright and italic texts of one
    // name, weight and size share a cached font.
    TTF_SetFontStyle(font, italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL);
    SDL_Surface* drawn = DrawLines(font, entry);
    if (!drawn) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return false;
    Picture& picture = entry.picture;
    if (!picture.texture) glGenTextures(1, &picture.texture);
    glBindTexture(GL_TEXTURE_2D, picture.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length counts pixels, while pitch counts bytes at 4 per pixel. It goes back to 0 below,
    // or later uploads would read their rows with this stride.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    picture.width = rgba->w;
    picture.height = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

// The pointer leads into the owner's entry: Sweep can end it, and a later call for the same owner
// can change the picture behind it.
const TextCache::Picture* TextCache::Render(const void* owner, std::string_view text, const Look& look) {
    if (text.empty() || !opened_) return nullptr;
    Entry& entry = entries_[owner];
    entry.lastFrame = frame_;
    if (!entry.Matches(text, look) || !entry.picture.texture) {
        entry.text = text;
        entry.pixelSize = look.pixelSize;
        entry.style = look.style;
        entry.wrapWidth = look.wrapWidth;
        entry.align = look.align;
        entry.lineSpacing = look.lineSpacing;
        entry.font = look.font;
        if (!Draw(entry)) {
            // A width of 0 marks the failure. With an older texture present, the same request now
            // matches and returns nullptr without another try; with none, each call tries again.
            entry.picture.width = entry.picture.height = 0;
            return nullptr;
        }
    }
    return entry.picture.width > 0 ? &entry.picture : nullptr;
}

void TextCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A text last drawn in frame 10 is kept through frame 130 and dropped by the sweep of
        // frame 131, where the difference is 121.
        if (frame_ - it->second.lastFrame > keepFrames) {
            if (it->second.picture.texture) glDeleteTextures(1, &it->second.picture.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace Platform::detail
