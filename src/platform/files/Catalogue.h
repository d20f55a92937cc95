#pragma once
// The interface's words in the player's language: gettext catalogues (.mo files built from
// assets/lang/*.po) keyed by the English text. A text its catalogue lacks shows in English, so a
// missing entry costs a word of English, never a blank.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include <fmt/format.h>

namespace lb {

/// One language the game speaks, with what its text needs besides the words.
struct LanguageInfo {
    std::string_view code;     // the catalogue's file name and the settings file's value
    std::string_view name;     // in its own tongue, as the settings row shows it
    std::string_view group;    // between thousands in a shown number
    std::string_view point;    // before decimals in a shown number
    std::string_view breakTag; // the language tag line breaking is told
};

/// The game's languages, English first.
std::span<const LanguageInfo> Languages();
/// The language of `code`, or null.
const LanguageInfo* FindLanguage(std::string_view code);
/// The language a POSIX locale name (de_DE.UTF-8, pt_BR, ja) asks for; English when the game has none.
const LanguageInfo& LanguageOfLocale(std::string_view locale);
/// The language the environment asks for: the first of LC_ALL, LC_MESSAGES and LANG that is set.
const LanguageInfo& SystemLanguage();

/// One language's translations.
class Catalogue {
public:
    /// The entries of a .mo file's bytes; nullopt with `error` when they are not one.
    static std::optional<Catalogue> Parse(std::string_view mo, std::string& error);
    /// The translation of `english`, or null.
    const std::string* Find(std::string_view english) const;
    const std::unordered_map<std::string, std::string>& Entries() const { return _entries; }

private:
    std::unordered_map<std::string, std::string> _entries;
};

/// The folder of the built catalogues: $LB_LANG_DIR, else `lang` beside the program (a build tree),
/// else the assets' `lang` (an install).
std::string LanguageFolder();
/// Shows `code` from now on, reading its catalogue from LanguageFolder(); an unknown code means
/// English, and a catalogue that cannot be read is logged once and shows English. Call from the
/// frame's thread.
void SetLanguage(std::string_view code);
/// The language in force.
const LanguageInfo& CurrentLanguage();
/// Goes up at every change of language: a label laid out under another number reads its text again.
uint32_t LanguageGeneration();
/// `english` in the language in force; `english` itself when its catalogue lacks it. The view lives
/// until the next SetLanguage (or as long as `english` does).
std::string_view Tr(std::string_view english);

/// `english` translated, then formatted; a translation whose placeholders do not fit falls back to the
/// English (the catalogue check keeps them fitting).
template <typename... Args> std::string TrFormat(std::string_view english, Args&&... args) {
    try {
        return fmt::format(fmt::runtime(Tr(english)), args...);
    } catch (const fmt::format_error&) {
        return fmt::format(fmt::runtime(english), args...);
    }
}

/// Marks a literal as a text to translate where the label that shows it translates it.
constexpr const char* N_(const char* english) {
    return english;
}

} // namespace lb
