#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <filesystem>
#include <limits>

#include "IoFixture.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"

using namespace hw;
namespace fs = std::filesystem;

namespace {

class PlayerPrefsTest : public test::DocumentsFolderTest {
  protected:
    // What a restart does: the memory is gone, the file is read again.
    static void Restart() { PlayerPrefs::Reload(); }
};

}  // namespace

TEST_F(PlayerPrefsTest, AllThreeTypesSurviveARestartExactly) {
    const float floats[] = {0.1f,
                            3.14159274f,
                            -0.0f,
                            1e-45f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            16777217.0f};
    const std::string strings[] = {"",
                                   "plain",
                                   "line one\nline two\r\n\ttabbed  ",
                                   "<Config a=\"1\">&amp;</Config>",
                                   "  ",
                                   "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 \xe2\x82\xac"};
    PlayerPrefs::SetInt("min", INT_MIN);
    PlayerPrefs::SetInt("max", INT_MAX);
    for (size_t i = 0; i < std::size(floats); ++i)
        PlayerPrefs::SetFloat("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(strings); ++i)
        PlayerPrefs::SetString("s" + std::to_string(i), strings[i]);
    PlayerPrefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    PlayerPrefs::Save();
    Restart();

    EXPECT_EQ(PlayerPrefs::GetInt("min"), INT_MIN);
    EXPECT_EQ(PlayerPrefs::GetInt("max"), INT_MAX);
    for (size_t i = 0; i < std::size(floats); ++i) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(PlayerPrefs::GetFloat("f" + std::to_string(i))),
                  std::bit_cast<std::uint32_t>(floats[i]))
            << floats[i];
    }
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("nan")));
    for (size_t i = 0; i < std::size(strings); ++i)
        EXPECT_EQ(PlayerPrefs::GetString("s" + std::to_string(i)), strings[i]);
}

TEST_F(PlayerPrefsTest, DefaultsForMissingKeysAndKeysOfAnotherType) {
    EXPECT_EQ(PlayerPrefs::GetInt("tutfinished"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("MusicVolume", 100), 100);
    EXPECT_EQ(PlayerPrefs::GetFloat("warcost", 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString("username", "none"), "none");

    PlayerPrefs::SetInt("xtime", 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("xtime", 1.0f), 1.0f);
    EXPECT_EQ(PlayerPrefs::GetString("xtime", "d"), "d");
    EXPECT_TRUE(PlayerPrefs::HasKey("xtime"));

    // Setting another type replaces the value and its type.
    PlayerPrefs::SetString("xtime", "fast");
    EXPECT_EQ(PlayerPrefs::GetInt("xtime", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetString("xtime"), "fast");
}

TEST_F(PlayerPrefsTest, HasDeleteAndDeleteAllReachTheFileOnlyWhenSaved) {
    PlayerPrefs::SetString("gameKilled", "5/100/50/1,0");
    PlayerPrefs::SetInt("aitype", 1);
    PlayerPrefs::Save();

    PlayerPrefs::DeleteKey("gameKilled");
    EXPECT_FALSE(PlayerPrefs::HasKey("gameKilled"));
    PlayerPrefs::DeleteKey("never-there");
    Restart();  // the delete was not saved
    EXPECT_TRUE(PlayerPrefs::HasKey("gameKilled"));

    PlayerPrefs::DeleteKey("gameKilled");
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("gameKilled"));
    EXPECT_EQ(PlayerPrefs::GetInt("aitype"), 1);

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("aitype"));
}

TEST_F(PlayerPrefsTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const char* damaged[] = {
        "",
        "<prefs><int key=\"a\" value=\"1\"/>",  // cut off mid-write by another program
        "<settings><int key=\"a\" value=\"1\"/></settings>",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        fs::remove(Doc("prefs.corrupt.xml"));
        WriteRaw(Doc("prefs.xml"), text);
        Restart();
        LogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_TRUE(log.Contains("prefs.corrupt.xml"));
        EXPECT_EQ(ReadRaw(Doc("prefs.corrupt.xml")), text);
        EXPECT_FALSE(fs::exists(Doc("prefs.xml")));

        // The store goes on working and writes a good file again.
        PlayerPrefs::SetInt("b", 2);
        PlayerPrefs::Save();
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
        EXPECT_EQ(ReadRaw(Doc("prefs.corrupt.xml")), text);
    }
}

TEST_F(PlayerPrefsTest, OneBadEntryDropsOnlyThatEntryAndNoKeptFileIsOverwritten) {
    const std::string bad[] = {
        "<int key=\"a\" value=\"1.5\"/>",
        "<float key=\"a\" value=\"1,5\"/>",
        "<int key=\"a\"/>",
        "<bool key=\"a\" value=\"true\"/>",
    };
    int kept = 0;
    for (const std::string& entry : bad) {
        SCOPED_TRACE(entry);
        const std::string text = "<prefs><int key=\"tutfinished\" value=\"7\"/>" + entry +
                                 "<string key=\"username\" value=\"ali\"/></prefs>";
        WriteRaw(Doc("prefs.xml"), text);
        Restart();
        EXPECT_FALSE(PlayerPrefs::HasKey("a"));
        EXPECT_EQ(PlayerPrefs::GetInt("tutfinished"), 7);
        EXPECT_EQ(PlayerPrefs::GetString("username"), "ali");
        // Each damaged file is kept under a name of its own.
        ++kept;
        const std::string aside =
            kept == 1 ? "prefs.corrupt.xml" : "prefs.corrupt-" + std::to_string(kept) + ".xml";
        EXPECT_EQ(ReadRaw(Doc(aside)), text);
        // The next flush writes the file without the bad entry.
        EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
        EXPECT_TRUE(PlayerPrefs::SaveIfChanged());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("tutfinished"), 7);
        EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    }
    EXPECT_EQ(ReadRaw(Doc("prefs.corrupt.xml")),
              "<prefs><int key=\"tutfinished\" value=\"7\"/>" + bad[0] +
                  "<string key=\"username\" value=\"ali\"/></prefs>");
}

TEST_F(PlayerPrefsTest, OnlyAChangeMakesTheNextFlushWrite) {
    PlayerPrefs::SetInt("a", 1);
    EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
    EXPECT_TRUE(PlayerPrefs::SaveIfChanged());
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    // The same value again, or deleting a key that is not there, changes nothing.
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteKey("missing");
    EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
    fs::remove(Doc("prefs.xml"));
    EXPECT_TRUE(PlayerPrefs::SaveIfChanged());
    EXPECT_FALSE(fs::exists(Doc("prefs.xml")));
    PlayerPrefs::DeleteKey("a");
    EXPECT_TRUE(PlayerPrefs::SaveIfChanged());
    EXPECT_TRUE(fs::exists(Doc("prefs.xml")));
}

TEST_F(PlayerPrefsTest, FollowsTheDocumentsFolder) {
    PlayerPrefs::SetInt("townlevel", 4);
    PlayerPrefs::Save();
    Files::SetDocumentsFolder(root_ + "/other");
    EXPECT_FALSE(PlayerPrefs::HasKey("townlevel"));
    PlayerPrefs::SetInt("townlevel", 9);
    PlayerPrefs::Save();
    Files::SetDocumentsFolder(docs_);
    EXPECT_EQ(PlayerPrefs::GetInt("townlevel"), 4);
}

TEST_F(PlayerPrefsTest, FailedSaveKeepsValuesInMemoryAndTheOldFile) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    const std::string saved = ReadRaw(Doc("prefs.xml"));
    fs::create_directory(Doc("prefs.xml.tmp"));
    PlayerPrefs::SetInt("a", 2);
    LogCapture log;
    PlayerPrefs::Save();
    EXPECT_TRUE(log.Contains("preferences not saved"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    EXPECT_EQ(ReadRaw(Doc("prefs.xml")), saved);
}
