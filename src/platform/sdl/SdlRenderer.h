#pragma once
// The Renderer on an SDL_Renderer: a window's or a software one drawing into a surface. Art comes from
// SDL2_image (SVG rasterised at the size asked for), text from SDL2_ttf in the interface font and a
// monospaced one; rendered text is cached per string, size and font and dropped after a few seconds unused.

#include "platform/render/Renderer.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;

namespace lb {

class SdlRenderer : public Renderer {
public:
    /// Draws with `renderer`, which the caller owns and keeps alive longer than this object. The font
    /// must have passed CheckFont; a monospaced font that does not open is replaced by it.
    SdlRenderer(SDL_Renderer* renderer, std::string fontPath,
                std::string monoFontPath = DefaultMonoFontPath());
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Checks that the font at `fontPath` opens; an empty string or one line naming the file.
    static std::string CheckFont(const std::string& fontPath);
    /// LB_FONT when set, else DejaVu Sans: in the folder its package installs it to (LB_FONT_DIR, set
    /// when building), else where fontconfig finds it.
    static std::string DefaultFontPath();
    /// LB_MONO_FONT when set, else DejaVu Sans Mono, found the same way.
    static std::string DefaultMonoFontPath();
    /// LB_FALLBACK_FONT when set, else Droid Sans Fallback (fonts-droid-fallback), found the same way:
    /// the letters the main font lacks (Chinese, Japanese) are drawn from it.
    static std::string DefaultFallbackFontPath();
    /// The file fontconfig picks for `pattern` ("DejaVu Sans:style=Book"); empty when it has none.
    static std::string FontconfigFile(const std::string& pattern);

    int Width() const override;
    int Height() const override;
    void BeginFrame(Color clear) override;
    void EndFrame() override;
    void SetClip(std::optional<PixelRect> clip) override;
    void FillQuad(const Quad& quad, Color color) override;
    void DrawTexture(TextureId texture, const Quad& quad, const UvRect& uv, Color tint) override;
    void DrawText(std::string_view utf8, float pixelSize, Vec2 topLeft, Color color, Typeface face) override;
    TextureId LoadSvg(const std::string& path, int width, int height, std::string& error) override;
    bool Opaque(TextureId texture) const override;
    const TextMetrics& Metrics(Typeface face) const override;
    std::vector<uint32_t> ReadPixels() override;

    SDL_Renderer* Native() const { return _renderer; }
    /// For a software renderer drawing frame after frame (the window): art drawn at the same size
    /// again keeps a copy scaled to that size, so each frame blends it rather than stretching it
    /// anew. The pixels are the same; a single picture (a screenshot) gains nothing from it.
    void KeepScaledCopies(bool keep) { _keepScaledCopies = keep; }
    /// Scaled copies kept now.
    size_t ScaledCopies() const;

private:
    class FontMetrics;
    struct CachedText {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        int64_t lastUsed = 0;
    };

    struct ScaledTexture {
        SDL_Texture* texture = nullptr; // null while seen only once
        int64_t lastUsed = 0;
    };

    /// A piece of a text in one font, with the script HarfBuzz shapes it as.
    struct FontRun {
        TTF_Font* font = nullptr;
        std::string text;
        const char* script = "Latn";
    };

    TTF_Font* Font(Typeface face, int pixelSize) const;
    TTF_Font* FallbackFont(int pixelSize) const;
    TTF_Font* OpenFile(const std::string& path, int pixelSize) const;
    /// `utf8` cut where the font that has its letters changes: the face's, else the fallback's.
    std::vector<FontRun> FontRuns(Typeface face, int pixelSize, std::string_view utf8) const;
    /// The width of `utf8` as drawn, over every font it needs.
    int TextWidth(Typeface face, int pixelSize, std::string_view utf8) const;
    SDL_Surface* RenderRuns(Typeface face, int pixelSize, std::string_view utf8) const;
    /// The kept copy of `src` of `texture` scaled to what `dst` covers, or null to draw it as it is.
    SDL_Texture* ScaledCopy(uint32_t id, SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst);
    static bool Opaque(SDL_Surface& surface);

    SDL_Renderer* _renderer;
    std::string _fontPath;
    std::string _monoFontPath;
    std::string _fallbackPath; // empty: none opened
    mutable std::map<std::pair<Typeface, int>, TTF_Font*> _fonts;
    mutable std::map<int, TTF_Font*> _fallbackFonts;
    // Each font file read once and every size opened from memory: from the file, each opening made
    // a few hundred seeks and reads, and the interface uses a dozen sizes. Kept while a font uses it.
    mutable std::map<std::string, std::string, std::less<>> _fontFiles;
    std::unique_ptr<FontMetrics> _metrics;
    std::unique_ptr<FontMetrics> _monoMetrics;
    std::map<uint32_t, SDL_Texture*> _textures;
    std::set<uint32_t> _opaque; // textures without a single pixel that lets through what lies beneath
    std::map<std::tuple<std::string, int, Typeface>, CachedText, std::less<>> _texts;
    // By texture, source rectangle and size drawn.
    std::map<std::tuple<uint32_t, int, int, int, int, int, int>, ScaledTexture> _scaled;
    std::optional<PixelRect> _clip;
    bool _keepScaledCopies = false;
    uint32_t _nextTexture = 0;
    int64_t _frame = 0;
};

} // namespace lb
