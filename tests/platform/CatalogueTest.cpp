/*
 * Checks how texts are looked up in a translation catalogue, how a bad .mo file is reported, and
 * how the system's locale picks the language. MoFile builds catalogue bytes in memory; they go
 * straight to Catalogue::Parse or, through the Languages fixture, into a temporary folder named by
 * LB_LANG_DIR. The chosen language and the environment belong to the whole process, so the tests
 * that change them clear them again.
 */
#include "platform/files/Catalogue.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace lb {
namespace {

namespace fs = std::filesystem;

// A .mo file as msgfmt writes one: the header entry first, then the entries sorted by their English.
std::string MoFile(std::vector<std::pair<std::string, std::string>> entries) {
    // The header's English is the empty text, which sorts first. The other entries are not sorted
    // here, so callers must list them in order.
    entries.insert(entries.begin(), {"", "Content-Type: text/plain; charset=UTF-8\n"});
    const auto count = static_cast<uint32_t>(entries.size());
    std::string out;
    auto word = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    // Seven 4-byte words come before the tables, hence 28, and a table row is 8 bytes: a length
    // and an offset. With one entry besides the header, count is 2, the translations table starts
    // at 28 + 16 = 44 and the strings at 60.
    const uint32_t originals = 28, translations = originals + count * 8;
    uint32_t data = translations + count * 8;
    word(0x950412de);
    word(0);
    word(count);
    word(originals);
    word(translations);
    word(0);
    word(0);
    std::string strings;
    std::vector<uint32_t> table;
    for (int side = 0; side < 2; ++side)
        for (const auto& e : entries) {
            const std::string& s = side == 0 ? e.first : e.second;
            // The length leaves out the closing NUL, while the offset counts from the start of the
            // file. The next string's offset therefore moves on by the length plus one.
            table.push_back(static_cast<uint32_t>(s.size()));
            table.push_back(data + static_cast<uint32_t>(strings.size()));
            strings += s;
            strings += '\0';
        }
    for (uint32_t v : table)
        word(v);
    return out + strings;
}

class Languages : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() / "lb-catalogue-test";
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        setenv("LB_LANG_DIR", _dir.c_str(), 1);
    }
    void TearDown() override {
        SetLanguage("en");
        unsetenv("LB_LANG_DIR");
        fs::remove_all(_dir);
    }
    void Write(const std::string& code, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a test switches language.
        std::ofstream(_dir / (code + ".mo"), std::ios::binary) << bytes;
    }
    fs::path _dir;
};

TEST_F(Languages, ATextShowsInTheChosenLanguageAndInEnglishWhereItsCatalogueLacksIt) {
    // The German "Wave {}" asks for two values where the caller passes one, which forces the
    // fallback checked below.
    Write("de", MoFile({{"Back", "Zur\u00fcck"}, {"Battle {}", "Schlacht {}"}, {"Wave {}", "Welle {} {}"}}));
    const uint32_t before = LanguageGeneration();
    SetLanguage("de");
    EXPECT_NE(LanguageGeneration(), before) << "a label laid out before reads its text again";
    EXPECT_EQ(CurrentLanguage().code, "de");
    EXPECT_EQ(Tr("Back"), "Zur\u00fcck");
    EXPECT_EQ(Tr("Settings"), "Settings") << "missing: the English";
    EXPECT_EQ(TrFormat("Battle {}", 3), "Schlacht 3");
    EXPECT_EQ(TrFormat("Wave {}", 2), "Wave 2") << "placeholders that do not fit fall back to the English";
    SetLanguage("en");
    EXPECT_EQ(Tr("Back"), "Back");
}

TEST_F(Languages, AnUnreadableCatalogueIsNamedOnceAndShowsEnglish) {
    Write("fr", "not a catalogue at all");
    LogCapture log;
    SetLanguage("fr");
    EXPECT_EQ(CurrentLanguage().code, "fr");
    EXPECT_EQ(Tr("Back"), "Back");
    EXPECT_TRUE(log.Contains("fr.mo"));
    SetLanguage("ja"); // no file at all
    // No text is looked up after the switch, so the switch itself has to report the missing file.
    EXPECT_TRUE(log.Contains("ja.mo"));
    SetLanguage("tlh");
    EXPECT_EQ(CurrentLanguage().code, "en") << "a language the game lacks is English";
}

TEST(Catalogue, ABrokenFileIsRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(Catalogue::Parse("short", error));
    EXPECT_NE(error, "");
    std::string cut = MoFile({{"Back", "Zur\u00fcck"}});
    // Of the 60 bytes before the strings, 40 keep the header whole but end inside the first table,
    // which runs from 28 to 44.
    cut.resize(40);
    // Cleared so that the next check cannot pass on the reason left by the first refusal.
    error.clear();
    EXPECT_FALSE(Catalogue::Parse(cut, error));
    EXPECT_NE(error, "");
    const auto whole = Catalogue::Parse(MoFile({{"Back", "Zur\u00fcck"}, {"Quit", ""}}), error);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->Entries().size(), 1u) << "neither the header nor an untranslated entry is one";
}

TEST(Locale, TheSystemLocaleNamesTheLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"de_DE.UTF-8", "de"},
        {"fr_CA@euro", "fr"},
        {"es_MX", "es"},
        {"pt_BR.UTF-8", "pt_BR"},
        {"pt_PT", "pt_BR"},
        {"ru_RU.KOI8-R", "ru"},
        {"ja_JP.eucJP", "ja"},
        {"zh_CN.GB18030", "zh_CN"},
        {"zh_TW", "zh_CN"},
        {"C", "en"},
        {"POSIX", "en"},
        {"nl_NL", "en"},
        {"", "en"},
    };
    for (const auto& [locale, code] : cases)
        EXPECT_EQ(LanguageOfLocale(locale).code, code) << locale;
}

TEST(Locale, LcAllComesBeforeLcMessagesAndLang) {
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    // The variables are set from the weakest to the strongest, so each new answer can only come
    // from the one just added.
    setenv("LANG", "ru_RU.UTF-8", 1);
    EXPECT_EQ(SystemLanguage().code, "ru");
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);
    EXPECT_EQ(SystemLanguage().code, "ja");
    setenv("LC_ALL", "es_ES.UTF-8", 1);
    EXPECT_EQ(SystemLanguage().code, "es");
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    EXPECT_EQ(SystemLanguage().code, "en");
}

} // namespace
} // namespace lb
