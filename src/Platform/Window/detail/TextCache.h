#pragma once
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace Platform::detail {

/// Texts as pictures on the graphics card, drawn with the font library once and kept while they
/// stay the same: a text is drawn again only when its words, size, style, font, wrap width or
/// alignment change. White on clear, rows from the top; the interface tints them.
class TextCache {
public:
    struct Picture {
        GLuint texture = 0;
        int width = 0;
        int height = 0;
    };
    /// What a text looks like: style is the font style's number (0 normal, 1 bold, 2 italic, 3 both),
    /// align 0 left, 1 centre, 2 right; wrapWidth 0 breaks lines only at line ends.
    struct Look {
        int pixelSize = 14;
        int style = 0;
        int wrapWidth = 0;
        int align = 0;
        /// Distance between lines, in lines.
        float lineSpacing = 1;
        std::string_view font;
    };

    TextCache() = default;
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// Starts the font library and checks the default font; false with error set when it cannot.
    bool Open(std::string& error);
    /// The picture of the text of owner (a text component, the help overlay...); nullptr for an
    /// empty text or one that cannot be drawn.
    const Picture* Render(const void* owner, std::string_view text, const Look& look);
    /// Frees the pictures of owners not drawn for a while (once a frame).
    void Sweep();

    static constexpr const char* defaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    struct Entry {
        std::string text;
        int pixelSize = 0, style = 0, wrapWidth = 0, align = 0;
        float lineSpacing = 1;
        std::string font;
        Picture picture;
        std::uint64_t lastFrame = 0;
        bool Matches(std::string_view words, const Look& look) const;
    };
    TTF_Font* Font(std::string_view name, bool bold, int pixelSize);
    std::string FontPath(std::string_view name, bool bold) const;
    bool Draw(Entry& entry);
    /// The text's lines (words wrapped at the width, line ends kept), each drawn, aligned and set
    /// lineSpacing of the font's lines apart.
    static SDL_Surface* DrawLines(TTF_Font* font, const Entry& entry);

    bool opened_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*, std::less<>> fonts_;
    std::unordered_map<const void*, Entry> entries_;
    std::uint64_t frame_ = 1;
};

} // namespace Platform::detail
