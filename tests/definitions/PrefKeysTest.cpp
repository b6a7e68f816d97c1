/*
 * Checks the typed preference keys against the raw store beneath them. Values set through a key
 * are read back from PlayerPrefs by name, and one is planted the other way round, which pins both
 * the stored names and the text forms. A renamed key would no longer find values saved earlier.
 */
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "definitions/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"

using namespace hw;

namespace {
class PrefKeysTest : public test::GameDataTest {};
}  // namespace

TEST_F(PrefKeysTest, AFreshInstallReadsEveryDefault) {
    EXPECT_EQ(prefs::tutfinished.Get(), 0);
    EXPECT_EQ(prefs::xtime.Get(), 1);
    EXPECT_EQ(prefs::xtime.Get(2), 2);  // the speed alert's own default
    // A date that was never stored reads as none, not as some default date.
    EXPECT_FALSE(prefs::deftimer.Has());
    EXPECT_FALSE(prefs::deftimer.Get());
    EXPECT_FALSE(prefs::gameKilled.Has());
    EXPECT_EQ(prefs::MusicVolume.Get(), 100);
    EXPECT_EQ(prefs::SoundVolume.Get(), 100);
    EXPECT_EQ(prefs::ShowInstruction.Get(), 100);
    EXPECT_EQ(prefs::username.Get(), "");
    EXPECT_EQ(prefs::warcost.Get(), 0.0f);
}

TEST_F(PrefKeysTest, KeysAreStoredUnderTheirNames) {
    prefs::xtime.Set(3);
    prefs::mineswar.Set(50.5f);
    prefs::gameKilled.Set("3/-100/20/0,1");
    prefs::unit(15).Set(4);
    EXPECT_EQ(PlayerPrefs::GetInt("xtime"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("mineswar"), 50.5f);
    EXPECT_EQ(PlayerPrefs::GetString("gameKilled"), "3/-100/20/0,1");
    EXPECT_EQ(PlayerPrefs::GetInt("unit_15"), 4);
    prefs::gameKilled.Delete();
    EXPECT_FALSE(PlayerPrefs::HasKey("gameKilled"));

    LogCapture log;
    prefs::unit(16).Set(9);  // no such key: ignored, reported
    EXPECT_EQ(prefs::unit(16).Get(), 0);
    EXPECT_TRUE(log.Contains("no unit key for troop type 16"));
}

TEST_F(PrefKeysTest, DatesUseTheUsFormAndBadTextReadsAsNone) {
    prefs::deftimer.Set(DateTime{2024, 12, 31, 23, 5, 9});
    // The month comes first and the clock has twelve hours, so 23:05 is stored as 11:05 PM.
    EXPECT_EQ(PlayerPrefs::GetString("deftimer"), "12/31/2024 11:05:09 PM");
    EXPECT_EQ(prefs::deftimer.Get(), (DateTime{2024, 12, 31, 23, 5, 9}));
    // Written past the typed key, because deftimer.Set would store the readable form.
    PlayerPrefs::SetString("deftimer", "31.12.2024 23:05");
    LogCapture log;
    EXPECT_FALSE(prefs::deftimer.Get());
    EXPECT_TRUE(log.Contains("deftimer"));
}
