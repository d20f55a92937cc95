/*
 * Draws flat quads, textured quads and text through an SDL_Renderer that it is given and does not
 * destroy, while it owns the textures and fonts it makes. BeginFrame advances the frame counter,
 * draws stamp the cache entries they use with it, and EndFrame drops the entries left unused too
 * long. DrawText goes through RenderRuns, FontRuns and the font caches down to OpenFile, and
 * FontMetrics measures with the same runs. SDL_ttf has to be loaded before any text is measured or
 * drawn.
 */
#include "platform/sdl/SdlRenderer.h"

#include "platform/core/Log.h"
#include "platform/files/AtomicFile.h"
#include "platform/sdl/SdlLibrary.h"

#include <SDL.h>
#ifdef LB_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fmt/format.h>

namespace lb {
namespace {

// At 60 frames a second this is five seconds, and the limit for scaled art below is one.
constexpr int64_t TextKeptFrames = 300;  // rendered text unused this long is dropped
constexpr int64_t ScaledKeptFrames = 60; // so is a scaled copy of art

// Textures of a cache not drawn for `keptFrames` frames are destroyed.
template <typename Cache> void DropUnusedIn(Cache& cache, int64_t frame, int64_t keptFrames) {
    std::erase_if(cache, [&](const auto& entry) {
        // The limit itself still counts as kept: text last drawn in frame 100 survives the end of
        // frame 400 and goes at the end of frame 401.
        if (frame - entry.second.lastUsed <= keptFrames) return false;
        // A scaled entry that was seen only once has no texture yet.
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        return true;
    });
}

SDL_Color ToSdl(Color c) {
    // Clamped before the conversion, as a value above 1 would not fit in a byte; rounding makes
    // 0.5 into 128.
    auto byte = [](float v) { return static_cast<Uint8>(std::lround(math::Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Fonts are opened at whole sizes from 4 to 400, which also bounds how many sizes the caches can
// hold.
int FontSizeOf(float pixelSize) {
    return std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 400);
}

// Loaded by the backend before any renderer is made (its start fails without it).
const SdlTtfApi& Ttf() {
    std::string error;
    return *SdlTtf(error);
}

} // namespace

// Measures at the whole size the font is opened in and scales the result back to the size asked
// for. For 20.4 pixels the font is opened at 20, and a width of 100 there is reported as 102.
class SdlRenderer::FontMetrics : public TextMetrics {
public:
    FontMetrics(const SdlRenderer& owner, Typeface face) : _owner(owner), _face(face) {}
    float Width(std::string_view utf8, float pixelSize) const override {
        const int size = FontSizeOf(pixelSize);
        return static_cast<float>(_owner.TextWidth(_face, size, utf8)) * pixelSize / static_cast<float>(size);
    }
    float LineHeight(float pixelSize) const override {
        const int size = FontSizeOf(pixelSize);
        TTF_Font* f = _owner.Font(_face, size);
        // When the font cannot be opened, the pixel size itself serves as the line height, so a
        // layout still gets a usable number.
        return f ? static_cast<float>(Ttf().FontLineSkip(f)) * pixelSize / static_cast<float>(size)
                 : pixelSize;
    }
    float Ascent(float pixelSize) const override {
        const int size = FontSizeOf(pixelSize);
        TTF_Font* f = _owner.Font(_face, size);
        return f ? static_cast<float>(Ttf().FontAscent(f)) * pixelSize / static_cast<float>(size) : pixelSize;
    }

private:
    // The renderer owns its metrics through unique_ptr, so this reference lasts as long as the
    // object. It is taken while the renderer is still being constructed, so the constructor may
    // only store it.
    const SdlRenderer& _owner;
    Typeface _face;
};

const TextMetrics& SdlRenderer::Metrics(Typeface face) const {
    return face == Typeface::Mono ? *_monoMetrics : *_metrics;
}

namespace {

// The package's own folder is looked at first: asking fontconfig costs a few milliseconds of every
// start, a sixth of a headless one.
std::string FindFont(const char* file, const char* pattern) {
    const std::string packaged = fmt::format("{}/{}", LB_FONT_DIR, file);
    // With an error code the check does not throw; a folder that cannot be looked into counts as
    // one without the file.
    std::error_code ec;
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
    const std::string found = SdlRenderer::FontconfigFile(pattern);
    // When nothing is found the packaged path is returned anyway, so that the later failure to
    // open it names a real place to look.
    return found.empty() ? packaged : found;
}

} // namespace

std::string SdlRenderer::FontconfigFile(const std::string& pattern) {
#ifndef LB_FONTCONFIG
    // A build that ships its fonts (the browser's) has nothing else to ask.
    (void)pattern;
    return {};
#else
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    if (FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()))) {
        // FcFontMatch expects both substitutions to have been made on the pattern: first the
        // configuration's rules, then the defaults for what is still unset.
        FcConfigSubstitute(config, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        // Fontconfig answers with the closest font it has, so the file may belong to another
        // family than the one asked for.
        if (FcPattern* match = FcFontMatch(config, wanted, &result)) {
            FcChar8* path = nullptr;
            // The path belongs to `match`, so it is copied into `file` before the pattern is
            // destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(wanted);
    }
    FcConfigDestroy(config);
    return file;
#endif
}

std::string SdlRenderer::DefaultFontPath() {
    // The variable wins over any lookup and is not checked here; set but empty, it counts as
    // unset.
    if (const char* env = std::getenv("LB_FONT"); env && *env) return env;
    return FindFont("DejaVuSans.ttf", "DejaVu Sans:style=Book");
}

std::string SdlRenderer::DefaultMonoFontPath() {
    if (const char* env = std::getenv("LB_MONO_FONT"); env && *env) return env;
    return FindFont("DejaVuSansMono.ttf", "DejaVu Sans Mono:style=Book");
}

std::string SdlRenderer::DefaultFallbackFontPath() {
    if (const char* env = std::getenv("LB_FALLBACK_FONT"); env && *env) return env;
    const std::string packaged = fmt::format("{}/DroidSansFallbackFull.ttf", LB_FALLBACK_FONT_DIR);
    std::error_code ec;
    if (std::filesystem::is_regular_file(packaged, ec)) return packaged;
    const std::string found = FontconfigFile("Droid Sans Fallback");
    return found.empty() ? packaged : found;
}

std::string SdlRenderer::CheckFont(const std::string& fontPath) {
    std::string error;
    const SdlTtfApi* ttf = SdlTtf(error);
    if (!ttf) return fmt::format("cannot open the font {}: {}", fontPath, error);
    // A trial opening, closed again at once; the font caches are not touched, and the size has no
    // bearing on later use.
    TTF_Font* f = ttf->OpenFont(fontPath.c_str(), 16);
    if (!f) return fmt::format("cannot open the font {}: {}", fontPath, SDL_GetError());
    ttf->CloseFont(f);
    return {};
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::string fontPath, std::string monoFontPath)
    : _renderer(renderer), _fontPath(std::move(fontPath)), _monoFontPath(std::move(monoFontPath)),
      _metrics(std::make_unique<FontMetrics>(*this, Typeface::Sans)),
      _monoMetrics(std::make_unique<FontMetrics>(*this, Typeface::Mono)) {
    // Set once and relied on from then on: FillQuad's triangles blend by it, and its opaque
    // shortcut puts it back.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    // Only the developer console writes in it: without it the game still plays, in its own font.
    if (const std::string problem = CheckFont(_monoFontPath); !problem.empty()) {
        Log::Warning("{}; monospaced text uses {}", problem, _fontPath);
        _monoFontPath = _fontPath;
    }
    // Without it the game still plays; Chinese and Japanese letters then show as boxes.
    _fallbackPath = DefaultFallbackFontPath();
    if (const std::string problem = CheckFont(_fallbackPath); !problem.empty()) {
        Log::Warning("{}; letters the main font lacks show as boxes", problem);
        // An empty path makes FallbackFont return null, which leaves every letter with the main
        // font.
        _fallbackPath.clear();
    }
}

// The textures belong to the SDL_Renderer, so this object must go before that renderer is
// destroyed.
SdlRenderer::~SdlRenderer() {
    for (auto& [key, scaled] : _scaled)
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
    for (auto& [key, text] : _texts)
        SDL_DestroyTexture(text.texture);
    for (auto& [id, texture] : _textures)
        SDL_DestroyTexture(texture);
    // The fonts may still read from the bytes in _fontFiles. They are closed in the destructor's
    // body, before the members are destroyed, and SDL_ttf must still be running.
    for (auto& [size, font] : _fonts)
        if (font) Ttf().CloseFont(font);
    for (auto& [size, font] : _fallbackFonts)
        if (font) Ttf().CloseFont(font);
}

TTF_Font* SdlRenderer::Font(Typeface face, int pixelSize) const {
    const auto key = std::make_pair(face, pixelSize);
    if (const auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* f = OpenFile(face == Typeface::Mono ? _monoFontPath : _fontPath, pixelSize);
    // A null is stored too, so a font that fails to open is not tried again at every draw. Callers
    // have to be ready for null.
    _fonts[key] = f;
    return f;
}

TTF_Font* SdlRenderer::FallbackFont(int pixelSize) const {
    if (_fallbackPath.empty()) return nullptr;
    if (const auto it = _fallbackFonts.find(pixelSize); it != _fallbackFonts.end()) return it->second;
    TTF_Font* f = OpenFile(_fallbackPath, pixelSize);
    _fallbackFonts[pixelSize] = f;
    return f;
}

TTF_Font* SdlRenderer::OpenFile(const std::string& path, int pixelSize) const {
    auto file = _fontFiles.find(path);
    if (file == _fontFiles.end()) {
        std::string error;
        // Each file is read once and its bytes serve all sizes. An unreadable file is remembered
        // as an empty string, and then SDL_ttf is asked to open the path itself.
        file = _fontFiles.emplace(path, ReadRegularFile(path, error).value_or(std::string())).first;
    }
    SDL_RWops* in = file->second.empty()
                        ? nullptr
                        : SDL_RWFromConstMem(file->second.data(), static_cast<int>(file->second.size()));
    // The 1 hands the stream to the font, which closes it when the font is closed. The bytes
    // behind it stay with _fontFiles and must not change or move while a font is open.
    TTF_Font* f = in ? Ttf().OpenFontRW(in, 1, pixelSize) : Ttf().OpenFont(path.c_str(), pixelSize);
    // RenderRuns sets its pieces from left to right, so each font has to shape its letters in that
    // direction as well.
    if (f) Ttf().SetFontDirection(f, TTF_DIRECTION_LTR);
    return f;
}

namespace {

// The next code point of `utf8` from `at`, which moves past it; a broken byte stands for itself.
uint32_t NextCodePoint(std::string_view utf8, size_t& at) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(utf8[i]); };
    // `at` must lie within the text; an empty rest is not checked for.
    const uint8_t lead = byte(at);
    // The lead byte's high bits tell the length. A continuation byte found in the lead's place
    // matches none of the patterns and is taken as a single byte.
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 1;
    if (at + static_cast<size_t>(length) > utf8.size()) {
        ++at;
        return lead;
    }
    // The mask strips the length bits from the lead, then each further byte adds six bits. For the
    // bytes C3 A9 the length is 2, C3 & 1F is 3, and (3 << 6) | 29 gives E9, the letter é.
    uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (int i = 1; i < length; ++i)
        cp = (cp << 6) | (byte(at + static_cast<size_t>(i)) & 0x3F);
    at += static_cast<size_t>(length);
    return cp;
}

// Both ends belong to the range. The ranges in the table do not overlap, so their order does not
// change the answer.
struct ScriptRange {
    uint32_t from, to;
    const char* script; // ISO 15924, as HarfBuzz names it
};

constexpr ScriptRange ScriptRanges[] = {
    {0x0400, 0x052F, "Cyrl"}, {0x3040, 0x309F, "Hira"}, {0x30A0, 0x30FF, "Kana"}, {0x3400, 0x4DBF, "Hani"},
    {0x4E00, 0x9FFF, "Hani"}, {0xF900, 0xFAFF, "Hani"}, {0xFF66, 0xFF9F, "Kana"},
};

// The script of a letter; a sign every script shares (a space, a digit, punctuation) has none.
const char* ScriptOf(uint32_t cp) {
    for (const ScriptRange& r : ScriptRanges)
        if (cp >= r.from && cp <= r.to) return r.script;
    const bool latin = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || (cp >= 0xC0 && cp <= 0x24F);
    return latin ? "Latn" : nullptr;
}

} // namespace

std::vector<SdlRenderer::FontRun> SdlRenderer::FontRuns(Typeface face, int pixelSize,
                                                        std::string_view utf8) const {
    // May be null; the runs are then still built, and those who use them skip a run without a
    // font.
    TTF_Font* own = Font(face, pixelSize);
    std::vector<FontRun> runs;
    bool scriptSet = false;
    for (size_t at = 0; at < utf8.size();) {
        const size_t start = at;
        const uint32_t cp = NextCodePoint(utf8, at);
        TTF_Font* font = own;
        // ASCII stays in the main font without a lookup. A letter that neither font has stays
        // there too, and shows as that font's box.
        if (cp >= 0x80 && own && !Ttf().GlyphIsProvided32(own, cp))
            if (TTF_Font* fallback = FallbackFont(pixelSize);
                fallback && Ttf().GlyphIsProvided32(fallback, cp))
                font = fallback;
        const char* script = ScriptOf(cp);
        // A shared sign stays in the run it is in; a new script or font starts a new one.
        const bool joins = !runs.empty() && runs.back().font == font &&
                           (!script || !scriptSet || std::strcmp(script, runs.back().script) == 0);
        if (!joins) {
            // A run that opens with a shared sign is only provisionally Latin. If a letter follows
            // in the same font, the run takes that letter's script, so "12" before a Chinese
            // letter is shaped with it.
            runs.push_back({font, {}, script ? script : "Latn"});
            scriptSet = script != nullptr;
        } else if (script && !scriptSet) {
            runs.back().script = script;
            scriptSet = true;
        }
        // The original bytes are copied, not the decoded value, so a broken byte reaches SDL_ttf
        // unchanged.
        runs.back().text.append(utf8.substr(start, at - start));
    }
    return runs;
}

// Adds up the same runs that RenderRuns draws, so both split the text alike. A run that cannot be
// measured adds nothing.
int SdlRenderer::TextWidth(Typeface face, int pixelSize, std::string_view utf8) const {
    int total = 0;
    for (const FontRun& run : FontRuns(face, pixelSize, utf8)) {
        int w = 0, h = 0;
        if (!run.font) continue;
        // The script is a setting kept by the font, and the cached font is shared by many runs, so
        // it is set before each use.
        Ttf().SetFontScriptName(run.font, run.script);
        if (Ttf().SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

// The caller frees the surface returned. It is null when no run could be rendered or the joint
// surface could not be made.
SDL_Surface* SdlRenderer::RenderRuns(Typeface face, int pixelSize, std::string_view utf8) const {
    const std::vector<FontRun> runs = FontRuns(face, pixelSize, utf8);
    std::vector<SDL_Surface*> pieces;
    int width = 0, ascent = 0, below = 0;
    for (const FontRun& run : runs) {
        if (!run.font) continue;
        Ttf().SetFontScriptName(run.font, run.script);
        // Rendered in white, so that the colour modulation in DrawText can tint one texture to any
        // colour.
        SDL_Surface* piece =
            Ttf().RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!piece) continue;
        pieces.push_back(piece);
        width += piece->w;
        // Tracks the tallest part above the baseline and the deepest below it. Pieces with ascent
        // 15 and height 20, and ascent 18 and height 22, give 18 and 5: a surface 23 high, with
        // the first piece starting at row 3.
        ascent = std::max(ascent, Ttf().FontAscent(run.font));
        below = std::max(below, piece->h - Ttf().FontAscent(run.font));
    }
    // One piece needs no joining and passes straight to the caller, who then owns it.
    if (pieces.size() == 1) return pieces.front();
    // The pieces side by side on their common baseline.
    SDL_Surface* whole = pieces.empty() ? nullptr
                                        : SDL_CreateRGBSurfaceWithFormat(0, width, ascent + below, 32,
                                                                         SDL_PIXELFORMAT_ARGB8888);
    int x = 0;
    size_t p = 0;
    for (const FontRun& run : runs) {
        if (!run.font || p >= pieces.size()) continue;
        SDL_Surface* piece = pieces[p++];
        if (whole) {
            SDL_Rect to{x, ascent - Ttf().FontAscent(run.font), piece->w, piece->h};
            // Without blending the letters' alpha is copied as it is; blending onto the empty
            // surface would darken their soft edges.
            SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(piece, nullptr, whole, &to);
        }
        x += piece->w;
        // Freed even when the joint surface could not be made, so no piece is left behind.
        SDL_FreeSurface(piece);
    }
    return whole;
}

int SdlRenderer::Width() const {
    // Asked of SDL at each call, so a resized output is noticed at once.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(_renderer, &w, &h);
    return h;
}

void SdlRenderer::BeginFrame(Color clear) {
    // Counted up before anything is drawn, so that everything in this frame carries the same
    // stamp.
    ++_frame;
    SDL_RenderSetClipRect(_renderer, nullptr);
    const SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderClear(_renderer);
}

void SdlRenderer::EndFrame() {
    // What this frame drew has age 0 and stays.
    DropUnusedIn(_texts, _frame, TextKeptFrames);
    DropUnusedIn(_scaled, _frame, ScaledKeptFrames);
    SDL_RenderPresent(_renderer);
}

void SdlRenderer::SetClip(std::optional<PixelRect> clip) {
    // Remembered as well as handed to SDL, because ScaledCopy has to know whether a rectangle
    // crosses the clip.
    _clip = clip;
    if (!clip) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
    SDL_RenderSetClipRect(_renderer, &r);
}

void SdlRenderer::FillQuad(const Quad& quad, Color color) {
    ++_stats.rects;
    const SDL_Color c = ToSdl(color);
    const Vec2* p = quad.p;
    // The corners run from top left clockwise. The comparisons are exact, and the last two turn
    // away mirrored and empty quads, which go to the triangles below.
    if (c.a == 255 && p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x &&
        p[0].x < p[1].x && p[0].y < p[3].y) {
        // SDL draws an upright quad as this very rectangle, but always blended; an opaque one gives
        // the same pixels unblended at a tenth of the cost (a full-screen backdrop was a twentieth of
        // a screenshot run).
        const SDL_FRect r{p[0].x, p[0].y, p[1].x - p[0].x, p[3].y - p[0].y};
        SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(_renderer, &r);
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{quad.p[i].x, quad.p[i].y}, c, {0, 0}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(_renderer, nullptr, v, 4, indices, 6);
}

void SdlRenderer::DrawTexture(TextureId texture, const Quad& quad, const UvRect& uv, Color tint) {
    const auto it = _textures.find(texture.value);
    // An id that was not handed out draws nothing and is not counted.
    if (it == _textures.end()) return;
    ++_stats.quads;
    const SDL_Color c = ToSdl(tint);
    const Vec2* p = quad.p;
    if (p[0].y == p[1].y && p[2].y == p[3].y && p[0].x == p[3].x && p[1].x == p[2].x) {
        // Upright (perhaps mirrored): a plain copy, much faster than triangles in the software renderer.
        int tw = 0, th = 0;
        SDL_QueryTexture(it->second, nullptr, nullptr, &tw, &th);
        // Texture coordinates become whole source pixels: in a texture 256 wide, 0.25 to 0.5 is x
        // 64 and width 64. A sliver is widened to one pixel so that the source is not empty.
        const SDL_Rect src{static_cast<int>(std::lround(uv.u0 * tw)),
                           static_cast<int>(std::lround(uv.v0 * th)),
                           std::max(1, static_cast<int>(std::lround((uv.u1 - uv.u0) * tw))),
                           std::max(1, static_cast<int>(std::lround((uv.v1 - uv.v0) * th)))};
        // A mirrored quad has its corners swapped. That becomes a flip flag, while the target
        // rectangle is built from the smaller corner and absolute sizes, so it stays positive.
        const int flip =
            (p[1].x < p[0].x ? SDL_FLIP_HORIZONTAL : 0) | (p[3].y < p[0].y ? SDL_FLIP_VERTICAL : 0);
        const SDL_FRect dst{std::min(p[0].x, p[1].x), std::min(p[0].y, p[3].y), std::fabs(p[1].x - p[0].x),
                            std::fabs(p[3].y - p[0].y)};
        SDL_Texture* drawn = it->second;
        const SDL_Rect* from = &src;
        if (SDL_Texture* scaled = ScaledCopy(texture.value, it->second, src, dst)) {
            drawn = scaled;
            // The scaled copy holds only the source part, already cut out, so it is drawn whole.
            from = nullptr;
        }
        // Modulation stays on a texture after the draw, so it is set each time.
        SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(drawn, c.a);
        SDL_RenderCopyExF(_renderer, drawn, from, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    const SDL_FPoint tex[4] = {{uv.u0, uv.v0}, {uv.u1, uv.v0}, {uv.u1, uv.v1}, {uv.u0, uv.v1}};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = {{quad.p[i].x, quad.p[i].y}, c, tex[i]};
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    // Here the tint travels in the vertices, so what an earlier upright draw left on the texture
    // is cleared first.
    SDL_SetTextureColorMod(it->second, 255, 255, 255);
    SDL_SetTextureAlphaMod(it->second, 255);
    SDL_RenderGeometry(_renderer, it->second, v, 4, indices, 6);
}

SDL_Texture* SdlRenderer::ScaledCopy(uint32_t id, SDL_Texture* texture, const SDL_Rect& src,
                                     const SDL_FRect& dst) {
    if (!_keepScaledCopies) return nullptr;
    // The rectangle the software renderer fills, cut as it cuts it.
    const SDL_Rect to{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    // An empty target has nothing to keep, and one of the source's own size needs no scaling.
    if (to.w <= 0 || to.h <= 0 || (to.w == src.w && to.h == src.h)) return nullptr;
    // A rectangle that crosses the clip but lies within the output is scaled from a cut of the source,
    // which a copy scaled whole would not match to the pixel.
    const bool within = to.x >= 0 && to.y >= 0 && to.x + to.w <= Width() && to.y + to.h <= Height();
    if (within && _clip) {
        const bool inClip = to.x >= _clip->x && to.y >= _clip->y && to.x + to.w <= _clip->x + _clip->w &&
                            to.y + to.h <= _clip->y + _clip->h;
        if (!inClip) return nullptr;
    }
    // Holds the source part and the target's size but not its position, so a sprite that only
    // moves keeps using one copy.
    const auto key = std::make_tuple(id, src.x, src.y, src.w, src.h, to.w, to.h);
    auto it = _scaled.find(key);
    if (it == _scaled.end()) {
        // Seen once: a size that a tween passes through is not worth a copy.
        _scaled.emplace(key, ScaledTexture{nullptr, _frame});
        return nullptr;
    }
    // A copy is made only in a later frame than the last use. First seen in frame 10, a size gets
    // none however often frame 10 draws it; drawn again in frame 11, it gets one.
    if (!it->second.texture && it->second.lastUsed < _frame) {
        Uint32 format = 0;
        SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr);
        SDL_Texture* copy = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, to.w, to.h);
        // The current target is remembered and put back after the stretch, as drawing goes on
        // there.
        SDL_Texture* target = SDL_GetRenderTarget(_renderer);
        if (copy && SDL_SetRenderTarget(_renderer, copy) == 0) {
            // The same stretch the renderer makes of the source before each blended copy.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_RenderCopy(_renderer, texture, &src, nullptr);
            // LoadSvg gave the texture this mode and later draws count on it. The modulation needs
            // no restoring, since DrawTexture sets it before each use.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            SDL_SetRenderTarget(_renderer, target);
            SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
            it->second.texture = copy;
        } else if (copy) {
            SDL_DestroyTexture(copy);
        }
    }
    it->second.lastUsed = _frame;
    // Null if the copy could not be made; DrawTexture then draws the original, and the next frame
    // that uses this size tries again.
    return it->second.texture;
}

size_t SdlRenderer::ScaledCopies() const {
    // Entries seen only once hold no texture and are not counted.
    return static_cast<size_t>(
        std::count_if(_scaled.begin(), _scaled.end(), [](const auto& kept) { return kept.second.texture; }));
}

void SdlRenderer::DrawText(std::string_view utf8, float pixelSize, Vec2 topLeft, Color color, Typeface face) {
    if (utf8.empty() || color.a <= 0.0f) return;
    ++_stats.texts;
    const int size = FontSizeOf(pixelSize);
    // The colour is not part of the key: one white texture serves the same text in every colour.
    auto key = std::make_tuple(std::string(utf8), size, face);
    auto it = _texts.find(key);
    if (it == _texts.end()) {
        SDL_Surface* surface = RenderRuns(face, size, std::get<0>(key));
        if (!surface) return;
        CachedText cached;
        cached.texture = SDL_CreateTextureFromSurface(_renderer, surface);
        cached.width = surface->w;
        cached.height = surface->h;
        SDL_FreeSurface(surface);
        // Nothing is cached on a failure, so the next draw of this text tries again.
        if (!cached.texture) return;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        // The key is moved only now, after the rendering above has read the text from it.
        it = _texts.emplace(std::move(key), cached).first;
    }
    it->second.lastUsed = _frame;
    const SDL_Color c = ToSdl(color);
    SDL_SetTextureColorMod(it->second.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(it->second.texture, c.a);
    // Whole pixel positions and the texture's own size keep the letters sharp, as no resampling
    // takes place.
    const SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y), static_cast<float>(it->second.width),
                        static_cast<float>(it->second.height)};
    SDL_RenderCopyF(_renderer, it->second.texture, nullptr, &dst);
}

// On failure the returned id is a default one and `error` holds one line; on success `error` is
// empty.
TextureId SdlRenderer::LoadSvg(const std::string& path, int width, int height, std::string& error) {
    const SdlImageApi* image = SdlImage(error);
    if (!image) {
        error = fmt::format("cannot draw the art file {}: {}", path, error);
        return {};
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = fmt::format("cannot read the art file {}: {}", path, SDL_GetError());
        return {};
    }
    SDL_Surface* surface = image->LoadSizedSVG_RW(file, width, height);
    // SDL_image leaves the stream open after reading, so it is closed here whether or not the
    // drawing worked.
    SDL_RWclose(file);
    if (!surface) {
        error = fmt::format("cannot draw the art file {}: {}", path, SDL_GetError());
        return {};
    }
    // Looked at now, while the pixels are still at hand; the surface is freed once the texture is
    // made.
    const bool opaque = Opaque(*surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        error = fmt::format("cannot make a texture of the art file {}: {}", path, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    _textures[++_nextTexture] = texture;
    if (opaque) _opaque.insert(_nextTexture);
    return TextureId{_nextTexture};
}

bool SdlRenderer::Opaque(TextureId texture) const {
    return _opaque.count(texture.value) > 0;
}

bool SdlRenderer::Opaque(SDL_Surface& surface) {
    const SDL_PixelFormat& format = *surface.format;
    // False also stands for cannot tell, here and when the surface cannot be locked; only true is
    // a firm answer.
    if (format.BytesPerPixel != 4) return false;
    // Without an alpha channel every pixel is opaque.
    if (format.Amask == 0) return true;
    if (SDL_LockSurface(&surface) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < surface.h && opaque; ++y) {
        // The pitch counts bytes and may exceed the width times four, so the row is found through
        // a byte pointer before it is read as pixels.
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) + y * surface.pitch);
        // Both loops stop at the first pixel that is not fully opaque.
        for (int x = 0; x < surface.w && opaque; ++x)
            opaque = (row[x] & format.Amask) == format.Amask;
    }
    SDL_UnlockSurface(&surface);
    return opaque;
}

std::vector<uint32_t> SdlRenderer::ReadPixels() {
    const int w = Width(), h = Height();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderSetClipRect(_renderer, nullptr);
    // Rows are packed without gaps, width times four bytes each, with red in the top byte of each
    // number: opaque red reads as 0xFF0000FF. A failed read gives an empty vector.
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), w * 4) != 0)
        return {};
    return pixels;
}

} // namespace lb
