/*
 * Keeps one language and its translations in force for the whole program and looks up interface
 * texts in them by their English wording. SetLanguage picks a row of the language table, reads
 * that language's .mo file, has Catalogue::Parse check and unpack it, and stores the result in a
 * single shared state that Tr reads. English has no catalogue: a failed lookup returns the text
 * itself, which also covers missing entries and unreadable files.
 */
#include "platform/files/Catalogue.h"

#include "platform/core/Log.h"
#include "platform/files/Assets.h"
#include "platform/files/AtomicFile.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace lb {
namespace {

// Numbers group with a no-break space where the language groups with a space: a line never breaks
// inside one.
constexpr std::array<LanguageInfo, 8> LanguageTable{{
    {"en", "English", ",", ".", "en"},
    {"de", "Deutsch", ".", ",", "de"},
    {"fr", "Fran\u00e7ais", "\u00a0", ",", "fr"},
    {"es", "Espa\u00f1ol", ".", ",", "es"},
    {"pt_BR", "Portugu\u00eas (Brasil)", ".", ",", "pt"},
    {"ru", "\u0420\u0443\u0441\u0441\u043a\u0438\u0439", "\u00a0", ",", "ru"},
    {"ja", "\u65e5\u672c\u8a9e", ",", ".", "ja"},
    {"zh_CN", "\u7b80\u4f53\u4e2d\u6587", ",", ".", "zh"},
}};

// Starts as English with no entries, so Tr works before the first SetLanguage. Generation 0 means
// that no language has been set yet.
struct State {
    const LanguageInfo* language = &LanguageTable[0];
    Catalogue catalogue;
    uint32_t generation = 0;
};

State& Current() {
    static State state;
    return state;
}

// Copies the bytes because an offset taken from the file need not be aligned for a 32-bit read.
// The caller checks that four bytes exist at that place.
uint32_t ReadWord(std::string_view bytes, size_t at, bool swap) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data() + at, 4);
    return swap ? __builtin_bswap32(v) : v;
}

} // namespace

std::span<const LanguageInfo> Languages() {
    return LanguageTable;
}

const LanguageInfo* FindLanguage(std::string_view code) {
    for (const LanguageInfo& l : LanguageTable)
        if (l.code == code) return &l;
    return nullptr;
}

// Drops the encoding and modifier, tries the exact code, then compares the part before the
// underscore: "de_DE.UTF-8" becomes "de_DE", then matches "de". "pt_PT" matches "pt_BR" through
// "pt", and "C" falls through to English.
const LanguageInfo& LanguageOfLocale(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (const LanguageInfo* exact = FindLanguage(locale)) return *exact;
    // Portuguese means Brazil's and Chinese the simplified, the only ones the game has.
    const std::string_view base = locale.substr(0, locale.find('_'));
    for (const LanguageInfo& l : LanguageTable)
        if (l.code.substr(0, l.code.find('_')) == base) return l;
    return LanguageTable[0];
}

// The first variable that is set and not empty decides alone: LC_ALL=C gives English even when
// LANG names German.
const LanguageInfo& SystemLanguage() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) return LanguageOfLocale(value);
    return LanguageTable[0];
}

std::optional<Catalogue> Catalogue::Parse(std::string_view mo, std::string& error) {
    constexpr uint32_t Magic = 0x950412de;
    // The header words read below end at byte 20, so this one check covers them all.
    if (mo.size() < 20) {
        error = "too short for a catalogue";
        return std::nullopt;
    }
    const uint32_t magic = ReadWord(mo, 0, false);
    // A magic number that reads reversed means the file was written in the other byte order, and
    // every later word is swapped.
    const bool swap = magic == __builtin_bswap32(Magic);
    if (magic != Magic && !swap) {
        error = "not a .mo catalogue";
        return std::nullopt;
    }
    const uint32_t count = ReadWord(mo, 8, swap);
    const uint32_t originals = ReadWord(mo, 12, swap), translations = ReadWord(mo, 16, swap);
    // Each table entry is a length and an offset, 8 bytes together: with a table at 28, entry 2 is
    // read at 44 and 48. The sums are made in 64 bits because in 32 bits a huge offset plus a
    // length could wrap round and pass the check.
    auto text = [&](uint32_t table, uint32_t i, std::string_view& out) {
        const uint64_t entry = uint64_t{table} + uint64_t{i} * 8;
        if (entry + 8 > mo.size()) return false;
        const uint32_t length = ReadWord(mo, entry, swap), offset = ReadWord(mo, entry + 4, swap);
        if (uint64_t{offset} + length > mo.size()) return false;
        out = mo.substr(offset, length);
        return true;
    };
    Catalogue catalogue;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view english, translated;
        if (!text(originals, i, english) || !text(translations, i, translated)) {
            error = fmt::format("entry {} lies outside the file", i);
            return std::nullopt;
        }
        // The header (an empty id) and empty translations are not entries; a plural keeps its first form.
        if (english.empty() || translated.empty()) continue;
        // Plural forms are separated by a zero byte, so "file\0files" is stored under "file".
        english = english.substr(0, english.find('\0'));
        translated = translated.substr(0, translated.find('\0'));
        // emplace keeps the first entry when an id occurs twice.
        catalogue._entries.emplace(english, translated);
    }
    return catalogue;
}

const std::string* Catalogue::Find(std::string_view english) const {
    const auto it = _entries.find(std::string(english));
    return it == _entries.end() ? nullptr : &it->second;
}

std::string LanguageFolder() {
    if (const char* env = std::getenv("LB_LANG_DIR"); env && *env) return env;
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && std::filesystem::is_directory(program.parent_path() / "lang", ec))
        return (program.parent_path() / "lang").string();
    return AssetPath("lang");
}

void SetLanguage(std::string_view code) {
    State& state = Current();
    const LanguageInfo* language = FindLanguage(code);
    if (!language) language = &LanguageTable[0];
    // The generation test lets the very first call through even for English, the initial language,
    // so the number leaves 0.
    if (language == state.language && state.generation > 0) return;
    state.language = language;
    // Emptied before reading, so a failed read leaves English texts rather than the previous
    // language's. The chosen language stays in force even then.
    state.catalogue = Catalogue();
    ++state.generation;
    if (language == &LanguageTable[0]) return;
    const std::string path = fmt::format("{}/{}.mo", LanguageFolder(), language->code);
    std::string error;
    if (const auto bytes = ReadRegularFile(path, error)) {
        if (auto parsed = Catalogue::Parse(*bytes, error)) {
            state.catalogue = std::move(*parsed);
            return;
        }
    }
    Log::Warning("cannot read the {} texts from {} ({}); they show in English", language->name, path, error);
}

const LanguageInfo& CurrentLanguage() {
    return *Current().language;
}

uint32_t LanguageGeneration() {
    return Current().generation;
}

std::string_view Tr(std::string_view english) {
    const std::string* found = Current().catalogue.Find(english);
    return found ? std::string_view(*found) : english;
}

} // namespace lb
