#pragma once

// A face is a font at a size with a character and a word spacing: what a text
// is measured, broken into lines and shown in. The registry's fonts measure
// code page 932 bytes (RegistryFontFace), the embedded fonts UTF-8 text
// (EmbeddedFontFace); the line breaking (WrapLines) and everyone who places
// text (the canvas, the UTF-8 text path, the report's screen layout, the
// export's page writers) work through this interface alone.
//
// Positions and lengths are byte counts into the text. Measuring needs no
// document: only showing writes, to the canvas it is handed.

#include <cstddef>
#include <string_view>

namespace quillrow::pdf {

class TPdfCanvas;

class PdfTextFace {
public:
    virtual ~PdfTextFace() = default;

    virtual float FontSize() const = 0;
    virtual float CharSpace() const = 0;
    virtual float WordSpace() const = 0;

    // The advance of the text: each character's width at the size, the
    // character spacing after every character that has a width, the word
    // spacing after every space but a last one; the character spacing after
    // the last character is not counted. Every step is summed in single
    // precision, in the order of the text.
    virtual float MeasureWidth(std::string_view text) const = 0;
    // How many leading bytes of the text fit in width, counted as
    // MeasureWidth sums (with the character spacing after each character);
    // never splits a character.
    virtual std::size_t CountFittingBytes(std::string_view text, float width) const = 0;
    // The length in bytes of the character starting at position
    // (position < text.size()).
    virtual std::size_t CharLength(std::string_view text, std::size_t position) const = 0;
    // For a word (a run that the line-start and line-end rules glue
    // together) too wide for a whole line: the length of its longest head
    // that fits width and may be broken off as a last resort; 0 to keep the
    // word whole (it is cut at the edge).
    virtual std::size_t RunBreak(std::string_view word, float width) const = 0;
    // Shows the leading characters of the text that fit in width (as
    // CountFittingBytes counts them) at the canvas's current text position,
    // inside a text object.
    virtual void ShowFittingText(TPdfCanvas& canvas, std::string_view text, float width) = 0;
};

} // namespace quillrow::pdf
