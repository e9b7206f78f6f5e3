#pragma once
#include "engine/display/FlxSprite.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class FlxTextAlign { LEFT, CENTER, RIGHT, JUSTIFY };
// "left", "center", "right", "justify" (any case); anything else is LEFT.
FlxTextAlign flxTextAlignFromString(const std::string& name);

enum class FlxTextBorderStyle { NONE, SHADOW, OUTLINE, OUTLINE_FAST };

// A sprite that shows text. The text is measured with the real font at once (width and height follow
// every change, also without a window) and drawn into pixels only when it is drawn after a change.
// `color` is the text colour; the border has its own colour and may be fractional in size.
// Size: fieldWidth 0 sizes the box to the longest line; otherwise the box is fieldWidth wide and lines
// wrap at word boundaries when wordWrap is on. Both sides keep a 2-pixel gutter around the text.
// A font is a file (an asset id or path) or a family name of the content's fonts; unknown ones fall back
// to the default font.
class FlxText : public FlxSprite {
    TALVI_REFLECT(FlxText, FlxSprite)
    FlxText(double x = 0, double y = 0, double fieldWidth = 0, const std::string& text = "", int size = 8,
            bool embeddedFont = true);

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& font() const { return font_; }
    void setFont(const std::string& font);
    int size() const { return size_; }
    void setSize(int size);
    FlxTextAlign alignment() const { return align_; }
    void setAlignment(FlxTextAlign a);
    double fieldWidth() const { return fieldWidth_; }
    void setFieldWidth(double w);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on);

    FlxTextBorderStyle borderStyle() const { return borderStyle_; }
    uint32_t borderColor = FlxColor::TRANSPARENT; // ARGB; the alpha byte scales the border
    double borderSize() const { return borderSize_; }
    void setBorderSize(double s);
    void setBorderStyle(FlxTextBorderStyle style, uint32_t color = 0, double size = 1, double quality = 1);

    FlxText& setFormat(const std::string& font = "", int size = 8, uint32_t color = FlxColor::WHITE,
                       FlxTextAlign alignment = FlxTextAlign::LEFT,
                       FlxTextBorderStyle borderStyle = FlxTextBorderStyle::NONE,
                       uint32_t borderColor = FlxColor::TRANSPARENT, bool embeddedFont = true);

    // The lines as laid out (after wrapping).
    const std::vector<std::string>& lines() const { return lines_; }
    double textWidth() const { return textWidth_; }
    double textHeight() const { return textHeight_; }
    // The font file used.
    const std::string& fontFile() const { return fontFile_; }

    void drawOn(FlxCamera* camera) override;
    void destroy() override;

    // The engine's font for widgets and labels.
    static std::string defaultFont();
    // The file a font name stands for (family names of the content, asset ids, paths); "" when none.
    static std::string fontFileFor(const std::string& font);

  private:
    using FontStamp = std::array<uint64_t, 3>;
    static FontStamp fontStamp();
    void layout();
    void render();

    std::string text_, font_, fontFile_;
    std::string resolvedFont_; // the name fontFile_ was found for, under resolvedStamp_
    FontStamp resolvedStamp_{};
    bool fontResolved_ = false;
    void* ttf_ = nullptr; // the open font of fontFile_ at ttfSize_
    int ttfSize_ = 0;
    int size_ = 8;
    FlxTextAlign align_ = FlxTextAlign::LEFT;
    double fieldWidth_ = 0;
    bool wordWrap_ = true;
    FlxTextBorderStyle borderStyle_ = FlxTextBorderStyle::NONE;
    double borderSize_ = 1;
    std::vector<std::string> lines_;
    std::vector<double> lineWidths_;
    double textWidth_ = 0, textHeight_ = 0, lineHeight_ = 0;
    bool pixelsDirty_ = true;
    std::shared_ptr<FlxGraphic> glyphs_, border_;
};
