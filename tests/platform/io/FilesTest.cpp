#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "IoFixture.h"
#include "platform/core/Log.h"
#include "platform/io/Files.h"

using namespace hw;
namespace fs = std::filesystem;

namespace {

class FilesTest : public test::DocumentsFolderTest {};

// Makes every write past `bytes` fail with EFBIG while alive. Works for root, unlike a
// read-only folder.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    sighandler_t oldHandler_;
};

}  // namespace

TEST_F(FilesTest, DocumentsFolderIsCreatedWhenMissing) {
    const std::string nested = root_ + "/a/b/docs";
    Files::SetDocumentsFolder(nested + "/");
    EXPECT_EQ(Files::DocumentsFolder(), nested);
    EXPECT_TRUE(fs::is_directory(nested));
}

TEST_F(FilesTest, WriteReplacesWholeFileAndLeavesNoTemporary) {
    const std::string path = Doc("Config.xml");
    const std::string binary("a\0b\r\n\xff", 6);
    ASSERT_TRUE(Files::WriteAllAtomic(path, "a much longer first version of the file"));
    ASSERT_TRUE(Files::WriteAllAtomic(path, binary));
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_EQ(Files::ReadAll(path), binary);
    EXPECT_FALSE(Files::Exists(path + ".tmp"));

    EXPECT_FALSE(Files::ReadAll(Doc("missing.xml")).has_value());
    EXPECT_FALSE(Files::ReadAll(docs_).has_value()) << "a folder is not a file";
}

TEST_F(FilesTest, TemporaryLeftByACrashDoesNotBlockTheNextWrite) {
    const std::string path = Doc("Config.xml");
    WriteRaw(path + ".tmp", "half a save");
    ASSERT_TRUE(Files::WriteAllAtomic(path, "whole"));
    EXPECT_EQ(Files::ReadAll(path), "whole");
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
}

TEST_F(FilesTest, FailedWriteLeavesOldFileWhole) {
    const std::string path = Doc("Config.xml");
    const std::string old = "<Config>the player's town</Config>";
    const std::string big(4096, 'x');
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<bool()> write;
        bool leavesTemporary;  // the obstacle itself, which is not ours to remove
    };
    const Case cases[] = {
        {"folder in the way of the temporary", [&] { fs::create_directory(path + ".tmp"); },
         [&] { return Files::WriteAllAtomic(path, big); }, true},
        {"disk full while writing", [] {},
         [&] {
             FileSizeLimit limit(16);
             return Files::WriteAllAtomic(path, big);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        fs::remove_all(path + ".tmp", ec);
        WriteRaw(path, old);
        c.arrange();
        LogCapture log;
        EXPECT_FALSE(c.write());
        EXPECT_EQ(ReadRaw(path), old);
        EXPECT_EQ(fs::exists(path + ".tmp"), c.leavesTemporary);
        EXPECT_TRUE(log.Contains("cannot write " + path));
    }
}

TEST_F(FilesTest, FailedRenameOverAFolderRemovesTheTemporary) {
    const std::string path = Doc("Config.xml");
    fs::create_directories(path + "/inside");
    LogCapture log;
    EXPECT_FALSE(Files::WriteAllAtomic(path, "text"));
    EXPECT_TRUE(fs::is_directory(path + "/inside"));
    EXPECT_FALSE(Files::Exists(path + ".tmp"));
    EXPECT_TRUE(log.Contains("cannot write"));
}

TEST_F(FilesTest, ListByMaskIsSortedAndSkipsFolders) {
    for (const char* name : {"b.xml", "a.xml", "map1.xml", "map12.xml", "notes.txt", "a.xml.bak"})
        WriteRaw(Doc(name), "x");
    fs::create_directory(Doc("folder.xml"));

    struct Case {
        const char* mask;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"*.xml", {"a.xml", "b.xml", "map1.xml", "map12.xml"}},
        {"map?.xml", {"map1.xml"}},
        {"map*.xml", {"map1.xml", "map12.xml"}},
        {"*", {"a.xml", "a.xml.bak", "b.xml", "map1.xml", "map12.xml", "notes.txt"}},
        {"*.XML", {}},
        {"a.xml", {"a.xml"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        std::vector<std::string> expected;
        for (const std::string& n : c.names) expected.push_back(Doc(n));
        EXPECT_EQ(Files::List(docs_, c.mask), expected);
    }

    LogCapture log;
    EXPECT_TRUE(Files::List(Doc("nowhere"), "*.xml").empty());
    EXPECT_TRUE(log.Contains("cannot list"));
}

TEST_F(FilesTest, CopyRenameRemove) {
    const std::string a = Doc("a.xml"), b = Doc("b.xml"), c = Doc("c.xml");
    WriteRaw(a, "first");
    WriteRaw(c, "old c");
    ASSERT_TRUE(Files::Copy(a, b));
    EXPECT_EQ(ReadRaw(b), "first");
    EXPECT_EQ(ReadRaw(a), "first");

    ASSERT_TRUE(Files::Rename(b, c));  // replaces the target
    EXPECT_EQ(ReadRaw(c), "first");
    EXPECT_FALSE(Files::Exists(b));

    EXPECT_TRUE(Files::Remove(c));
    EXPECT_FALSE(Files::Exists(c));
    EXPECT_FALSE(Files::Remove(c));

    LogCapture log;
    EXPECT_FALSE(Files::Copy(Doc("missing"), b));
    EXPECT_FALSE(Files::Exists(b));
    EXPECT_FALSE(Files::Rename(Doc("missing"), b));
    EXPECT_EQ(log.Count("Files: cannot"), 2);
}

TEST(FilesJoin, Separators) {
    EXPECT_EQ(Files::Join("/docs", "Config.xml"), "/docs/Config.xml");
    EXPECT_EQ(Files::Join("/docs/", "Config.xml"), "/docs/Config.xml");
    EXPECT_EQ(Files::Join("/docs", "/Config.xml"), "/docs/Config.xml");
    EXPECT_EQ(Files::Join("", "Config.xml"), "Config.xml");
    EXPECT_EQ(Files::Join("/docs", ""), "/docs");
}
