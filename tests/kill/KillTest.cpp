// Kills at random moments: a child process plays a town that changes and saves every frame, and
// is killed with SIGKILL at a random point (also during a first start); the next start must
// load the last completed save, or the save in flight, with nothing lost and nothing damaged.
//
//   test_kill                                 a few dozen kills
//   test_kill --gtest_filter=Kill.* --kills 1000   a long run; the figures are printed at the end
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>

#include "definitions/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/io/PlayerPrefs.h"
#include "support/TownFixture.h"

using namespace hw;

namespace {

constexpr const char* kFrameKey = "killtestFrame";

int KillsWanted() {
    const std::vector<std::string> args = ::testing::internal::GetArgvs();
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--kills") return std::max(1, std::atoi(args[i + 1].c_str()));
    return 36;
}

// One start as the child reports it.
struct Loaded {
    long long exp = -1, pref = -1;
    int halls = 0, huts = 0, buildings = 0;
    bool firstRun = false, notice = false;
};

class Kill : public test::TownTest {
  protected:
    // The child: start the town, report what loaded, then change and save every frame,
    // reporting each completed save, until killed.
    [[noreturn]] void PlayUntilKilled(int out) {
        Log::SetPrintLevel(LogLevel::Error);
        auto say = [out](const std::string& line) {
            std::string text = line + "\n";
            if (::write(out, text.data(), text.size()) < 0) _exit(4);
        };
        say("B");
        Restart();
        if (!StartTown()) _exit(3);
        std::ostringstream l;
        l << "L " << SceneTown::ExpTotal << ' ' << PlayerPrefs::GetInt(kFrameKey, -1) << ' '
          << Of(0).size() << ' ' << Of(1).size() << ' ' << Ground().AllBuildings().size() << ' '
          << Town().bFirstRun << ' ' << !Town().loadNotice.empty();
        say(l.str());
        for (int frame = 0; frame < 1000000; ++frame) {
            Town().GainExp(1);  // a change that asks for a save, as every change does
            PlayerPrefs::SetInt(kFrameKey, SceneTown::ExpTotal);
            Step();
            if (Town().saveRequested()) _exit(5);
            say("S " + std::to_string(SceneTown::ExpTotal));
        }
        _exit(6);
    }

    static bool ParseLoaded(const std::string& line, Loaded& l) {
        std::istringstream in(line.substr(2));
        int first = 0, notice = 0;
        in >> l.exp >> l.pref >> l.halls >> l.huts >> l.buildings >> first >> notice;
        l.firstRun = first;
        l.notice = notice;
        return bool(in);
    }

    bool AnythingDamaged() const {
        for (auto& e : std::filesystem::directory_iterator(docs_)) {
            const std::string name = e.path().filename().string();
            if (name.find("damaged") != std::string::npos ||
                name.find("corrupt") != std::string::npos)
                return true;
        }
        return false;
    }
};

}  // namespace

TEST_F(Kill, NothingIsLostWhenTheGameIsKilledAtRandomMoments) {
    const int kills = KillsWanted();
    // One start in a folder of its own fills the template cache, which every child inherits.
    Files::SetDocumentsFolder(root_ + "/warm");
    ASSERT_TRUE(StartTown());
    Restart();
    Files::SetDocumentsFolder(docs_);
    std::mt19937 rng(20261224);
    // How long a first start takes from launch to its first frame; later first starts are killed
    // at random moments across that span (while the new town is built and written).
    using Clock = std::chrono::steady_clock;
    double firstStartSeconds = -1;
    long long lastSaved = -1;  // the last save the child saw completed in this folder
    int lastBuildings = 0;
    struct {
        int kills = 0, firstStarts = 0, firstStartUnwritten = 0, fromBackup = 0, inFlightKept = 0;
        int savesSeen = 0;
    } figures;

    for (int k = 0; k <= kills; ++k) {
        const bool last = k == kills;  // the last start checks the last kill's outcome
        const bool freshFolder = !last && k % 6 == 0;
        if (freshFolder) {
            std::filesystem::remove_all(docs_);
            std::filesystem::create_directories(docs_);
            lastSaved = -1;
            lastBuildings = 0;
            ++figures.firstStarts;
        }
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            PlayUntilKilled(fds[1]);
        }
        ::close(fds[1]);
        FILE* in = ::fdopen(fds[0], "r");
        ASSERT_NE(in, nullptr);
        // A first start is killed while it builds the town (the very first one only after its
        // first frame, to learn how long that takes); a later one after a few saves.
        const bool measure = freshFolder && firstStartSeconds < 0;
        const int savesBeforeKill = freshFolder
                                        ? (measure ? 0 : -1)
                                        : std::uniform_int_distribution<int>(0, last ? 1 : 4)(rng);
        const double killAfter =
            freshFolder && !measure
                ? std::uniform_real_distribution<double>(0.3, 1.1)(rng) * firstStartSeconds
                : 0;
        const long spin = std::uniform_int_distribution<long>(0, 3'000'000L)(rng);
        Clock::time_point launched{};
        Loaded loaded;
        bool gotLoaded = false;
        int saves = 0;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, in)) {
            const std::string line(buffer);
            if (line[0] == 'L') {
                ASSERT_TRUE(ParseLoaded(line, loaded)) << line;
                gotLoaded = true;
                SCOPED_TRACE("start " + std::to_string(k));
                // A complete town: its hall and its builder, never a partial first start.
                EXPECT_EQ(loaded.halls, 1);
                EXPECT_GE(loaded.huts, 1);
                EXPECT_GE(loaded.buildings, lastBuildings);
                // The last completed save, or the one in flight when the kill came.
                if (lastSaved >= 0) {
                    EXPECT_FALSE(loaded.firstRun) << "the town was lost";
                    EXPECT_GE(loaded.exp, lastSaved);
                    EXPECT_GE(loaded.pref, lastSaved);
                    if (loaded.exp > lastSaved) ++figures.inFlightKept;
                } else if (loaded.firstRun && k > 0 && !freshFolder) {
                    ++figures.firstStartUnwritten;
                }
                if (loaded.notice) ++figures.fromBackup;
                lastBuildings = loaded.buildings;
            } else if (line[0] == 'S') {
                lastSaved = std::atoll(line.c_str() + 2);
                ++saves;
                ++figures.savesSeen;
            }
            if (line[0] == 'B') launched = Clock::now();
            if (line[0] == 'L' && measure)
                firstStartSeconds = std::chrono::duration<double>(Clock::now() - launched).count();
            if (freshFolder && !measure && line[0] == 'B') {
                // The kill's moment, not a wait for a result: the outcome is checked the same
                // wherever it lands.
                while (std::chrono::duration<double>(Clock::now() - launched).count() < killAfter) {
                }
                ::kill(child, SIGKILL);
                break;
            }
            if (gotLoaded && saves > savesBeforeKill) {
                // A random moment in what the child does next (a busy loop, not a wait).
                volatile long sink = 0;  // NOLINT
                for (long i = 0; i < spin; ++i) sink = sink + 1;
                ::kill(child, SIGKILL);
                break;
            }
        }
        std::fclose(in);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Only the kill may end a child; anything else is a crash of the game.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "start " << k << " ended by itself, status " << status;
        if (!last) ++figures.kills;
        ASSERT_FALSE(AnythingDamaged()) << "a kill left a damaged file (start " << k << ")";
        if (HasFatalFailure() || HasNonfatalFailure()) break;
    }
    std::printf(
        "kill test: %d kills (%d first starts killed, %d of them before the new town was written), "
        "%d saves seen, "
        "%d starts loaded the last good copy, %d kept the save in flight, nothing lost\n",
        figures.kills, figures.firstStarts, figures.firstStartUnwritten, figures.savesSeen,
        figures.fromBackup, figures.inFlightKept);
}
