#pragma once
#include <string>
#include <string_view>

#include "Platform/UI/Graphic.h"

namespace Platform {

/// A text drawn in its rectangle. Scripts read it with `text SEL` (the bound field "text").
class Text final : public Graphic {
public:
    /// Where the lines sit in the rectangle.
    enum class Alignment {
        UpperLeft, UpperCenter, UpperRight,
        MiddleLeft, MiddleCenter, MiddleRight,
        LowerLeft, LowerCenter, LowerRight,
    };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    std::string text;
    /// Font name as the renderer knows it; empty for the game's default font.
    std::string font;
    /// Height in canvas units.
    int fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    Alignment alignment = Alignment::UpperLeft;
    /// Distance between lines, in lines.
    float lineSpacing = 1;

    void Bind(Binder& binder) override;
    void SetText(std::string_view value) { text = value; }
};

} // namespace Platform

SNIPER_ENUM_NAMES(Platform::Text::Alignment, {"UpperLeft", Platform::Text::Alignment::UpperLeft},
                  {"UpperCenter", Platform::Text::Alignment::UpperCenter},
                  {"UpperRight", Platform::Text::Alignment::UpperRight},
                  {"MiddleLeft", Platform::Text::Alignment::MiddleLeft},
                  {"MiddleCenter", Platform::Text::Alignment::MiddleCenter},
                  {"MiddleRight", Platform::Text::Alignment::MiddleRight},
                  {"LowerLeft", Platform::Text::Alignment::LowerLeft},
                  {"LowerCenter", Platform::Text::Alignment::LowerCenter},
                  {"LowerRight", Platform::Text::Alignment::LowerRight});
SNIPER_ENUM_NAMES(Platform::Text::FontStyle, {"Normal", Platform::Text::FontStyle::Normal},
                  {"Bold", Platform::Text::FontStyle::Bold}, {"Italic", Platform::Text::FontStyle::Italic},
                  {"BoldAndItalic", Platform::Text::FontStyle::BoldAndItalic});
